/*
 * Tests the listing kit on a one-sheet template. The first test starts the "Hydraulics" sheet,
 * pastes a marker block and writes one row of formatted cells, then checks the cell dump. The
 * second writes four different rows before a number that is not finite in column 3 and checks the
 * error each gives, once as a double and once as a float, and that the cell is left untouched.
 */
#include "listings/listing_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "listing_fixture.h"
#include "sheets/errors.h"

using listings::Align;
using listings::Listing;

TEST(ListingKit, StartsTheSheetPastesBlocksAndPutsFormattedCells) {
  testsupport::TestProgram tp;
  listingtest::LinkTestTemplate(*tp, {"Hydraulics"}, {{"Header_Hydrau", 4, 3}});
  tp->caseData.title = "North Basin";
  tp->run.caseFile = "/lakes/north.lvc";
  // Start writes the title and the case file, bold, in rows 1 and 2; rows and columns then count
  // from A4.
  auto listing = Listing::Start(*tp, "Hydraulics", "A4");
  ASSERT_TRUE(listing);
  listing->PasteHeader("Header_Hydrau", 0);
  // Row offset 4 from A4 is sheet row 8, the row just under the 4-row block pasted at offset 0.
  listing->SetRow(4);
  // An empty format leaves the cell General, so the dump shows no number format for it.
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
  // A sheet the template lacks gives no listing.
  EXPECT_FALSE(Listing::Start(*tp, "Nowhere", "A4"));
}

// A number the sheet cannot show stops the listing with the sheet's name and the value
// as the sheet labels it: the nearest text to its left, else the row's first value
// under its heading, and its column's heading from the heading rows or the captions.
// The cell stays as it was.
TEST(ListingKit, AValueThatIsNotFiniteNamesItsSheetAndItsLabels) {
  struct Case {
    const char* what;
    double value;
    std::function<void(Listing&)> write;  // the row before the value in column 3
    const char* message;
  };
  const Case cases[] = {
      {"nothing to name it by", HUGE_VAL, [](Listing&) {}, "Hydraulics: a value is not a finite number"},
      {"a label and heading rows", -HUGE_VAL,
       [](Listing& listing) {
         listing.Put(0, 2);
         listing.PutText(1, " Upper Pool ");
         listing.Put(2, 4.5);
         // Once HeadColumns is set, the two heading cells written before each case make column 3's
         // heading "Width km"; the number in column 0 is passed over for the text label, whose
         // spaces are trimmed.
         listing.HeadColumns(2, 3);
       },
       "Hydraulics: Upper Pool, Width km is not a finite number"},
      {"a part, captions and a numbered row", std::nan(""),
       [](Listing& listing) {
         // The part name leads the message and the captions name the column; with no text on the
         // row, column 0's value is named by its caption and shown in its own format, as "Scale
         // 0.20".
         listing.NamePart("TOTAL P");
         listing.NameColumns({"Scale", "Flow", "Load", "CV"});
         listing.HeadColumns(2, 3);
         listing.Put(0, 0.2, "0.00");
         listing.Put(1, 5.0);
       },
       "Hydraulics: TOTAL P, Scale 0.20, CV is not a finite number"},
      {"a label with a colon", HUGE_VAL,
       [](Listing& listing) {
         // The label's trailing colon is dropped, and with no heading set the message names no
         // column.
         listing.PutText(0, "Base:", Align::Right);
         listing.Put(1, 5.0);
       },
       "Hydraulics: Base is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TestProgram tp;
    listingtest::LinkTestTemplate(*tp, {"Hydraulics"}, {});
    auto listing = Listing::Start(*tp, "Hydraulics", "A4");
    ASSERT_TRUE(listing);
    listing->Cell(3, 2).SetValue("Width");
    listing->Cell(3, 3).SetValue("km");
    listing->SetRow(4);
    c.write(*listing);
    // Each case is tried as a double and as a float; converting to float keeps infinities and NaN.
    for (const bool single : {false, true}) {
      try {
        if (single) {
          listing->Put(3, static_cast<float>(c.value), "0.00");
        } else {
          listing->Put(3, c.value, "0.00");
        }
        ADD_FAILURE() << "no error";
      } catch (const sheets::Error& error) {
        EXPECT_STREQ(error.what(), c.message);
      }
    }
    // Neither failing Put left a value or a format in the cell.
    EXPECT_TRUE(listing->Cell(3).IsEmpty());
    EXPECT_EQ(listing->Cell(3).NumberFormat(), "General");
  }
}
