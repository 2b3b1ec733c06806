// Input contexts and the delivery of committed input-method text.
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethod>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "ui/ime.h"
#include "ui_internal.h"

namespace pf::ui::detail {
namespace {

// One context per window, the window's handle value as its own handle.
struct Context {
  bool hasPos = false;
  QRect pos;
};

std::unordered_map<HWND, Context> g_contexts;
std::unordered_map<HWND, HIMC> g_detached;  // windows whose context was taken away: what they had
std::wstring g_result;                       // while WM_IME_COMPOSITION is being handled
// The text under composition per window, and its cursor; a window is in this map from the first
// preedit until the composition ends (commit or an empty preedit).
struct Composition {
  std::wstring text;
  int cursor = 0;
};
std::unordered_map<HWND, Composition> g_compositions;

HIMC ContextOf(HWND h) { return reinterpret_cast<HIMC>(h); }
HWND WindowOfContext(HIMC c) { return reinterpret_cast<HWND>(c); }

}  // namespace

bool ImeEnabled(HWND hwnd) { return hwnd && !g_detached.count(hwnd); }

void CommitImeText(HWND target, const QString& text) {
  PumpPause pause;
  if (!ImeEnabled(target)) {
    for (char32_t c : text.toUcs4()) PostMessage(target, WM_CHAR, static_cast<WPARAM>(c), 1);
    return;
  }
  const std::wstring before = std::move(g_result);
  g_result = text.toStdWString();
  // A composition already running was started by its preedit; its text ends with the commit.
  const bool running = g_compositions.erase(target) != 0;
  if (!running) SendMessage(target, WM_IME_STARTCOMPOSITION, 0, 0);
  SendMessage(target, WM_IME_COMPOSITION, g_result.empty() ? 0 : static_cast<WPARAM>(g_result.back()),
              GCS_RESULTSTR | GCS_RESULTREADSTR);
  SendMessage(target, WM_IME_ENDCOMPOSITION, 0, 0);
  g_result = before;
}

void UpdateImePreedit(HWND target, const QString& text, int cursor) {
  if (!ImeEnabled(target)) return;
  PumpPause pause;
  const auto it = g_compositions.find(target);
  if (text.isEmpty()) {
    // The user cleared the composition without committing: the window hears it end.
    if (it == g_compositions.end()) return;
    g_compositions.erase(it);
    SendMessage(target, WM_IME_COMPOSITION, 0, 0);
    SendMessage(target, WM_IME_ENDCOMPOSITION, 0, 0);
    return;
  }
  if (it == g_compositions.end()) SendMessage(target, WM_IME_STARTCOMPOSITION, 0, 0);
  Composition& c = g_compositions[target];
  c.text = text.toStdWString();
  c.cursor = std::clamp(cursor, 0, int(c.text.size()));
  SendMessage(target, WM_IME_COMPOSITION, static_cast<WPARAM>(c.text.back()), GCS_COMPSTR | GCS_CURSORPOS);
}

std::wstring CurrentImeResult() { return g_result; }

QRect ImeCursorRect(HWND hwnd) {
  auto it = g_contexts.find(hwnd);
  if (it != g_contexts.end() && it->second.hasPos) return it->second.pos;
  const QRect caret = CaretRect(hwnd);
  return caret.isValid() ? caret : QRect(0, 0, 1, 16);
}

void DropIme() {
  g_compositions.clear();
  g_contexts.clear();
  g_detached.clear();
  g_result.clear();
}

}  // namespace pf::ui::detail

using namespace pf::ui::detail;

HIMC ImmGetContext(HWND hWnd) {
  if (!OnUiThread()) return nullptr;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return ImeEnabled(hWnd) ? ContextOf(hWnd) : nullptr;
}

BOOL ImmReleaseContext(HWND hWnd, HIMC context) { return IsWindow(hWnd) && context ? TRUE : FALSE; }

HIMC ImmAssociateContext(HWND hWnd, HIMC context) {
  if (!OnUiThread()) return nullptr;
  if (!IsWindow(hWnd)) return nullptr;
  const HIMC old = ImeEnabled(hWnd) ? ContextOf(hWnd) : g_detached[hWnd];
  if (context) g_detached.erase(hWnd);
  else g_detached[hWnd] = old;
  if (QGuiApplication::inputMethod()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  return old;
}

LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bytes) {
  if (!OnUiThread()) return IMM_ERROR_GENERAL;
  if (!context || !IsWindow(WindowOfContext(context))) return IMM_ERROR_GENERAL;
  const auto comp = g_compositions.find(WindowOfContext(context));
  if (index == GCS_CURSORPOS) return comp == g_compositions.end() ? 0 : comp->second.cursor;
  const std::wstring* text = nullptr;
  if (index & GCS_COMPSTR) {
    if (comp == g_compositions.end()) return 0;
    text = &comp->second.text;
  } else if (index & (GCS_RESULTSTR | GCS_RESULTREADSTR)) {
    text = &g_result;
  } else {
    return 0;
  }
  const LONG size = static_cast<LONG>(text->size() * sizeof(wchar_t));
  if (bytes == 0 || !buffer) return size;
  const DWORD n = std::min<DWORD>(bytes, static_cast<DWORD>(size)) / sizeof(wchar_t);
  std::copy_n(text->data(), n, static_cast<wchar_t*>(buffer));
  return static_cast<LONG>(n * sizeof(wchar_t));
}

BOOL ImmSetCompositionWindow(HIMC context, COMPOSITIONFORM* form) {
  if (!OnUiThread()) return FALSE;
  const HWND h = WindowOfContext(context);
  if (!form || !IsWindow(h)) return FALSE;
  Context& c = g_contexts[h];
  c.hasPos = form->dwStyle != CFS_DEFAULT;
  if (form->dwStyle & CFS_RECT)
    c.pos = QRect(form->rcArea.left, form->rcArea.top, form->rcArea.right - form->rcArea.left, form->rcArea.bottom - form->rcArea.top);
  else
    c.pos = QRect(form->ptCurrentPos.x, form->ptCurrentPos.y, 1, 16);
  if (QGuiApplication::inputMethod()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
  return TRUE;
}

BOOL ImmSetCandidateWindow(HIMC context, CANDIDATEFORM* form) {
  if (!OnUiThread()) return FALSE;
  if (!form) return FALSE;
  COMPOSITIONFORM cf{form->dwStyle == CFS_EXCLUDE ? CFS_RECT : CFS_POINT, form->ptCurrentPos, form->rcArea};
  return ImmSetCompositionWindow(context, &cf);
}
