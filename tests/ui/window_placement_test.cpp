/*
 * Tests the pure rectangle logic of window placement. KeepOnScreen is checked against a
 * panel-reduced area, PlaceBeside against main windows and controls in many positions, and
 * PlaceClearOfDialog against a help window opened from a dialog with buttons. No Qt window is
 * involved.
 */
#include "ui/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace ui {

// Lets gtest print a ScreenRect as {x, y, w x h} in failure messages instead of raw bytes.
void PrintTo(const ScreenRect& r, std::ostream* out) {
  *out << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

// The area spans y 24 to 768. For example, a window at y 700 that is 200 high would end at 900, so
// it moves up to 768 − 200 = 568. One at x 900 that is 300 wide moves to 1024 − 300 = 724. A
// height of 1000 is cut to 744 at y 24.
TEST(KeepOnScreen, MovesAWindowInByAsLittleAsItMustAndCutsWhatIsTooLarge) {
  // The free area below a 24-pixel panel.
  const ScreenRect screen{0, 24, 1024, 744};
  struct Case {
    const char* what;
    ScreenPoint topLeft;
    ScreenSize wanted;
    ScreenRect kept;
  };
  for (const Case& c : {
           Case{"inside stays", {100, 100}, {300, 200}, {100, 100, 300, 200}},
           Case{"touching the bottom stays", {100, 568}, {300, 200}, {100, 568, 300, 200}},
           Case{"past the bottom moves up", {100, 700}, {300, 200}, {100, 568, 300, 200}},
           Case{"past the right moves left", {900, 100}, {300, 200}, {724, 100, 300, 200}},
           Case{"above and left of the area moves in", {-50, 0}, {300, 200}, {0, 24, 300, 200}},
           Case{"taller than the area: its height, at its top", {100, 300}, {300, 1000}, {100, 24, 300, 744}},
           Case{"wider than the area: its width, at its left", {50, 50}, {2000, 100}, {0, 50, 1024, 100}},
       }) {
    EXPECT_EQ(KeepOnScreen(screen, c.topLeft, c.wanted), c.kept) << c.what;
  }
}

// For example, with main at x 800 to 1200 on a 1280-wide screen, the right side has only 80
// pixels, so the window goes left at 800 − 760 = 40. With main at 300 to 680 on a 1024 screen,
// neither side reaches the least width of 400, so the window goes below at y 440. Its height is
// cut to 768 − 440 = 328, and x is pulled to 1024 − 760 = 264.
TEST(PlaceBeside, OpensRightLeftOrBelowTheMainWindowElseWhereItHidesTheFewestControls) {
  const ScreenSize wanted{760, 520};
  const ScreenSize least{400, 300};
  struct Case {
    const char* what;
    ScreenRect screen;
    ScreenRect main;
    std::vector<ScreenRect> controls;
    ScreenSize wanted;
    ScreenSize least;
    ScreenRect placed;
  };
  const ScreenRect wide{0, 0, 1280, 800};
  const ScreenRect small{0, 0, 1024, 768};
  for (const Case& c : {
           Case{"right, level with the top", wide, {100, 50, 400, 460}, {}, wanted, least, {500, 50, 760, 520}},
           Case{"right, up from the screen's bottom",
                wide,
                {100, 400, 400, 460},
                {},
                wanted,
                least,
                {500, 280, 760, 520}},
           Case{"left when the right is too narrow", wide, {800, 50, 400, 460}, {}, wanted, least, {40, 50, 760, 520}},
           Case{"below when neither side has room",
                {0, 0, 1024, 1200},
                {300, 0, 400, 460},
                {},
                wanted,
                least,
                {264, 460, 760, 520}},
           Case{"beside a main window partly off the screen",
                wide,
                {-200, 0, 400, 460},
                {},
                wanted,
                least,
                {200, 0, 760, 520}},
           Case{"on a second screen to the right",
                {1280, 30, 1920, 1050},
                {1300, 40, 400, 460},
                {},
                wanted,
                least,
                {1700, 40, 760, 520}},
           Case{"narrower on the right when nothing fits whole",
                small,
                {0, 0, 380, 440},
                {},
                wanted,
                least,
                {380, 0, 644, 520}},
           Case{"lower below when the sides are too narrow for the least size",
                small,
                {300, 0, 380, 440},
                {},
                wanted,
                least,
                {264, 440, 760, 328}},
           // Nothing fits beside: a 300 x 200 window between the two rows of controls.
           Case{"between the controls when nowhere is free",
                {0, 0, 640, 480},
                {100, 0, 380, 440},
                {{110, 30, 100, 30}, {250, 30, 100, 30}, {110, 400, 300, 30}},
                {300, 200},
                {300, 200},
                {340, 60, 300, 200}},
           Case{"a screen smaller than the window: the whole screen",
                {0, 0, 640, 480},
                {0, 0, 380, 440},
                {{10, 10, 50, 20}},
                wanted,
                least,
                {0, 0, 640, 480}},
       }) {
    // Every case must also lie inside its screen, whatever rule chose it.
    const ScreenRect placed = PlaceBeside(c.screen, c.main, c.controls, c.wanted, c.least);
    EXPECT_EQ(placed, c.placed) << c.what;
    EXPECT_TRUE(placed.x >= c.screen.x && placed.y >= c.screen.y && placed.right() <= c.screen.right() &&
                placed.bottom() <= c.screen.bottom())
        << c.what;
  }
}

// A help window opened from a modal dialog (the about box: three buttons along its foot)
// stays where the user had it while it leaves the dialog free, else goes beside the
// dialog, smaller where the screen has no room for it whole.
TEST(PlaceClearOfDialog, KeepsAWindowClearOfTheDialogOrPutsItBeside) {
  // The dialog spans x 772 to 1149 and y 433 to 647 on the wide screen. For example, a standing
  // window at x 40 ending at 762 stays. Windows reaching into the dialog, even only its corner at
  // 1100 to 1149 by 433 to 440, move to its right at x 1149.
  const ScreenSize wanted{722, 626};
  const ScreenSize least{320, 240};
  const ScreenRect wide{0, 0, 1920, 1080};
  const ScreenRect aboutWide{772, 433, 377, 214};
  const ScreenRect small{0, 0, 1024, 768};
  const ScreenRect aboutSmall{323, 277, 377, 214};
  // Three button rectangles along the foot of the dialog, 175 pixels below its top, given as the
  // controls to avoid.
  const auto buttons = [](const ScreenRect& about) {
    const int y = about.y + 175;
    return std::vector<ScreenRect>{{about.x + 56, y, 100, 24}, {about.x + 176, y, 76, 24}, {about.x + 272, y, 52, 24}};
  };
  struct Case {
    const char* what;
    ScreenRect screen;
    std::optional<ScreenRect> standing;
    ScreenRect dialog;
    ScreenRect placed;
  };
  for (const Case& c : {
           // In the small case the dialog ends at x 700, so the right side has 1024 − 700 = 324
           // pixels, above the least width of 320. The height of 626 from y 277 would pass 768, so
           // the window rises to 768 − 626 = 142.
           Case{"never open: to the dialog's right", wide, {}, aboutWide, {1149, 433, 722, 626}},
           Case{"open clear of the dialog: stays", wide, ScreenRect{40, 40, 722, 626}, aboutWide, {40, 40, 722, 626}},
           Case{"open over the dialog's buttons: beside it",
                wide,
                ScreenRect{600, 300, 722, 626},
                aboutWide,
                {1149, 433, 722, 626}},
           Case{"open over a corner of the dialog only: beside it too",
                wide,
                ScreenRect{1100, 0, 722, 440},
                aboutWide,
                {1149, 433, 722, 626}},
           Case{"no room for it whole: narrower to the right, up from the screen's bottom",
                small,
                {},
                aboutSmall,
                {700, 142, 324, 626}},
       }) {
    const std::vector<ScreenRect> controls = buttons(c.dialog);
    const ScreenRect placed = PlaceClearOfDialog(c.screen, c.standing, c.dialog, controls, wanted, least);
    EXPECT_EQ(placed, c.placed) << c.what;
    // Whatever the placement, the help window never covers the dialog.
    EXPECT_FALSE(placed.Overlaps(c.dialog)) << c.what;
  }
}

}  // namespace
}  // namespace ui
