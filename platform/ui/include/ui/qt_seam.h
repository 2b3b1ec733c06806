// The Qt objects behind windows, for platform code only (control shells
// backed by Qt widgets, tests driving Qt events). Links Qt6::Widgets.
#pragma once

#include <QtWidgets/QWidget>

#include "win/window.h"

namespace pf::ui {

// The widget of a window with a surface, else null. UI thread only.
QWidget* WidgetOf(HWND hWnd);
// The window whose surface `widget` is (or is inside), else NULL.
HWND WindowOf(const QWidget* widget);
// The window's backing image (client area); null without a surface.
const QImage* BackingImage(HWND hWnd);

}  // namespace pf::ui
