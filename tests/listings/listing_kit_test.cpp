#include "listings/listing_kit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "listing_fixture.h"
#include "sheets/errors.h"

using listings::Align;
using listings::Listing;

TEST(ListingKit, StartsTheSheetPastesBlocksAndPutsFormattedCells) {
  testsupport::TestProgram tp;
  listingtest::LinkTestTemplate(*tp, {"Hydraulics"}, {{"Header_Hydrau", 4, 3}});
  tp->caseData.title = "North Basin";
  tp->run.caseFile = "/lakes/north.lvc";
  auto listing = Listing::Start(*tp, "Hydraulics", "A4");
  ASSERT_TRUE(listing);
  listing->PasteHeader("Header_Hydrau", 0);
  listing->SetRow(4);
  listing->Put(0, 1, "", Align::Center);
  listing->PutText(1, "Upper Pool");
  listing->Put(3, 12.345, "0.0");
  listing->Put(4, 0.5f, "0.0%", Align::Right);
  EXPECT_EQ(listingtest::Dump(listing->Sheet()),
            "A1 | North Basin | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | /lakes/north.lvc | bold\n"
            "A4 | <Header_Hydrau>\n"
            "C7 | </Header_Hydrau>\n"
            "A8 | 1 | center\n"
            "B8 | Upper Pool\n"
            "D8 | 12.3 | 0.0\n"
            "E8 | 50.0% | 0.0% | right\n");
  EXPECT_FALSE(Listing::Start(*tp, "Nowhere", "A4"));
}

// A number the sheet cannot show stops the listing with the sheet's name, the sheet row
// and the column as the listing names them; the cell stays as it was.
TEST(ListingKit, AValueThatIsNotFiniteNamesItsSheetRowAndColumn) {
  struct Case {
    const char* what;
    bool named;
    double value;
    const char* message;
  };
  const Case cases[] = {
      {"unnamed, infinite double", false, HUGE_VAL, "Hydraulics: row 8, column D is not a finite number"},
      {"named, NaN float", true, std::nan(""), "Hydraulics: run row 8, column CV is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TestProgram tp;
    listingtest::LinkTestTemplate(*tp, {"Hydraulics"}, {});
    auto listing = Listing::Start(*tp, "Hydraulics", "A4");
    ASSERT_TRUE(listing);
    listing->SetRow(4);
    if (c.named) {
      listing->NameRows("run row");
      listing->NameColumns({"Scale", "Flow", "Load", "CV"});
    }
    try {
      if (c.named) {
        listing->Put(3, static_cast<float>(c.value), "0.00");
      } else {
        listing->Put(3, c.value, "0.00");
      }
      ADD_FAILURE() << "no error";
    } catch (const sheets::Error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_TRUE(listing->Cell(3).IsEmpty());
    EXPECT_EQ(listing->Cell(3).NumberFormat(), "General");
  }
}
