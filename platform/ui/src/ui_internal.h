// Shared internals of the UI library. Everything here runs on the UI thread.
#pragma once

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <set>
#include <string>
#include <vector>

#include "gfx/gdi.h"
#include "win/input.h"
#include "win/paint.h"
#include "win/surface_backend.h"
#include "win/windowpos.h"

namespace pf::ui::detail {

// The widget of one visible window: keeps the window's backing image (its
// client area as last painted) and turns Qt's events into window messages.
class Surface final : public QWidget {
 public:
  Surface(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);
  ~Surface() override;

  HWND Hwnd() const { return hwnd_; }
  QImage& Image() { return image_; }
  // Follows the client size; keeps what was drawn where it still fits.
  void ResizeImage(QSize size);

  std::set<HDC> dcs;        // DCs handed out on the image and not yet released
  bool applying = false;    // the window manager is changing the widget: no echo back
  int busy = 0;             // inside event(): a window procedure may destroy the window meanwhile
  bool colorKeyed = false;  // layered window with a colour key
  // Window states asked of the window system whose reports have not all come back, oldest first.
  std::vector<Qt::WindowState> askedStates;
  QRgb colorKey = 0;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  void SyncGeometryFromSystem();
  HWND hwnd_;
  QImage image_;
};

// The one state of a set that the window shows.
Qt::WindowState ShownState(Qt::WindowStates states);
Surface* SurfaceFor(HWND hwnd);
void RegisterSurface(HWND hwnd, Surface* s);
void UnregisterSurface(HWND hwnd);

// Input translation (mouse.cpp, keyboard.cpp); true when the event was taken.
bool HandleMouse(Surface* s, QMouseEvent* e);
bool HandleWheel(Surface* s, QWheelEvent* e);
bool HandleKey(Surface* s, QKeyEvent* e);
void HandleLeave(Surface* s);
void HandleActivation(Surface* s, bool active);
// The VK code and extended flag for a Qt key.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers mods, bool* extended);

// True on the UI thread; elsewhere false with ERROR_ACCESS_DENIED: Qt is
// called from the UI thread only.
bool OnUiThread();

// Screens (screen.cpp): a copy other threads may read, kept fresh on the UI thread.
void WatchScreens();

// Loop (loop.cpp).
void InstallLoop();
void RemoveLoop();
void Pump(DWORD waitMs);
// Window-system code that sends to a window procedure from inside Qt's event
// delivery lets Qt's own loops nested there drain the queue.
struct PumpPause {
  PumpPause();
  ~PumpPause();
  int saved;
};

// Cursor (cursor.cpp): the window the mouse is over, for SetCursor.
void SetMouseWindow(HWND hwnd);
void DropCursors();

// Caret (caret.cpp): an overlay paintEvent draws over the backing image, so
// painting never has to hide it.
void PaintCaret(Surface* s, QPainter& p);
QRect CaretRect(HWND hwnd);
void DropCaret();

// Input method (ime.cpp).
void CommitImeText(HWND target, const QString& text);
// The text under composition (empty: the composition was dropped), reported as GCS_COMPSTR.
void UpdateImePreedit(HWND target, const QString& text, int cursor);
QRect ImeCursorRect(HWND hwnd);

// A window's rectangle where its widget is placed: the parent's client coordinates for a child, the
// screen's otherwise (GetWindowRect always answers in the screen's).
RECT RectInParent(HWND hwnd);
bool ImeEnabled(HWND hwnd);
std::wstring CurrentImeResult();
void DropIme();

// Clipboard and tray (their files): dropped at Stop.
void DropClipboard();
void DropTrayIcons();
void DropHotKeys();
bool HandleHotKey(QKeyEvent* e);

}  // namespace pf::ui::detail
