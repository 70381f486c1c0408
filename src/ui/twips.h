#pragma once
// Window positions and sizes given in twips, 1440 to the logical inch, become pixels
// here and nowhere else.

class QWidget;

namespace ui {

inline constexpr int kTwipsPerInch = 1440;

// twips at dotsPerInch, rounded to the nearest pixel.
int TwipsToPixels(int twips, double dotsPerInch);
// Horizontal and vertical pixels at the widget's logical resolution; without a widget
// at the primary screen's, or 96 dots per inch when there is no screen.
int TwipsToPixelsX(int twips, const QWidget* widget);
int TwipsToPixelsY(int twips, const QWidget* widget);

// The widget's geometry within its parent (a window's: its own area without the frame).
void PlaceTwips(QWidget& widget, int left, int top, int width, int height);
void ResizeTwips(QWidget& widget, int width, int height);
// Widens a placed widget whose text needs more room than its place gives: the places
// were made for narrower fonts than this desktop may have.
void WidenToFit(QWidget& widget);

}  // namespace ui
