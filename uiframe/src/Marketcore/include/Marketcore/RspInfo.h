// The answer record handed to the callbacks of the trade side and the web services.
#pragma once

#include "mfc/cstring.h"

struct RspInfo {
  CString account;
  int funcNo = 0;
  int resultCode = 0;
  int requestId = 0;
  int extra1 = 0;
  int extra2 = 0;
  CString message;
};
