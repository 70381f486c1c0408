#pragma once
// Where a window goes on the screen, worked out without a window: rectangles in pixels
// of the desktop, frames included.

#include <optional>
#include <vector>

namespace ui {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

// Left and top inside, right and bottom just outside: a rectangle at x 0 of width 10
// ends where one at x 10 begins.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool Overlaps(const ScreenRect& other) const;
  bool operator==(const ScreenRect&) const = default;
};

// A window of the wanted size with its top-left corner at topLeft, moved left and up by
// as little as keeps it wholly inside screen (the free area of the desktop); a side
// longer than the screen's is cut to it.
ScreenRect KeepOnScreen(const ScreenRect& screen, ScreenPoint topLeft, ScreenSize wanted);

// Where a second window of the wanted size opens beside the main window so that it
// hides none of the main window's controls: to its right, else to its left, else below
// it, at the wanted size when one of those fits; else at the largest size no smaller
// than minimum that fits there; else wherever on the screen it covers the fewest
// controls (then the least of the main window).
ScreenRect PlaceBeside(const ScreenRect& screen, const ScreenRect& main, const std::vector<ScreenRect>& controls,
                       ScreenSize wanted, ScreenSize minimum);

// Where a window of the wanted size opens while a modal dialog waits for the user: where
// it stands (standing: it was open before) when it overlaps nothing of the dialog, else
// beside the dialog as PlaceBeside places a window beside the main window, so that the
// dialog's controls stay in sight.
ScreenRect PlaceClearOfDialog(const ScreenRect& screen, const std::optional<ScreenRect>& standing,
                              const ScreenRect& dialog, const std::vector<ScreenRect>& controls, ScreenSize wanted,
                              ScreenSize minimum);

}  // namespace ui
