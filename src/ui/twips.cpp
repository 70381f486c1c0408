/*
 * Converts twip positions and sizes into pixels at a widget's logical resolution and applies them
 * to widgets. Every conversion goes through TwipsToPixels; the X and Y helpers pick the resolution
 * for their axis.
 */
#include "ui/twips.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {
namespace {

constexpr double kFallbackDpi = 96.0;

double DpiX(const QWidget* widget) {
  if (widget) return widget->logicalDpiX();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchX() : kFallbackDpi;
}

double DpiY(const QWidget* widget) {
  if (widget) return widget->logicalDpiY();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : kFallbackDpi;
}

}  // namespace

int TwipsToPixels(int twips, double dotsPerInch) {
  // E.g. 1440 twips at 96 dpi give 96 pixels; 100 twips give 6.67, which rounds to 7.
  return static_cast<int>(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

int TwipsToPixelsX(int twips, const QWidget* widget) { return TwipsToPixels(twips, DpiX(widget)); }
int TwipsToPixelsY(int twips, const QWidget* widget) { return TwipsToPixels(twips, DpiY(widget)); }

void PlaceTwips(QWidget& widget, int left, int top, int width, int height) {
  widget.setGeometry(TwipsToPixelsX(left, &widget), TwipsToPixelsY(top, &widget), TwipsToPixelsX(width, &widget),
                     TwipsToPixelsY(height, &widget));
}

void ResizeTwips(QWidget& widget, int width, int height) {
  widget.resize(TwipsToPixelsX(width, &widget), TwipsToPixelsY(height, &widget));
}

// Only grows the width, to the size hint; the height is left as placed.
void WidenToFit(QWidget& widget) {
  const int needed = widget.sizeHint().width();
  if (needed > widget.width()) widget.resize(needed, widget.height());
}

}  // namespace ui
