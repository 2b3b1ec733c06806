// The widget of a visible window: paints its backing image, and hands Qt's
// events to the input translation.
#include <QtGui/QInputMethodEvent>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <unordered_map>

#include "gfx/surface.h"
#include "ui/qt_seam.h"
#include "ui_internal.h"

namespace pf::ui::detail {
namespace {

std::unordered_map<HWND, Surface*>& Surfaces() {
  static auto* m = new std::unordered_map<HWND, Surface*>;
  return *m;
}

}  // namespace

Surface* SurfaceFor(HWND hwnd) {
  auto it = Surfaces().find(hwnd);
  return it == Surfaces().end() ? nullptr : it->second;
}

void RegisterSurface(HWND hwnd, Surface* s) { Surfaces()[hwnd] = s; }
void UnregisterSurface(HWND hwnd) { Surfaces().erase(hwnd); }

void DestroyAllSurfaces() {
  std::vector<Surface*> roots;
  for (auto& [h, s] : Surfaces())
    if (!dynamic_cast<Surface*>(s->parentWidget())) roots.push_back(s);
  Surfaces().clear();
  for (Surface* s : roots) delete s;  // children go with their parents
}

Surface::Surface(HWND hwnd, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), hwnd_(hwnd) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);  // the window manager activates explicitly
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_KeyCompression, false);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);  // focus moves by SetFocus only, as on the original platform
  image_ = QImage(1, 1, QImage::Format_RGB32);
  image_.fill(Qt::white);
}

Surface::~Surface() {
  for (HDC dc : dcs) pf::gfx::DeleteSurfaceDC(dc);
}

void Surface::ResizeImage(QSize size) {
  size = size.expandedTo(QSize(1, 1));  // a zero-size window keeps a one-pixel image nobody sees
  if (size == image_.size()) return;
  for (HDC dc : dcs) pf::gfx::EndSurfacePainting(dc);
  QImage next(size, image_.format());
  next.fill(image_.hasAlphaChannel() ? Qt::transparent : Qt::white);
  {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
}

void Surface::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect r = e->rect();
  if (testAttribute(Qt::WA_TranslucentBackground)) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (colorKeyed) {
      QImage part = image_.copy(r).convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
          if ((line[x] & 0xFFFFFFu) == (colorKey & 0xFFFFFFu)) line[x] = 0;
      }
      p.drawImage(r.topLeft(), part);
    } else {
      p.drawImage(r, image_, r);
    }
  } else {
    p.drawImage(r, image_, r);
  }
  PaintCaret(this, p);
}

Qt::WindowState ShownState(Qt::WindowStates states) {
  // Qt keeps "maximized" beside "minimized" for the restore: the minimized one is what shows.
  if (states & Qt::WindowMinimized) return Qt::WindowMinimized;
  if (states & Qt::WindowFullScreen) return Qt::WindowFullScreen;
  return (states & Qt::WindowMaximized) ? Qt::WindowMaximized : Qt::WindowNoState;
}

bool Surface::event(QEvent* e) {
  if (e->type() == QEvent::DeferredDelete) return QWidget::event(e);  // deletes this: nothing may follow
  struct Busy {
    int& n;
    explicit Busy(int& count) : n(count) { ++n; }
    ~Busy() { --n; }
  } busy(this->busy);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return HandleMouse(this, static_cast<QMouseEvent*>(e));
    case QEvent::Wheel:
      return HandleWheel(this, static_cast<QWheelEvent*>(e));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return HandleKey(this, static_cast<QKeyEvent*>(e));
    case QEvent::ShortcutOverride:
      e->accept();  // every key reaches the window procedure
      return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      return true;  // the window manager's focus is the one that counts
    case QEvent::Leave:
      if (isWindow()) HandleLeave(this);
      return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      if (isWindow()) HandleActivation(this, e->type() == QEvent::WindowActivate);
      return true;
    case QEvent::Close:
      // The window procedure decides: closing from the window system is SC_CLOSE.
      e->ignore();
      PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
      return true;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::WindowStateChange: {
      const bool r = QWidget::event(e);
      if (applying || !isWindow()) return r;
      // The system reports the states asked of it in order, possibly after a newer one was asked:
      // such a report is not followed, nor are moves made while it stands.
      const Qt::WindowState shown = ShownState(windowState());
      if (e->type() == QEvent::WindowStateChange && !askedStates.empty()) {
        const auto it = std::find(askedStates.begin(), askedStates.end(), shown);
        if (it != askedStates.end() && it + 1 != askedStates.end()) {
          askedStates.erase(askedStates.begin(), it + 1);
          return r;
        }
        askedStates.clear();  // the last one asked, or a change made by the user or the window system
      }
      if (askedStates.empty() || shown == askedStates.back()) SyncGeometryFromSystem();
      return r;
    }
    default:
      return QWidget::event(e);
  }
}

// The window system moved, sized, maximized or minimized a top-level window:
// the window manager hears it as the original platform's window would.
void Surface::SyncGeometryFromSystem() {
  const HWND h = hwnd_;
  PumpPause pause;
  const Qt::WindowStates st = windowState();
  if ((st & Qt::WindowMinimized) && !IsIconic(h)) {
    ShowWindow(h, SW_MINIMIZE);
    return;
  }
  if ((st & Qt::WindowMaximized) && !IsZoomed(h)) {
    ShowWindow(h, SW_MAXIMIZE);
    return;
  }
  if (!(st & (Qt::WindowMaximized | Qt::WindowMinimized)) && (IsZoomed(h) || IsIconic(h))) {
    ShowWindow(h, SW_RESTORE);
    return;
  }
  const RECT rc = RectInParent(h);
  const QRect g = geometry();
  if (g.x() == rc.left && g.y() == rc.top && g.width() == rc.right - rc.left && g.height() == rc.bottom - rc.top) return;
  SetWindowPos(h, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Surface::inputMethodEvent(QInputMethodEvent* e) {
  HWND target = GetFocus();
  if (!target) target = hwnd_;
  // One event may end a composition and start the next: the commit first, then the new preedit.
  if (!e->commitString().isEmpty()) CommitImeText(target, e->commitString());
  int cursor = int(e->preeditString().size());
  for (const QInputMethodEvent::Attribute& a : e->attributes())
    if (a.type == QInputMethodEvent::Cursor) cursor = a.start;
  if (IsWindow(target)) UpdateImePreedit(target, e->preeditString(), cursor);
  e->accept();
}

QVariant Surface::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: {
      HWND target = GetFocus();
      return ImeEnabled(target ? target : hwnd_);
    }
    case Qt::ImCursorRectangle: {
      HWND target = GetFocus();
      if (!target) target = hwnd_;
      QRect r = ImeCursorRect(target);
      // In this widget's coordinates.
      if (Surface* fs = SurfaceFor(target); fs && fs != this) r.translate(fs->mapTo(window(), QPoint()) - mapTo(window(), QPoint()));
      return r;
    }
    default:
      return QWidget::inputMethodQuery(query);
  }
}

RECT RectInParent(HWND hwnd) {
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  HWND parent = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

}  // namespace pf::ui::detail

namespace pf::ui {

QWidget* WidgetOf(HWND hWnd) { return detail::OnUiThread() ? detail::SurfaceFor(hWnd) : nullptr; }

HWND WindowOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* s = dynamic_cast<const detail::Surface*>(w)) return s->Hwnd();
  return nullptr;
}

const QImage* BackingImage(HWND hWnd) {
  detail::Surface* s = detail::OnUiThread() ? detail::SurfaceFor(hWnd) : nullptr;
  return s ? &s->Image() : nullptr;
}

}  // namespace pf::ui
