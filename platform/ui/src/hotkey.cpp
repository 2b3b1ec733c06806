// Hot keys while the application has the keyboard.
#include <QtGui/QKeyEvent>

#include <vector>

#include "Lumberly/Logger.h"
#include "ui/hotkey.h"
#include "ui_internal.h"

namespace pf::ui::detail {
namespace {

struct HotKey {
  HWND hwnd;
  int id;
  UINT mods;
  UINT vk;
};
std::vector<HotKey> g_keys;

UINT ModsOf(Qt::KeyboardModifiers m) {
  return ((m & Qt::AltModifier) ? MOD_ALT : 0u) | ((m & Qt::ControlModifier) ? MOD_CONTROL : 0u) |
         ((m & Qt::ShiftModifier) ? MOD_SHIFT : 0u) | ((m & Qt::MetaModifier) ? MOD_WIN : 0u);
}

}  // namespace

bool HandleHotKey(QKeyEvent* e) {
  if (g_keys.empty()) return false;
  bool extended = false;
  const UINT vk = static_cast<UINT>(VirtualKeyOf(e->key(), e->modifiers(), &extended));
  const UINT mods = ModsOf(e->modifiers());
  for (const HotKey& k : g_keys) {
    if (k.vk != vk || (k.mods & ~MOD_NOREPEAT) != mods) continue;
    if (e->isAutoRepeat() && (k.mods & MOD_NOREPEAT)) return true;
    PostMessage(k.hwnd, WM_HOTKEY, static_cast<WPARAM>(k.id), MAKELPARAM(static_cast<WORD>(mods), static_cast<WORD>(vk)));
    return true;
  }
  return false;
}

void DropHotKeys() { g_keys.clear(); }

}  // namespace pf::ui::detail

using namespace pf::ui::detail;

BOOL RegisterHotKey(HWND hWnd, int id, UINT modifiers, UINT vk) {
  if (!OnUiThread()) return FALSE;
  if (hWnd && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  for (const HotKey& k : g_keys) {
    if ((k.hwnd == hWnd && k.id == id) || (k.vk == vk && (k.mods & ~MOD_NOREPEAT) == (modifiers & ~MOD_NOREPEAT))) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
  }
  static bool logged = false;
  if (!logged) {
    logged = true;
    Lumberly::CLogger::GetLogger(L"Platform")
        ->WriteLogLine(L"System-wide hot keys are not available on this desktop; hot keys work while a terminal window has the keyboard",
                       Lumberly::LOG_LEVEL_INFO);
  }
  g_keys.push_back(HotKey{hWnd, id, modifiers, vk});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hWnd, int id) {
  if (!OnUiThread()) return FALSE;
  for (auto it = g_keys.begin(); it != g_keys.end(); ++it) {
    if (it->hwnd == hWnd && it->id == id) {
      g_keys.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
  return FALSE;
}
