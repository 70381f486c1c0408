/*
 * Works out where a second window goes beside a main window or dialog by rectangle arithmetic
 * alone. PlaceBeside tries the free strips right of, left of and below the main window at the
 * wanted size, then the largest size no smaller than minimum, then scores candidate positions by
 * controls covered and by overlap with the main window. KeepOnScreen clamps every candidate to the
 * screen. PlaceClearOfDialog keeps a standing window that clears the dialog, else places beside
 * the dialog as if it were the main window.
 */
#include "ui/window_placement.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

namespace {

long long OverlapArea(const ScreenRect& a, const ScreenRect& b) {
  // long long keeps the product from overflowing; rectangles that only touch (a.right() equal to
  // b.x) give width 0 and no overlap.
  const long long width = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  const long long height = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

ScreenSize Smaller(ScreenSize a, ScreenSize b) { return {std::min(a.width, b.width), std::min(a.height, b.height)}; }

bool Fits(ScreenSize size, const ScreenRect& strip) { return size.width <= strip.width && size.height <= strip.height; }

// The free strips of the screen to the right of the main window, to its left and below
// it, in that order of preference.
std::vector<ScreenRect> FreeStrips(const ScreenRect& screen, const ScreenRect& main) {
  // Clamping makes a main window partly off the screen give empty strips rather than negative
  // ones.
  const int right = std::clamp(main.right(), screen.x, screen.right());
  const int left = std::clamp(main.x, screen.x, screen.right());
  const int below = std::clamp(main.bottom(), screen.y, screen.bottom());
  // Screen 0,0 1920x1080 and main 100,100 800x600 give a right strip 1020 wide, a left strip 100
  // wide and a strip below 380 high.
  return {{right, screen.y, screen.right() - right, screen.height},
          {screen.x, screen.y, left - screen.x, screen.height},
          {screen.x, below, screen.width, screen.bottom() - below}};
}

// The window of the given size in strip side, against the main window's edge, level
// with its top or (below it) its left side.
ScreenRect InStrip(const ScreenRect& strip, int side, const ScreenRect& main, ScreenSize size) {
  // Side 0 sits against the main window's right edge, side 1 ends at its left edge, side 2 starts
  // at its bottom, left sides level.
  const ScreenPoint at = side == 0   ? ScreenPoint{main.right(), main.y}
                         : side == 1 ? ScreenPoint{main.x - size.width, main.y}
                                     : ScreenPoint{main.x, main.bottom()};
  return KeepOnScreen(strip, at, size);
}

}  // namespace

bool ScreenRect::Overlaps(const ScreenRect& other) const { return OverlapArea(*this, other) > 0; }

ScreenRect KeepOnScreen(const ScreenRect& screen, ScreenPoint topLeft, ScreenSize wanted) {
  const ScreenSize size = Smaller(wanted, {screen.width, screen.height});
  // min then max, so the screen's left edge wins when the window cannot fit; topLeft.x 1800, width
  // 300, screen right 1920 give x 1620.
  const int x = std::max(screen.x, std::min(topLeft.x, screen.right() - size.width));
  const int y = std::max(screen.y, std::min(topLeft.y, screen.bottom() - size.height));
  return {x, y, size.width, size.height};
}

ScreenRect PlaceBeside(const ScreenRect& screen, const ScreenRect& main, const std::vector<ScreenRect>& controls,
                       ScreenSize wanted, ScreenSize minimum) {
  const std::vector<ScreenRect> strips = FreeStrips(screen, main);
  for (int side = 0; side < 3; ++side) {
    if (Fits(wanted, strips[side])) return InStrip(strips[side], side, main, wanted);
  }

  // A smaller window beside the main one hides less than a full one over it.
  std::optional<ScreenRect> largest;
  for (int side = 0; side < 3; ++side) {
    const ScreenSize size = Smaller(wanted, {strips[side].width, strips[side].height});
    // A size under minimum in either direction rules that strip out.
    if (size.width < minimum.width || size.height < minimum.height) continue;
    // Strictly larger only, so on equal areas the earlier strip in preference order wins.
    if (!largest ||
        static_cast<long long>(size.width) * size.height > static_cast<long long>(largest->width) * largest->height) {
      largest = InStrip(strips[side], side, main, size);
    }
  }
  if (largest) return *largest;

  // Nowhere free: try the window against every edge of the screen and of each control.
  const ScreenSize size = Smaller(wanted, {screen.width, screen.height});
  // Candidate corners from the edges of the main window, the screen and, below, each control.
  std::vector<int> xs{main.right(), main.x - size.width, screen.x, screen.right() - size.width};
  std::vector<int> ys{main.y, main.bottom(), screen.y, screen.bottom() - size.height};
  for (const ScreenRect& control : controls) {
    xs.insert(xs.end(), {control.right(), control.x - size.width});
    ys.insert(ys.end(), {control.bottom(), control.y - size.height});
  }
  ScreenRect best;
  std::optional<std::pair<int, long long>> fewest;
  for (int y : ys) {
    for (int x : xs) {
      const ScreenRect placed = KeepOnScreen(screen, {x, y}, size);
      const int covered = static_cast<int>(
          std::count_if(controls.begin(), controls.end(), [&](const ScreenRect& c) { return placed.Overlaps(c); }));
      // Pairs compare controls covered first, then area of the main window covered; strict less
      // keeps the first candidate found on ties.
      const std::pair<int, long long> cost{covered, OverlapArea(placed, main)};
      if (!fewest || cost < *fewest) {
        fewest = cost;
        best = placed;
      }
    }
  }
  return best;
}

ScreenRect PlaceClearOfDialog(const ScreenRect& screen, const std::optional<ScreenRect>& standing,
                              const ScreenRect& dialog, const std::vector<ScreenRect>& controls, ScreenSize wanted,
                              ScreenSize minimum) {
  // A standing window that only touches the dialog's edge counts as clear and stays.
  if (standing && !standing->Overlaps(dialog)) return *standing;
  return PlaceBeside(screen, dialog, controls, wanted, minimum);
}

}  // namespace ui
