#pragma once
// The rectangles of real windows for the placement arithmetic of window_placement.h.

#include <vector>

#include <QMargins>
#include <QRect>

#include "ui/window_placement.h"

class QWidget;

namespace ui {

ScreenRect ScreenRectOf(const QRect& rect);

// The controls of a window on the desktop: its visible widgets, looking into those that
// only group others (a text box, with its scroll bars, is one control).
std::vector<ScreenRect> ControlsOf(const QWidget& window);

// The window frame's width on each side; none before the window is shown.
QMargins FrameMargins(const QWidget& window);

}  // namespace ui
