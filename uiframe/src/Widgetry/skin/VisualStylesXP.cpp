#include "VisualStylesXP.h"

#include "win/crt.h"

namespace {
int g_useVisualStyles = -1;  // undecided until the first UseVisualStyles
}  // namespace

CVisualStylesXP::CVisualStylesXP() : m_hThemeDll(::LoadLibraryW(L"UxTheme.dll")) {}

CVisualStylesXP::~CVisualStylesXP() {
  if (m_hThemeDll) ::FreeLibrary(m_hThemeDll);
}

void* CVisualStylesXP::GetProc(const char* name, void* fallback) {
  if (!m_hThemeDll) return fallback;
  FARPROC proc = ::GetProcAddress(m_hThemeDll, name);
  return proc ? reinterpret_cast<void*>(proc) : fallback;
}

// Each wrapper caches the looked-up address (or its unthemed stand-in) for the process on its first call.
#define VS_FORWARD(Ret, Name, Fallback, Params, Args)                                         \
  Ret CVisualStylesXP::Name Params {                                                          \
    using Fn = Ret(*) Params;                                                                 \
    static Fn fn = nullptr;                                                                   \
    if (!fn) {                                                                                \
      Fn stand_in = [](auto...) -> Ret { return Fallback; };                                  \
      fn = reinterpret_cast<Fn>(GetProc(#Name, reinterpret_cast<void*>(stand_in)));           \
    }                                                                                         \
    return fn Args;                                                                           \
  }

VS_FORWARD(HRESULT, CloseThemeData, E_FAIL, (HTHEME theme), (theme))
VS_FORWARD(HRESULT, DrawThemeBackground, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip),
           (theme, dc, part, state, rect, clip))
VS_FORWARD(HRESULT, DrawThemeEdge, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge, UINT flags, RECT* content),
           (theme, dc, part, state, rect, edge, flags, content))
VS_FORWARD(HRESULT, DrawThemeIcon, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST list, int image),
           (theme, dc, part, state, rect, list, image))
VS_FORWARD(HRESULT, DrawThemeParentBackground, E_FAIL, (HWND wnd, HDC dc, RECT* rect), (wnd, dc, rect))
VS_FORWARD(HRESULT, DrawThemeText, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags, DWORD flags2,
            const RECT* rect),
           (theme, dc, part, state, text, count, flags, flags2, rect))
VS_FORWARD(HRESULT, EnableThemeDialogTexture, E_FAIL, (HWND wnd, DWORD flags), (wnd, flags))
VS_FORWARD(HRESULT, EnableTheming, E_FAIL, (BOOL enable), (enable))
VS_FORWARD(HRESULT, GetCurrentThemeName, E_FAIL,
           (LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR size, int sizeChars),
           (file, fileChars, color, colorChars, size, sizeChars))
VS_FORWARD(DWORD, GetThemeAppProperties, 0u, (), ())
VS_FORWARD(HRESULT, GetThemeBackgroundContentRect, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, const RECT* bounds, RECT* content),
           (theme, dc, part, state, bounds, content))
VS_FORWARD(HRESULT, GetThemeBackgroundExtent, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, const RECT* content, RECT* extent),
           (theme, dc, part, state, content, extent))
VS_FORWARD(HRESULT, GetThemeBackgroundRegion, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region),
           (theme, dc, part, state, rect, region))
VS_FORWARD(HRESULT, GetThemeBool, E_FAIL, (HTHEME theme, int part, int state, int prop, BOOL* value),
           (theme, part, state, prop, value))
VS_FORWARD(HRESULT, GetThemeColor, E_FAIL, (HTHEME theme, int part, int state, int prop, COLORREF* color),
           (theme, part, state, prop, color))
VS_FORWARD(HRESULT, GetThemeDocumentationProperty, E_FAIL,
           (LPCWSTR themeName, LPCWSTR propName, LPWSTR value, int chars), (themeName, propName, value, chars))
VS_FORWARD(HRESULT, GetThemeEnumValue, E_FAIL, (HTHEME theme, int part, int state, int prop, int* value),
           (theme, part, state, prop, value))
VS_FORWARD(HRESULT, GetThemeFilename, E_FAIL, (HTHEME theme, int part, int state, int prop, LPWSTR file, int chars),
           (theme, part, state, prop, file, chars))
VS_FORWARD(HRESULT, GetThemeFont, E_FAIL, (HTHEME theme, HDC dc, int part, int state, int prop, LOGFONTW* font),
           (theme, dc, part, state, prop, font))
VS_FORWARD(HRESULT, GetThemeInt, E_FAIL, (HTHEME theme, int part, int state, int prop, int* value),
           (theme, part, state, prop, value))
VS_FORWARD(HRESULT, GetThemeIntList, E_FAIL, (HTHEME theme, int part, int state, int prop, INTLIST* list),
           (theme, part, state, prop, list))
VS_FORWARD(HRESULT, GetThemeMargins, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, int prop, RECT* rect, MARGINS* margins),
           (theme, dc, part, state, prop, rect, margins))
VS_FORWARD(HRESULT, GetThemeMetric, E_FAIL, (HTHEME theme, HDC dc, int part, int state, int prop, int* value),
           (theme, dc, part, state, prop, value))
