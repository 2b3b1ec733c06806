// Helpers shared by the kit's sources.
#pragma once

#include <algorithm>

#include "dui/UIBase.h"

namespace DuiLib::detail {

// One log line under "DuiLib" (warning level).
void Log(const CDuiString& line);
// Logs an unknown attribute once per (class, name).
void LogUnknownAttribute(LPCTSTR className, LPCTSTR name);

inline bool Same(LPCTSTR a, LPCTSTR b);
inline bool IsEmpty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }
inline bool Intersect(RECT* out, const RECT& a, const RECT& b) {
  out->left = std::max(a.left, b.left);
  out->top = std::max(a.top, b.top);
  out->right = std::min(a.right, b.right);
  out->bottom = std::min(a.bottom, b.bottom);
  return !IsEmpty(*out);
}
inline bool Contains(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace DuiLib::detail

#include "win/crt.h"

namespace DuiLib::detail {
inline bool Same(LPCTSTR a, LPCTSTR b) { return _wcsicmp(a ? a : L"", b ? b : L"") == 0; }
}  // namespace DuiLib::detail
