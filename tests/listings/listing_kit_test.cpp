#include "listings/listing_kit.h"

#include <gtest/gtest.h>

#include "listing_fixture.h"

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
