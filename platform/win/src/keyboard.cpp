#include "win/keyboard.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>

namespace {

struct ScanName {
  uint8_t scan;
  const wchar_t* plain;
  const wchar_t* extended;  // null: the same as plain
};

constexpr ScanName kNames[] = {
    {0x01, L"Esc", nullptr},       {0x02, L"1", nullptr},          {0x03, L"2", nullptr},
    {0x04, L"3", nullptr},         {0x05, L"4", nullptr},          {0x06, L"5", nullptr},
    {0x07, L"6", nullptr},         {0x08, L"7", nullptr},          {0x09, L"8", nullptr},
    {0x0A, L"9", nullptr},         {0x0B, L"0", nullptr},          {0x0C, L"-", nullptr},
    {0x0D, L"=", nullptr},         {0x0E, L"Backspace", nullptr},  {0x0F, L"Tab", nullptr},
    {0x10, L"Q", nullptr},         {0x11, L"W", nullptr},          {0x12, L"E", nullptr},
    {0x13, L"R", nullptr},         {0x14, L"T", nullptr},          {0x15, L"Y", nullptr},
    {0x16, L"U", nullptr},         {0x17, L"I", nullptr},          {0x18, L"O", nullptr},
    {0x19, L"P", nullptr},         {0x1A, L"[", nullptr},          {0x1B, L"]", nullptr},
    {0x1C, L"Enter", L"Num Enter"}, {0x1D, L"Ctrl", L"Right Ctrl"}, {0x1E, L"A", nullptr},
    {0x1F, L"S", nullptr},         {0x20, L"D", nullptr},          {0x21, L"F", nullptr},
    {0x22, L"G", nullptr},         {0x23, L"H", nullptr},          {0x24, L"J", nullptr},
    {0x25, L"K", nullptr},         {0x26, L"L", nullptr},          {0x27, L";", nullptr},
    {0x28, L"'", nullptr},         {0x29, L"`", nullptr},          {0x2A, L"Shift", nullptr},
    {0x2B, L"\\", nullptr},        {0x2C, L"Z", nullptr},          {0x2D, L"X", nullptr},
    {0x2E, L"C", nullptr},         {0x2F, L"V", nullptr},          {0x30, L"B", nullptr},
    {0x31, L"N", nullptr},         {0x32, L"M", nullptr},          {0x33, L",", nullptr},
    {0x34, L".", nullptr},         {0x35, L"/", L"Num /"},         {0x36, L"Right Shift", nullptr},
    {0x37, L"Num *", L"Prnt Scrn"}, {0x38, L"Alt", L"Right Alt"},  {0x39, L"Space", nullptr},
    {0x3A, L"Caps Lock", nullptr}, {0x3B, L"F1", nullptr},         {0x3C, L"F2", nullptr},
    {0x3D, L"F3", nullptr},        {0x3E, L"F4", nullptr},         {0x3F, L"F5", nullptr},
    {0x40, L"F6", nullptr},        {0x41, L"F7", nullptr},         {0x42, L"F8", nullptr},
    {0x43, L"F9", nullptr},        {0x44, L"F10", nullptr},        {0x45, L"Pause", L"Num Lock"},
    {0x46, L"Scroll Lock", nullptr}, {0x47, L"Num 7", L"Home"},    {0x48, L"Num 8", L"Up"},
    {0x49, L"Num 9", L"Page Up"},  {0x4A, L"Num -", nullptr},      {0x4B, L"Num 4", L"Left"},
    {0x4C, L"Num 5", nullptr},     {0x4D, L"Num 6", L"Right"},     {0x4E, L"Num +", nullptr},
    {0x4F, L"Num 1", L"End"},      {0x50, L"Num 2", L"Down"},      {0x51, L"Num 3", L"Page Down"},
    {0x52, L"Num 0", L"Insert"},   {0x53, L"Num Del", L"Delete"},  {0x57, L"F11", nullptr},
    {0x58, L"F12", nullptr},
};

// Virtual key -> scan code of the US layout.
constexpr std::array<uint8_t, 256> BuildScanTable() {
  std::array<uint8_t, 256> t{};
  t[0x08] = 0x0E; t[0x09] = 0x0F; t[0x0D] = 0x1C; t[0x10] = 0x2A; t[0x11] = 0x1D; t[0x12] = 0x38;
  t[0x13] = 0x45; t[0x14] = 0x3A; t[0x1B] = 0x01; t[0x20] = 0x39; t[0x21] = 0x49; t[0x22] = 0x51;
  t[0x23] = 0x4F; t[0x24] = 0x47; t[0x25] = 0x4B; t[0x26] = 0x48; t[0x27] = 0x4D; t[0x28] = 0x50;
  t[0x2D] = 0x52; t[0x2E] = 0x53;
  t[0x30] = 0x0B;
  for (int d = 1; d <= 9; ++d) t[0x30 + d] = static_cast<uint8_t>(0x01 + d);
  constexpr uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                   0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) t[0x41 + i] = letters[i];
  constexpr uint8_t numpad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  for (int i = 0; i < 10; ++i) t[0x60 + i] = numpad[i];
  t[0x6A] = 0x37; t[0x6B] = 0x4E; t[0x6D] = 0x4A; t[0x6E] = 0x53; t[0x6F] = 0x35;
  for (int i = 0; i < 10; ++i) t[0x70 + i] = static_cast<uint8_t>(0x3B + i);
  t[0x7A] = 0x57; t[0x7B] = 0x58; t[0x90] = 0x45; t[0x91] = 0x46;
  t[0xA0] = 0x2A; t[0xA1] = 0x36; t[0xA2] = 0x1D; t[0xA3] = 0x1D; t[0xA4] = 0x38; t[0xA5] = 0x38;
  t[0xBA] = 0x27; t[0xBB] = 0x0D; t[0xBC] = 0x33; t[0xBD] = 0x0C; t[0xBE] = 0x34; t[0xBF] = 0x35;
  t[0xC0] = 0x29; t[0xDB] = 0x1A; t[0xDC] = 0x2B; t[0xDD] = 0x1B; t[0xDE] = 0x28;
  return t;
}
constexpr std::array<uint8_t, 256> kScanOf = BuildScanTable();

}  // namespace

UINT MapVirtualKeyW(UINT code, UINT mapType) {
  if (mapType == MAPVK_VK_TO_VSC) return code < 256 ? kScanOf[code] : 0;
  if (mapType == MAPVK_VSC_TO_VK) {
    for (UINT vk = 1; vk < 256; ++vk)
      if (kScanOf[vk] == code && code != 0) return vk;
  }
  return 0;
}

int GetKeyNameTextW(LONG lParam, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const uint8_t scan = static_cast<uint8_t>((lParam >> 16) & 0xFF);
  const bool extended = (lParam >> 24) & 1;
  buffer[0] = 0;
  for (const ScanName& n : kNames) {
    if (n.scan != scan) continue;
    const wchar_t* name = extended && n.extended ? n.extended : n.plain;
    const int length = std::min<int>(static_cast<int>(std::wcslen(name)), size - 1);
    std::wmemcpy(buffer, name, length);
    buffer[length] = 0;
    return length;
  }
  return 0;
}
