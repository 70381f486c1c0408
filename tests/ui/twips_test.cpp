/*
 * Tests the twips helpers. A twip is 1/1440 inch, so pixels = twips × dpi / 1440, rounded to the
 * nearest. Placing and resizing must use each axis's own logical resolution.
 */
#include "ui/twips.h"

#include <vector>

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// For example, 3500 × 96 / 1440 = 233.3 gives 233, and 5676 × 144 / 1440 = 567.6 gives 568.
// Likewise 7 gives 0 and 8 gives 1 at 96 dpi, and −15 gives −1.
TEST(Twips, ToPixelsRoundsToTheNearest) {
  struct Case {
    int twips;
    double dpi;
    int pixels;
  };
  const std::vector<Case> cases = {
      {1440, 96, 96},   {15, 96, 1},  {7, 96, 0},       {8, 96, 1}, {3500, 96, 233},
      {1440, 120, 120}, {12, 120, 1}, {5676, 144, 568}, {0, 96, 0}, {-15, 96, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
  }
}

TEST(Twips, PlaceAndResizeUseTheWidgetsResolutionPerAxis) {
  QWidget window;
  QWidget child(&window);
  const double dpiX = child.logicalDpiX();
  const double dpiY = child.logicalDpiY();
  ui::PlaceTwips(child, 120, 720, 3500, 2400);
  EXPECT_EQ(child.geometry(), QRect(ui::TwipsToPixels(120, dpiX), ui::TwipsToPixels(720, dpiY),
                                    ui::TwipsToPixels(3500, dpiX), ui::TwipsToPixels(2400, dpiY)));
  ui::ResizeTwips(window, 10512, 8484);
  EXPECT_EQ(window.size(), QSize(ui::TwipsToPixels(10512, dpiX), ui::TwipsToPixels(8484, dpiY)));
  // One inch in pixels is the widget's own logical dpi on the X axis.
  EXPECT_EQ(ui::TwipsToPixelsX(1440, &child), child.logicalDpiX());
  EXPECT_EQ(ui::TwipsToPixelsY(1440, nullptr), ui::TwipsToPixelsY(1440, &window));  // the one screen
}

}  // namespace
