// The surface backend: the window manager's changes applied to widgets, and
// DCs on the backing images.
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include "gfx/surface.h"
#include "ui/cursor.h"
#include "ui_internal.h"
#include "win/surface_backend.h"

namespace pf::ui::detail {
namespace {

QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

bool IsChildWindow(HWND h) { return (GetWindowLong(h, GWL_STYLE) & WS_CHILD) && GetParent(h); }

Qt::WindowFlags FlagsFor(HWND h) {
  if (IsChildWindow(h)) return Qt::Widget;
  const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  const DWORD ex = static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE));
  Qt::WindowFlags f = (ex & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
  // The window system draws a frame only for captioned windows; the others draw their own.
  if ((style & WS_CAPTION) != WS_CAPTION) f |= Qt::FramelessWindowHint;
  if (ex & WS_EX_TOPMOST) f |= Qt::WindowStaysOnTopHint;
  if (ex & WS_EX_NOACTIVATE) f |= Qt::WindowDoesNotAcceptFocus;
  if (GetParent(h) && (style & WS_POPUP) && !(ex & WS_EX_APPWINDOW)) f |= Qt::Tool;  // owned popups stay off the task bar
  return f;
}

// The Qt parent: the parent's widget for a child, the owner's for an owned window.
QWidget* QtParentFor(HWND h) {
  const HWND p = GetParent(h);
  return p ? SurfaceFor(p) : nullptr;
}

void ApplyLayered(Surface* s, HWND h) {
  const bool layered = !IsChildWindow(h) && (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_LAYERED);
  if (layered == s->testAttribute(Qt::WA_TranslucentBackground)) return;
  s->setAttribute(Qt::WA_TranslucentBackground, layered);
  for (HDC dc : s->dcs) pf::gfx::EndSurfacePainting(dc);
  s->Image() = s->Image().convertToFormat(layered ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

void ApplyShowState(Surface* s, HWND h) {
  if (!s->isWindow() || !s->isVisible()) return;
  const Qt::WindowStates want = IsIconic(h) ? Qt::WindowMinimized : IsZoomed(h) ? Qt::WindowMaximized : Qt::WindowNoState;
  if (s->windowState() == want) return;
  if (s->askedStates.size() >= 8) s->askedStates.erase(s->askedStates.begin());
  s->askedStates.push_back(ShownState(want));
  s->setWindowState(want);
}

class QtBackend final : public pf::SurfaceBackend {
 public:
  void CreateSurface(HWND h) override {
    if (SurfaceFor(h)) return;
    auto* s = new Surface(h, QtParentFor(h), FlagsFor(h));
    RegisterSurface(h, s);
    s->applying = true;
    const RECT rc = RectInParent(h);
    s->setGeometry(ToQRect(rc));
    s->ResizeImage(QSize(rc.right - rc.left, rc.bottom - rc.top));
    ApplyLayered(s, h);
    if (s->isWindow()) s->setWindowTitle(QString::fromStdWString(pf::WindowTextOf(h)));
    else s->raise();
    s->applying = false;
    ApplyVisible(h);
  }

  void DestroySurface(HWND h) override {
    Surface* s = SurfaceFor(h);
    if (!s) return;
    UnregisterSurface(h);
    if (requestedActive_ == h) requestedActive_ = nullptr;
    // Children without a window of their own would go with it: detach them first.
    for (QObject* o : s->children())
      if (auto* c = dynamic_cast<Surface*>(o)) c->setParent(nullptr);
    if (QWidget::mouseGrabber() == s) s->releaseMouse();
    if (s->busy) {
      // Destroyed by a procedure called from the widget's own event handling: Qt still holds it.
      s->hide();
      s->deleteLater();
      return;
    }
    delete s;
  }

  void ApplyGeometry(HWND h) override {
    Surface* s = SurfaceFor(h);
    if (!s) return;
    const RECT rc = RectInParent(h);
    s->applying = true;
    // A maximized or minimized window is placed by the window system (which knows its frame); its
    // rectangle comes back from there. Pushing ours would move the frame off the screen.
    const bool systemPlaced = s->isWindow() && (s->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
    if (!systemPlaced && s->geometry() != ToQRect(rc)) s->setGeometry(ToQRect(rc));
    s->ResizeImage(QSize(rc.right - rc.left, rc.bottom - rc.top));
    s->applying = false;
  }

  void ApplyVisible(HWND h) override {
    Surface* s = SurfaceFor(h);
    if (!s) return;
    const bool visible = GetWindowLong(h, GWL_STYLE) & WS_VISIBLE;
    s->applying = true;
    if (visible != s->isVisibleTo(s->parentWidget() ? s->parentWidget() : s) || visible != !s->isHidden()) s->setVisible(visible);
    ApplyShowState(s, h);
    s->applying = false;
  }

  void ApplyParent(HWND h) override {
    Surface* s = SurfaceFor(h);
    if (!s) return;
    s->applying = true;
    s->setParent(QtParentFor(h), FlagsFor(h));
    s->applying = false;
    ApplyGeometry(h);
    ApplyZOrder(h);
    ApplyVisible(h);
  }

  void ApplyZOrder(HWND h) override {
    Surface* s = SurfaceFor(h);
    if (!s) return;
    // Restack every sibling from the bottom up, so Qt's order is the window manager's.
    std::vector<HWND> order;
    for (HWND w = GetWindow(h, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) order.push_back(w);
    if (s->isWindow()) {
      if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;  // no stacking there
      if (!order.empty() && order.front() == h) s->raise();
      else if (!order.empty() && order.back() == h) s->lower();
      return;
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if (Surface* c = SurfaceFor(*it)) c->raise();
  }

  void ApplyStyle(HWND h) override {
    Surface* s = SurfaceFor(h);
    if (!s) return;
    s->applying = true;
    if (s->isWindow()) {
      const Qt::WindowFlags f = FlagsFor(h);
      if (s->windowFlags() != f) {
        const bool visible = s->isVisible();
        s->setWindowFlags(f);
        if (visible) s->show();
      }
      ApplyLayered(s, h);
      ApplyShowState(s, h);
    }
    s->applying = false;
  }

  void ApplyText(HWND h) override {
    Surface* s = SurfaceFor(h);
    if (!s || !s->isWindow()) return;
    s->setWindowTitle(QString::fromStdWString(pf::WindowTextOf(h)));
  }

  void ApplyFocus(HWND focus) override {
    if (Surface* s = focus ? SurfaceFor(focus) : nullptr) {
      s->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* f = QApplication::focusWidget(); f && dynamic_cast<Surface*>(f)) {
      f->clearFocus();
    }
    if (QGuiApplication::inputMethod()) QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
  }

  void ApplyActive(HWND active) override {
    Surface* s = active ? SurfaceFor(active) : nullptr;
    if (!s || !s->isVisible()) return;
    if (QApplication::activeWindow() == s) return;
    requestedActive_ = active;
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) s->raise();
    s->activateWindow();
  }

  void ApplyCapture(HWND capture) override {
    if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
    // The offscreen platform has no grab; routing to the capture is ours anyway.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    if (Surface* s = capture ? SurfaceFor(capture) : nullptr; s && s->isVisible()) s->grabMouse();
  }

  HDC BeginPaint(HWND h, const std::vector<RECT>& region) override {
    Surface* s = SurfaceFor(h);
    if (!s) return nullptr;
    HDC dc = pf::gfx::CreateSurfaceDC(&s->Image());
    if (!dc) return nullptr;
    QRegion clip;
    for (const RECT& r : region) clip += ToQRect(r);
    pf::gfx::SetSurfaceClip(dc, clip);
    s->dcs.insert(dc);
    return dc;
  }

  void EndPaint(HWND h, HDC dc, const RECT& painted) override {
    Surface* s = SurfaceFor(h);
    if (!s) return;
    if (dc && s->dcs.erase(dc)) pf::gfx::DeleteSurfaceDC(dc);
    if (!IsRectEmpty(&painted)) s->update(ToQRect(painted));
  }

  HDC GetDC(HWND h) override {
    if (!h) {
      // The screen DC: measuring and compatible DCs; drawing on it shows nowhere.
      if (screen_.isNull()) {
        screen_ = QImage(1, 1, QImage::Format_RGB32);
        screen_.fill(Qt::white);
      }
      HDC dc = pf::gfx::CreateSurfaceDC(&screen_);
      if (dc) screenDcs_.insert(dc);
      return dc;
    }
    Surface* s = SurfaceFor(h);
    if (!s) return nullptr;
    HDC dc = pf::gfx::CreateSurfaceDC(&s->Image());
    if (dc) s->dcs.insert(dc);
    return dc;
  }

  bool ReleaseDC(HWND h, HDC dc) override {
    if (screenDcs_.erase(dc)) return pf::gfx::DeleteSurfaceDC(dc);
    Surface* s = h ? SurfaceFor(h) : nullptr;
    if (!s || !s->dcs.erase(dc)) return false;
    pf::gfx::DeleteSurfaceDC(dc);
    s->update();
    return true;
  }

  bool EraseBackground(HWND h, HDC dc, HBRUSH brush) override {
    if (!dc) return false;
    // Class brushes may be system colour numbers plus one.
    const auto value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= 31) brush = GetSysColorBrush(static_cast<int>(value - 1));
    RECT rc{};
    GetClientRect(h, &rc);
    return FillRect(dc, &rc, brush) != 0;
  }

  bool RegionRects(HRGN region, std::vector<RECT>* rects) override {
    if (GetObjectType(region) != OBJ_REGION) return false;
    const QRegion r = pf::gfx::RegionOf(region);
    rects->clear();
    for (const QRect& q : r) rects->push_back(RECT{q.left(), q.top(), q.right() + 1, q.bottom() + 1});
    return true;
  }

  bool SetRegionRects(HRGN region, const std::vector<RECT>& rects) override {
    if (GetObjectType(region) != OBJ_REGION) return false;
    SetRectRgn(region, 0, 0, 0, 0);
    for (const RECT& r : rects) {
      HRGN part = CreateRectRgnIndirect(&r);
      CombineRgn(region, region, part, RGN_OR);
      DeleteObject(part);
    }
    return true;
  }

  bool SetRegion(HWND h, HRGN region) override {
    Surface* s = SurfaceFor(h);
    if (!s) return false;
    if (!region) {
      s->clearMask();
      return true;
    }
    if (GetObjectType(region) != OBJ_REGION) return false;
    const QRegion r = pf::gfx::RegionOf(region);
    DeleteObject(region);  // the system owns it from now on
    s->setMask(r);
    return true;
  }

  RECT WorkArea(HWND h) override {
    QScreen* screen = nullptr;
    if (Surface* s = SurfaceFor(h); s && s->window()->windowHandle()) screen = s->window()->windowHandle()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return RECT{0, 0, 1920, 1080};
    QRect a = screen->availableGeometry();
    // A maximized window's rectangle is its client area: the window system's frame stays on the screen.
    if (Surface* s = SurfaceFor(h); s && s->isWindow() && s->windowHandle()) {
      const QMargins m = s->windowHandle()->frameMargins();
      a = a.marginsRemoved(m);
    }
    return RECT{a.left(), a.top(), a.right() + 1, a.bottom() + 1};
  }

  void StartSystemMove(HWND h, int hit) override {
    Surface* s = SurfaceFor(h);
    QWindow* w = s ? s->window()->windowHandle() : nullptr;
    if (!w) return;
    if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
    if (hit == HTCAPTION) {
      w->startSystemMove();
      return;
    }
    Qt::Edges edges;
    if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) edges |= Qt::LeftEdge;
    if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) edges |= Qt::RightEdge;
    if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) edges |= Qt::TopEdge;
    if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) edges |= Qt::BottomEdge;
    if (edges) w->startSystemResize(edges);
  }

