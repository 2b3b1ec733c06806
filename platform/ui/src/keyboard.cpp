// Qt's key events as WM_KEYDOWN/WM_CHAR/WM_KEYUP (WM_SYS* with Alt) to the
// focus window, with the original platform's virtual keys and lParam bits.
#include <QtGui/QKeyEvent>

#include "ui_internal.h"

namespace pf::ui::detail {
namespace {

struct KeyEntry {
  int qt;
  int vk;
  bool extended;
};

// Keys whose code is not their character.
constexpr KeyEntry kKeys[] = {
    {Qt::Key_Backspace, VK_BACK, false}, {Qt::Key_Tab, VK_TAB, false},        {Qt::Key_Backtab, VK_TAB, false},
    {Qt::Key_Return, VK_RETURN, false},  {Qt::Key_Enter, VK_RETURN, true},    {Qt::Key_Shift, VK_SHIFT, false},
    {Qt::Key_Control, VK_CONTROL, false}, {Qt::Key_Alt, VK_MENU, false},      {Qt::Key_Pause, VK_PAUSE, false},
    {Qt::Key_CapsLock, VK_CAPITAL, false}, {Qt::Key_Escape, VK_ESCAPE, false}, {Qt::Key_Space, VK_SPACE, false},
    {Qt::Key_PageUp, VK_PRIOR, true},    {Qt::Key_PageDown, VK_NEXT, true},   {Qt::Key_End, VK_END, true},
    {Qt::Key_Home, VK_HOME, true},       {Qt::Key_Left, VK_LEFT, true},       {Qt::Key_Up, VK_UP, true},
    {Qt::Key_Right, VK_RIGHT, true},     {Qt::Key_Down, VK_DOWN, true},       {Qt::Key_Print, VK_SNAPSHOT, true},
    {Qt::Key_Insert, VK_INSERT, true},   {Qt::Key_Delete, VK_DELETE, true},   {Qt::Key_Meta, VK_LWIN, true},
    {Qt::Key_Menu, VK_APPS, true},       {Qt::Key_NumLock, VK_NUMLOCK, true}, {Qt::Key_ScrollLock, VK_SCROLL, false},
    {Qt::Key_Clear, VK_CLEAR, false},
    // US layout punctuation, shifted or not.
    {Qt::Key_Semicolon, VK_OEM_1, false}, {Qt::Key_Colon, VK_OEM_1, false},     {Qt::Key_Equal, VK_OEM_PLUS, false},
    {Qt::Key_Plus, VK_OEM_PLUS, false},   {Qt::Key_Comma, VK_OEM_COMMA, false}, {Qt::Key_Less, VK_OEM_COMMA, false},
    {Qt::Key_Minus, VK_OEM_MINUS, false}, {Qt::Key_Underscore, VK_OEM_MINUS, false},
    {Qt::Key_Period, VK_OEM_PERIOD, false}, {Qt::Key_Greater, VK_OEM_PERIOD, false},
    {Qt::Key_Slash, VK_OEM_2, false},     {Qt::Key_Question, VK_OEM_2, false},  {Qt::Key_QuoteLeft, VK_OEM_3, false},
    {Qt::Key_AsciiTilde, VK_OEM_3, false}, {Qt::Key_BracketLeft, VK_OEM_4, false}, {Qt::Key_BraceLeft, VK_OEM_4, false},
    {Qt::Key_Backslash, VK_OEM_5, false}, {Qt::Key_Bar, VK_OEM_5, false},       {Qt::Key_BracketRight, VK_OEM_6, false},
    {Qt::Key_BraceRight, VK_OEM_6, false}, {Qt::Key_Apostrophe, VK_OEM_7, false}, {Qt::Key_QuoteDbl, VK_OEM_7, false},
    {Qt::Key_Exclam, '1', false},         {Qt::Key_At, '2', false},             {Qt::Key_NumberSign, '3', false},
    {Qt::Key_Dollar, '4', false},         {Qt::Key_Percent, '5', false},        {Qt::Key_AsciiCircum, '6', false},
    {Qt::Key_Ampersand, '7', false},      {Qt::Key_Asterisk, '8', false},       {Qt::Key_ParenLeft, '9', false},
    {Qt::Key_ParenRight, '0', false},
};

// Keypad keys with KeypadModifier.
constexpr KeyEntry kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY, false}, {Qt::Key_Plus, VK_ADD, false},    {Qt::Key_Minus, VK_SUBTRACT, false},
    {Qt::Key_Period, VK_DECIMAL, false},    {Qt::Key_Slash, VK_DIVIDE, true}, {Qt::Key_Enter, VK_RETURN, true},
    {Qt::Key_Comma, VK_SEPARATOR, false},
};

}  // namespace

int VirtualKeyOf(int key, Qt::KeyboardModifiers mods, bool* extended) {
  *extended = false;
  if (mods & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    for (const KeyEntry& k : kKeypad)
      if (k.qt == key) return *extended = k.extended, k.vk;
  }
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  for (const KeyEntry& k : kKeys)
    if (k.qt == key) return *extended = k.extended, k.vk;
  return 0;
}

bool HandleKey(Surface* s, QKeyEvent* e) {
  const bool down = e->type() == QEvent::KeyPress;
  if (!down && e->isAutoRepeat()) return true;  // a held key repeats downs only
  if (down && HandleHotKey(e)) return true;
  bool extended = false;
  const int vk = VirtualKeyOf(e->key(), e->modifiers(), &extended);
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target) target = s->Hwnd();
  if (!IsWindowEnabled(GetAncestor(target, GA_ROOT))) return true;
  const bool alt = (e->modifiers() & Qt::AltModifier) != 0;
  const quint32 native = e->nativeScanCode();
  const DWORD scan = native > 8 ? (native - 8) & 0xFF : 0;  // evdev codes are the original platform's scan codes
  DWORD bits = 1u | (scan << 16) | (extended ? 1u << 24 : 0) | (alt ? 1u << 29 : 0);
  if (down && e->isAutoRepeat()) bits |= 1u << 30;
  if (!down) bits |= (1u << 30) | (1u << 31);
  const LPARAM lParam = static_cast<LPARAM>(bits);
  const bool sys = alt || vk == VK_F1 + 9;  // Alt held, or F10
  if (vk) {
    const UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    pf::RecordInputState(msg, static_cast<WPARAM>(vk), lParam, POINT{});
    PostMessage(target, msg, static_cast<WPARAM>(vk), lParam);
  }
  if (down) {
    // What TranslateMessage would make of the key: one WM_CHAR per character.
    const QString text = e->text();
    for (char32_t c : text.toUcs4()) {
      if (c == 0x7F || (c < 0x20 && c != '\r' && c != '\n' && c != '\t' && c != '\b' && c != 0x1B && !(e->modifiers() & Qt::ControlModifier)))
        continue;
      if (c == '\n') c = '\r';
      PostMessage(target, alt ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(c), lParam);
    }
  }
  return true;
}

}  // namespace pf::ui::detail
