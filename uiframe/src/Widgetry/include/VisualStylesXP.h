// Theme drawing for the combo boxes and drop windows, reached without linking to a theme library: the library
// is loaded by name at run time and every function is looked up on first use. This system has no theme service,
// so the load fails and every call gives its unthemed answer; callers then draw their classic frames.
// UI thread only.
#pragma once

#include "gfx/gditypes.h"
#include "win/module.h"
#include "win/paint.h"
#include "win/types.h"

using HTHEME = HANDLE;
using HIMAGELIST = HANDLE;

struct MARGINS {
  int cxLeftWidth;
  int cxRightWidth;
  int cyTopHeight;
  int cyBottomHeight;
};
struct INTLIST {
  int iValueCount;
  int iValues[402];
};
enum THEMESIZE { TS_MIN, TS_TRUE, TS_DRAW };
enum PROPERTYORIGIN { PO_STATE, PO_PART, PO_CLASS, PO_GLOBAL, PO_NOTFOUND };

class CVisualStylesXP {
 public:
  CVisualStylesXP();
  ~CVisualStylesXP();
  CVisualStylesXP(const CVisualStylesXP&) = delete;
  CVisualStylesXP& operator=(const CVisualStylesXP&) = delete;

  HRESULT CloseThemeData(HTHEME theme);
  HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
  HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge, UINT flags,
                        RECT* content);
  HRESULT DrawThemeIcon(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST list, int image);
  HRESULT DrawThemeParentBackground(HWND wnd, HDC dc, RECT* rect);
  HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                        DWORD flags2, const RECT* rect);
  HRESULT EnableThemeDialogTexture(HWND wnd, DWORD flags);
  HRESULT EnableTheming(BOOL enable);
  HRESULT GetCurrentThemeName(LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR size, int sizeChars);
  DWORD GetThemeAppProperties();
  HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT* bounds,
                                        RECT* content);
  HRESULT GetThemeBackgroundExtent(HTHEME theme, HDC dc, int part, int state, const RECT* content, RECT* extent);
  HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region);
  HRESULT GetThemeBool(HTHEME theme, int part, int state, int prop, BOOL* value);
  HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color);
  HRESULT GetThemeDocumentationProperty(LPCWSTR themeName, LPCWSTR propName, LPWSTR value, int chars);
  HRESULT GetThemeEnumValue(HTHEME theme, int part, int state, int prop, int* value);
  HRESULT GetThemeFilename(HTHEME theme, int part, int state, int prop, LPWSTR file, int chars);
  HRESULT GetThemeFont(HTHEME theme, HDC dc, int part, int state, int prop, LOGFONTW* font);
  HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int* value);
  HRESULT GetThemeIntList(HTHEME theme, int part, int state, int prop, INTLIST* list);
  HRESULT GetThemeMargins(HTHEME theme, HDC dc, int part, int state, int prop, RECT* rect, MARGINS* margins);
  HRESULT GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int prop, int* value);
  HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, RECT* rect, THEMESIZE kind, SIZE* size);
  HRESULT GetThemePosition(HTHEME theme, int part, int state, int prop, POINT* point);
  HRESULT GetThemePropertyOrigin(HTHEME theme, int part, int state, int prop, PROPERTYORIGIN* origin);
  HRESULT GetThemeRect(HTHEME theme, int part, int state, int prop, RECT* rect);
  HRESULT GetThemeString(HTHEME theme, int part, int state, int prop, LPWSTR buf, int chars);
  BOOL GetThemeSysBool(HTHEME theme, int boolId);
  COLORREF GetThemeSysColor(HTHEME theme, int colorId);
  HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId);
  HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONTW* font);
  HRESULT GetThemeSysInt(HTHEME theme, int intId, int* value);
  int GetThemeSysSize(HTHEME theme, int sizeId);
  HRESULT GetThemeSysString(HTHEME theme, int stringId, LPWSTR buf, int chars);
  HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                             const RECT* bounds, RECT* extent);
  HRESULT GetThemeTextMetrics(HTHEME theme, HDC dc, int part, int state, TEXTMETRICW* metrics);
  HTHEME GetWindowTheme(HWND wnd);
  HRESULT HitTestThemeBackground(HTHEME theme, HDC dc, int part, int state, DWORD options, const RECT* rect,
                                 HRGN region, POINT test, WORD* code);
  BOOL IsAppThemed();
  BOOL IsThemeActive();
  BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state);
  BOOL IsThemeDialogTextureEnabled(HWND wnd);
  BOOL IsThemePartDefined(HTHEME theme, int part, int state);
  HTHEME OpenThemeData(HWND wnd, LPCWSTR classList);
  void SetThemeAppProperties(DWORD flags);
  HRESULT SetWindowTheme(HWND wnd, LPCWSTR appName, LPCWSTR idList);

  // 1 when themed drawing is to be used; decided on the first call for the whole process.
  BOOL UseVisualStyles();

  bool IsLoaded() const { return m_hThemeDll != nullptr; }

 private:
  void* GetProc(const char* name, void* fallback);

  HMODULE m_hThemeDll = nullptr;
};

// The library's one instance, made when the library loads.
CVisualStylesXP& XPStyle();