VS_FORWARD(HRESULT, GetThemePartSize, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, RECT* rect, THEMESIZE kind, SIZE* size),
           (theme, dc, part, state, rect, kind, size))
VS_FORWARD(HRESULT, GetThemePosition, E_FAIL, (HTHEME theme, int part, int state, int prop, POINT* point),
           (theme, part, state, prop, point))
VS_FORWARD(HRESULT, GetThemePropertyOrigin, E_FAIL,
           (HTHEME theme, int part, int state, int prop, PROPERTYORIGIN* origin), (theme, part, state, prop, origin))
VS_FORWARD(HRESULT, GetThemeRect, E_FAIL, (HTHEME theme, int part, int state, int prop, RECT* rect),
           (theme, part, state, prop, rect))
VS_FORWARD(HRESULT, GetThemeString, E_FAIL, (HTHEME theme, int part, int state, int prop, LPWSTR buf, int chars),
           (theme, part, state, prop, buf, chars))
VS_FORWARD(BOOL, GetThemeSysBool, FALSE, (HTHEME theme, int boolId), (theme, boolId))
VS_FORWARD(COLORREF, GetThemeSysColor, static_cast<COLORREF>(0xFFFFFF), (HTHEME theme, int colorId), (theme, colorId))
VS_FORWARD(HBRUSH, GetThemeSysColorBrush, nullptr, (HTHEME theme, int colorId), (theme, colorId))
VS_FORWARD(HRESULT, GetThemeSysFont, E_FAIL, (HTHEME theme, int fontId, LOGFONTW* font), (theme, fontId, font))
VS_FORWARD(HRESULT, GetThemeSysInt, E_FAIL, (HTHEME theme, int intId, int* value), (theme, intId, value))
VS_FORWARD(int, GetThemeSysSize, 0, (HTHEME theme, int sizeId), (theme, sizeId))
VS_FORWARD(HRESULT, GetThemeSysString, E_FAIL, (HTHEME theme, int stringId, LPWSTR buf, int chars),
           (theme, stringId, buf, chars))
VS_FORWARD(HRESULT, GetThemeTextExtent, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags, const RECT* bounds,
            RECT* extent),
           (theme, dc, part, state, text, count, flags, bounds, extent))
VS_FORWARD(HRESULT, GetThemeTextMetrics, E_FAIL, (HTHEME theme, HDC dc, int part, int state, TEXTMETRICW* metrics),
           (theme, dc, part, state, metrics))
VS_FORWARD(HTHEME, GetWindowTheme, nullptr, (HWND wnd), (wnd))
VS_FORWARD(HRESULT, HitTestThemeBackground, E_FAIL,
           (HTHEME theme, HDC dc, int part, int state, DWORD options, const RECT* rect, HRGN region, POINT test,
            WORD* code),
           (theme, dc, part, state, options, rect, region, test, code))
VS_FORWARD(BOOL, IsAppThemed, FALSE, (), ())
VS_FORWARD(BOOL, IsThemeActive, FALSE, (), ())
VS_FORWARD(BOOL, IsThemeBackgroundPartiallyTransparent, FALSE, (HTHEME theme, int part, int state),
           (theme, part, state))
VS_FORWARD(BOOL, IsThemeDialogTextureEnabled, FALSE, (HWND wnd), (wnd))
VS_FORWARD(BOOL, IsThemePartDefined, FALSE, (HTHEME theme, int part, int state), (theme, part, state))
VS_FORWARD(HTHEME, OpenThemeData, nullptr, (HWND wnd, LPCWSTR classList), (wnd, classList))
VS_FORWARD(HRESULT, SetWindowTheme, E_FAIL, (HWND wnd, LPCWSTR appName, LPCWSTR idList), (wnd, appName, idList))

#undef VS_FORWARD

void CVisualStylesXP::SetThemeAppProperties(DWORD flags) {
  using Fn = void (*)(DWORD);
  static Fn fn = nullptr;
  if (!fn) {
    Fn stand_in = [](DWORD) {};
    fn = reinterpret_cast<Fn>(GetProc("SetThemeAppProperties", reinterpret_cast<void*>(stand_in)));
  }
  fn(flags);
}

BOOL CVisualStylesXP::UseVisualStyles() {
  if (g_useVisualStyles >= 0) return g_useVisualStyles;
  wchar_t file[256] = {}, scheme[256] = {};
  int use = 0;
  if (SUCCEEDED(GetCurrentThemeName(file, 255, scheme, 255, nullptr, 0))) {
    const bool known = _wcsicmp(scheme, L"NormalColor") == 0 || _wcsicmp(scheme, L"homestead") == 0 ||
                       _wcsicmp(scheme, L"metallic") == 0;
    use = known && IsAppThemed() && m_hThemeDll ? 1 : 0;
  }
  g_useVisualStyles = use;
  return use;
}

CVisualStylesXP& XPStyle() {
  static CVisualStylesXP styles;
  return styles;
}

namespace {
// Made when the library loads, as the controls expect it ready.
[[maybe_unused]] const CVisualStylesXP& g_loadTimeStyles = XPStyle();
}  // namespace
