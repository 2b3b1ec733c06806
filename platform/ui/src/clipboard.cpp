// Text on Qt's clipboard through the original platform's open/close protocol.
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <cstring>
#include <string>
#include <vector>

#include "ui/app.h"
#include "ui/clipboard.h"
#include "ui_internal.h"
#include "win/codepage.h"

namespace pf::ui::detail {
namespace {

bool g_open = false;
DWORD g_openThread = 0;
std::vector<HGLOBAL> g_owned;  // blocks the clipboard holds

void FreeOwned() {
  for (HGLOBAL h : g_owned) GlobalFree(h);
  g_owned.clear();
}

bool OpenHere() {
  if (!OnUiThread()) return false;
  if (g_open && g_openThread == GetCurrentThreadId()) return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

QClipboard* Board() { return pf::ui::Started() && GetCurrentThreadId() == pf::ui::UiThreadId() ? QGuiApplication::clipboard() : nullptr; }

HGLOBAL Block(const void* bytes, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h) return nullptr;
  std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  g_owned.push_back(h);
  return h;
}

}  // namespace

void DropClipboard() {
  FreeOwned();
  g_open = false;
  g_openThread = 0;
}

}  // namespace pf::ui::detail

using namespace pf::ui::detail;

BOOL OpenClipboard(HWND) {
  if (!Board()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (g_open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  g_open = true;
  g_openThread = GetCurrentThreadId();
  return TRUE;
}

BOOL CloseClipboard() {
  if (!OpenHere()) return FALSE;
  g_open = false;
  g_openThread = 0;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!OpenHere() || !Board()) return FALSE;
  Board()->clear();
  FreeOwned();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!OpenHere() || !Board()) return nullptr;
  if (format != CF_UNICODETEXT && format != CF_TEXT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  const SIZE_T size = GlobalSize(data);
  const auto* bytes = static_cast<const char*>(GlobalLock(data));
  if (!bytes) return nullptr;
  QString text;
  if (format == CF_UNICODETEXT) {
    const auto* w = reinterpret_cast<const wchar_t*>(bytes);
    size_t n = 0;
    while (n < size / sizeof(wchar_t) && w[n]) ++n;  // stops at the block's end without a terminator
    text = QString::fromWCharArray(w, static_cast<int>(n));
  } else {
    const size_t n = strnlen(bytes, size);
    text = QString::fromStdWString(win::MultiByteToWide(std::string(bytes, n), 936));
  }
  GlobalUnlock(data);
  Board()->setText(text);
  g_owned.push_back(data);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!OpenHere() || !Board()) return nullptr;
  if (format != CF_UNICODETEXT && format != CF_TEXT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  if (!IsClipboardFormatAvailable(format)) return nullptr;
  const QString text = Board()->text();
  if (format == CF_UNICODETEXT) {
    const std::wstring w = text.toStdWString();
    return Block(w.c_str(), (w.size() + 1) * sizeof(wchar_t));
  }
  const std::string a = win::WideToMultiByte(text.toStdWString(), 936);
  return Block(a.c_str(), a.size() + 1);
}

BOOL IsClipboardFormatAvailable(UINT format) {
  QClipboard* b = Board();
  if (!b || (format != CF_UNICODETEXT && format != CF_TEXT)) return FALSE;
  const QMimeData* m = b->mimeData();
  return m && m->hasText() ? TRUE : FALSE;
}
