// The caret: an inverted block over the backing image, blinking on a Qt timer.
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethod>
#include <QtGui/QPainter>

#include "ui/caret.h"
#include "ui_internal.h"

namespace pf::ui::detail {
namespace {

struct Caret {
  HWND hwnd = nullptr;
  QSize size;
  QPoint pos;
  int hidden = 1;  // ShowCaret brings it to 0
  bool blinkOn = true;
  QTimer* blink = nullptr;
};
Caret g_caret;

constexpr UINT kBlinkMs = 530;

void Repaint() {
  if (Surface* s = SurfaceFor(g_caret.hwnd)) s->update(QRect(g_caret.pos, g_caret.size));
}

void Restart() {
  if (!g_caret.blink) {
    g_caret.blink = new QTimer;
    QObject::connect(g_caret.blink, &QTimer::timeout, [] {
      g_caret.blinkOn = !g_caret.blinkOn;
      Repaint();
    });
  }
  g_caret.blinkOn = true;
  if (g_caret.hwnd && g_caret.hidden == 0) g_caret.blink->start(static_cast<int>(kBlinkMs));
  else g_caret.blink->stop();
  Repaint();
}

bool Mine(HWND h) { return g_caret.hwnd && (!h || h == g_caret.hwnd); }

}  // namespace

void PaintCaret(Surface* s, QPainter& p) {
  if (s->Hwnd() != g_caret.hwnd || g_caret.hidden != 0 || !g_caret.blinkOn) return;
  p.setCompositionMode(QPainter::CompositionMode_Difference);
  p.fillRect(QRect(g_caret.pos, g_caret.size), Qt::white);
}

QRect CaretRect(HWND hwnd) { return hwnd == g_caret.hwnd ? QRect(g_caret.pos, g_caret.size) : QRect(); }

void DropCaret() {
  delete g_caret.blink;
  g_caret = Caret{};
}

}  // namespace pf::ui::detail

using namespace pf::ui::detail;

BOOL CreateCaret(HWND hWnd, HBITMAP bitmap, int width, int height) {
  if (!OnUiThread()) return FALSE;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Repaint();
  g_caret.hwnd = hWnd;
  QSize size(width > 0 ? width : 1, height > 0 ? height : 16);
  if (bitmap) {
    BITMAP bm{};
    if (GetObject(bitmap, sizeof(bm), &bm)) size = QSize(bm.bmWidth, bm.bmHeight);
  }
  g_caret.size = size;
  g_caret.pos = QPoint();
  g_caret.hidden = 1;
  Restart();
  return TRUE;
}

BOOL DestroyCaret() {
  if (!OnUiThread()) return FALSE;
  if (!g_caret.hwnd) return FALSE;
  Repaint();
  g_caret.hwnd = nullptr;
  g_caret.hidden = 1;
  Restart();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!OnUiThread()) return FALSE;
  if (!g_caret.hwnd) return FALSE;
  Repaint();
  g_caret.pos = QPoint(x, y);
  Restart();
  // The candidate window of the input method follows the caret.
  if (QGuiApplication::inputMethod()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT pt) {
  if (!OnUiThread()) return FALSE;
  if (!pt || !g_caret.hwnd) return FALSE;
  *pt = POINT{g_caret.pos.x(), g_caret.pos.y()};
  return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
  if (!OnUiThread()) return FALSE;
  if (!Mine(hWnd) || g_caret.hidden == 0) return FALSE;
  --g_caret.hidden;
  Restart();
  return TRUE;
}

BOOL HideCaret(HWND hWnd) {
  if (!OnUiThread()) return FALSE;
  if (!Mine(hWnd)) return FALSE;
  ++g_caret.hidden;
  Restart();
  return TRUE;
}

UINT GetCaretBlinkTime() { return kBlinkMs; }
