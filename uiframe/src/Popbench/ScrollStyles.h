// DuiLib attribute texts for the scroll bars of the library's pages, by client skin and DPI scale.
// Built fresh on every call (a skin change re-applies them). Quotes are written as &quot;.
#pragma once

#include "mfc/cstring.h"

CString GetVScrollStyleThin(bool& scaled);
CString GetHScrollStyleGray(bool& scaled);
CString GetVScrollStyleGray(bool& scaled);
CString GetHScrollStyle(bool& scaled);
CString GetVScrollStyle(bool& scaled);
