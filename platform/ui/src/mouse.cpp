// Qt's mouse events as the original platform's mouse messages: hit test,
// activation by click, cursor, then the client or non-client message,
// queued. Capture sends everything to the capturing window.
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>

#include <cstdlib>

#include "ui_internal.h"

namespace pf::ui::detail {
namespace {

enum class Kind { kMove, kDown, kUp };

WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

int ButtonIndex(Qt::MouseButton b) { return b == Qt::LeftButton ? 0 : b == Qt::RightButton ? 1 : b == Qt::MiddleButton ? 2 : -1; }

constexpr UINT kClient[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
constexpr UINT WM_NCRBUTTONDOWN_ = 0x00A4, WM_NCRBUTTONUP_ = 0x00A5, WM_NCRBUTTONDBLCLK_ = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN_ = 0x00A7, WM_NCMBUTTONUP_ = 0x00A8, WM_NCMBUTTONDBLCLK_ = 0x00A9;
constexpr UINT kNonClient[3][3] = {{WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK},
                                   {WM_NCRBUTTONDOWN_, WM_NCRBUTTONUP_, WM_NCRBUTTONDBLCLK_},
                                   {WM_NCMBUTTONDOWN_, WM_NCMBUTTONUP_, WM_NCMBUTTONDBLCLK_}};

// The original platform's double-click rule, independent of Qt's: the same
// button pressed again on the same window, within the double-click time and
// a 4x4 pixel box.
struct LastPress {
  HWND hwnd = nullptr;
  int button = -1;
  quint64 time = 0;
  QPoint pos;
};
LastPress g_last;
// Qt reports a second press either as a press or only as a double click: a
// double click with no press since the last release stands for the press.
bool g_pressSinceRelease = false;

bool IsDoubleClick(HWND target, int button, quint64 time, QPoint pos) {
  const bool dbl = g_last.hwnd == target && g_last.button == button && time - g_last.time <= GetDoubleClickTime() &&
                   std::abs(pos.x() - g_last.pos.x()) <= 2 && std::abs(pos.y() - g_last.pos.y()) <= 2;
  if (dbl) g_last = LastPress{};
  else g_last = LastPress{target, button, time, pos};
  return dbl;
}

QTimer* HoverTimer() {
  static QTimer* t = [] {
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] {
      POINT p{};
      const DWORD pos = GetMessagePos();
      p = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
      const HWND over = WindowFromPoint(p);
      if (over && pf::HoverTracking(over)) {
        ScreenToClient(over, &p);
        pf::HoverReached(over, p);
      }
    });
    return timer;
  }();
  return t;
}

LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

}  // namespace

bool HandleMouse(Surface* s, QMouseEvent* e) {
  const int button = ButtonIndex(e->button());
  Kind kind = Kind::kMove;
  bool qtDouble = false;  // Qt has already judged this press a double click
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      kind = Kind::kDown;
      g_pressSinceRelease = true;
      break;
    case QEvent::MouseButtonDblClick:
      if (g_pressSinceRelease) return true;  // the press already went
      kind = Kind::kDown;
      qtDouble = true;
      break;
    case QEvent::MouseButtonRelease:
      kind = Kind::kUp;
      g_pressSinceRelease = false;
      break;
    default:
      break;
  }
  if (kind != Kind::kMove && button < 0) return true;
  const QPoint global = e->globalPosition().toPoint();
  const POINT screen{global.x(), global.y()};
  HWND target = GetCapture();
  const bool captured = target != nullptr;
  if (!target) target = WindowFromPoint(screen);
  if (!target) target = s->Hwnd();  // Qt's own choice when the tree does not know the point (yet)
  PumpPause pause;
  const HWND root = GetAncestor(target, GA_ROOT);
  // A disabled window (the owner of a modal loop) takes no input.
  if (!IsWindowEnabled(root) || !IsWindowEnabled(target)) return true;

  int hit = HTCLIENT;
  if (!captured) {
    for (;;) {
      hit = static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, PointParam(screen)));
      if (hit != HTTRANSPARENT) break;
      const HWND parent = GetAncestor(target, GA_PARENT);
      if (!parent) {
        hit = HTNOWHERE;
        break;
      }
      target = parent;
    }
    if (hit == HTNOWHERE || hit == HTERROR) {
      pf::MouseOver(nullptr);
      return true;
    }
  }

  UINT msg = WM_MOUSEMOVE;
  const bool client = hit == HTCLIENT;
  if (kind == Kind::kMove) {
    msg = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  } else {
    int column = kind == Kind::kDown ? 0 : 1;
    if (kind == Kind::kDown && (IsDoubleClick(target, button, e->timestamp(), global) || qtDouble) &&
        (!client || (pf::GetClassStyle(target) & CS_DBLCLKS)))
      column = 2;
    msg = client ? kClient[button][column] : kNonClient[button][column];
  }
  const WPARAM keys = KeyFlags(e->buttons(), e->modifiers());
  pf::RecordInputState(client ? msg : WM_MOUSEMOVE, keys, 0, screen);
  pf::MouseOver(target);
  SetMouseWindow(target);

  if (kind == Kind::kDown && !captured && GetActiveWindow() != root) {
    const LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
    if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && !(GetWindowLong(root, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
      SetActiveWindow(root);
    if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return true;
  }
  if (!captured && kind != Kind::kUp)
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
  if (client) {
    POINT c = screen;
    ScreenToClient(target, &c);
    PostMessage(target, msg, keys, PointParam(c));
  } else {
    PostMessage(target, msg, static_cast<WPARAM>(hit), PointParam(screen));
  }
  if (kind == Kind::kMove) {
    if (const DWORD hover = pf::HoverTracking(target)) HoverTimer()->start(static_cast<int>(hover));
  }
  return true;
}

bool HandleWheel(Surface* s, QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  if (delta == 0) return true;
  const QPoint global = e->globalPosition().toPoint();
  const POINT screen{global.x(), global.y()};
  // The window under the mouse takes the wheel; its default passes it to the parent.
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(screen);
  if (!target) target = s->Hwnd();
  if (!IsWindowEnabled(GetAncestor(target, GA_ROOT))) return true;
  const WPARAM keys = KeyFlags(e->buttons(), e->modifiers());
  const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(static_cast<short>(delta)));
  pf::RecordInputState(WM_MOUSEWHEEL, wParam, 0, screen);
  PostMessage(target, WM_MOUSEWHEEL, wParam, PointParam(screen));
  return true;
}

void HandleLeave(Surface* s) {
  (void)s;
  if (GetCapture()) return;
  // The mouse left the top-level window (into another of ours, the next move says so).
  pf::MouseOver(nullptr);
}

}  // namespace pf::ui::detail
