/*
 * Measures live widgets into ScreenRects in desktop pixels for the placement arithmetic.
 * ControlsOf walks a window's visible child widgets recursively, descending into widgets that only
 * hold others and recording each leaf and each scroll area by its global rectangle.
 */
#include "ui/window_geometry.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

void CollectControls(const QWidget& parent, std::vector<ScreenRect>& controls) {
  for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Separate windows and hidden widgets are no controls of this window.
    if (child->isWindow() || !child->isVisible()) continue;
    // A scroll area counts as one control even though its viewport and scroll bars are visible
    // children.
    const bool groups = !qobject_cast<QAbstractScrollArea*>(child) &&
                        std::any_of(child->children().begin(), child->children().end(), [](QObject* object) {
                          auto* widget = qobject_cast<QWidget*>(object);
                          return widget && !widget->isWindow() && widget->isVisible();
                        });
    if (groups) {
      CollectControls(*child, controls);
    } else {
      controls.push_back(ScreenRectOf(QRect(child->mapToGlobal(QPoint(0, 0)), child->size())));
    }
  }
}

}  // namespace

ScreenRect ScreenRectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

std::vector<ScreenRect> ControlsOf(const QWidget& window) {
  std::vector<ScreenRect> controls;
  CollectControls(window, controls);
  return controls;
}

QMargins FrameMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  // Zero margins unless the window is shown and has a native handle.
  return handle && window.isVisible() ? handle->frameMargins() : QMargins();
}

}  // namespace ui