  void SetDefaultCursor(HWND, int hit, HCURSOR classCursor) override {
    LPCWSTR id = nullptr;
    switch (hit) {
      case HTCLIENT:
        if (classCursor) ::SetCursor(classCursor);
        return;
      case HTLEFT:
      case HTRIGHT:
        id = IDC_SIZEWE;
        break;
      case HTTOP:
      case HTBOTTOM:
        id = IDC_SIZENS;
        break;
      case HTTOPLEFT:
      case HTBOTTOMRIGHT:
        id = IDC_SIZENWSE;
        break;
      case HTTOPRIGHT:
      case HTBOTTOMLEFT:
        id = IDC_SIZENESW;
        break;
      default:
        id = IDC_ARROW;
        break;
    }
    ::SetCursor(LoadCursor(nullptr, id));
  }

  std::wstring ImeResult(HWND) override { return CurrentImeResult(); }

  void Pump(DWORD waitMs) override { detail::Pump(waitMs); }

  // Activation the window manager asked Qt for and Qt has not reported yet.
  HWND requestedActive_ = nullptr;

 private:
  QImage screen_;
  std::set<HDC> screenDcs_;
};

QtBackend* g_backend = nullptr;

}  // namespace

pf::SurfaceBackend* MakeBackend() {
  g_backend = new QtBackend;
  return g_backend;
}

void DropBackend() {
  delete g_backend;
  g_backend = nullptr;
}

// Qt says a top-level window became active or inactive.
void HandleActivation(Surface* s, bool active) {
  const HWND h = s->Hwnd();
  if (g_backend && g_backend->requestedActive_) {
    // Qt is catching up with the window manager: nothing new to say. The
    // next activation report ends the wait either way, so one the window
    // system never confirms does not stop the user's from counting.
    if (active) g_backend->requestedActive_ = nullptr;
    return;
  }
  PumpPause pause;
  if (active) {
    if (GetActiveWindow() != h && IsWindowEnabled(h)) SetActiveWindow(h);
    return;
  }
  // Switching between two of our windows: the newly active one's event does it.
  if (dynamic_cast<Surface*>(QApplication::activeWindow())) return;
  if (GetActiveWindow() == h) SetActiveWindow(nullptr);
}

}  // namespace pf::ui::detail
