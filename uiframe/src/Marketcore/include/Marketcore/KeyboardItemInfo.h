// One keyboard wizard item as the business function registry keeps it. The texts are UTF-16 with their
// terminator inside the field; the parameter holds a copy of the item (without its own parameter).
#pragma once

#include <cstdint>

#include "Unknown.h"
#include "win/comptr.h"

struct KeyboardItemInfo;
using KeyboardItemPackager = CPackager<KeyboardItemInfo>;

struct KeyboardItemInfo {
  char16_t code[17] = {};
  char16_t spell[33] = {};
  char16_t name[33] = {};
  int32_t first = -1;
  int32_t second = -1;
  CComPtr<KeyboardItemPackager> param;
  int32_t third = -1;
  int16_t market = -1;
  uint8_t last = 0;

  KeyboardItemInfo();
  KeyboardItemInfo(const KeyboardItemInfo&);
  KeyboardItemInfo& operator=(const KeyboardItemInfo&);
  ~KeyboardItemInfo();
};
