// The paint manager: layout, painting, input routing, notifications, timers.
#include "dui/UIManager.h"

#include <map>
#include <memory>
#include <vector>

#include "dui/UIButton.h"
#include "dui/UIContainer.h"
#include "dui/UIControl.h"
#include "dui/UIRender.h"
#include "internal.h"
#include "ui/cursor.h"
#include "ui/layered.h"
#include "win/clock.h"
#include "win/input.h"
#include "win/paint.h"
#include "win/timer.h"
#include "win/module.h"
#include "win/windowpos.h"

namespace DuiLib {

using detail::Same;

namespace {

// Containers with a hover colour show the pointer over any of their children.
void RepaintHotBoxes(CControlUI* c) {
  for (; c; c = c->GetParent())
    if (auto* box = dynamic_cast<CContainerUI*>(c); box && box->GetHotBkColor() != 0) box->Invalidate();
}

struct ControlTimer {
  CControlUI* control;
  UINT_PTR localId;
  UINT_PTR winId;
};

struct FontEntry {
  TFontInfo info;
  int baseSize = 0;  // before DPI scaling (ids from kDpiFontOffset up)
};

struct Statics {
  HINSTANCE instance = nullptr;
  HINSTANCE resourceDll = nullptr;
  CDuiString resourcePath;
  CDuiString currentPath;
  ImageResolver resolver;
  // key: ImageKey; null: known to be missing. The bitmaps stay
  // for the process (the drawing layer owns their handles).
  std::map<std::wstring, std::unique_ptr<TImageInfo>> images;
  // Every manager alive, for the pre-translate walk over a message's windows.
  std::vector<CPaintManagerUI*> managers;
};
Statics& S() {
  static Statics s;
  return s;
}

CDuiString Normalise(const CDuiString& path) {
  std::wstring s = path.GetString();
  for (auto& c : s)
    if (c == L'\\') c = L'/';
  return CDuiString(s.c_str());
}

// Trees of managers that died while one of their own messages was still
// on the stack (a handler destroyed the window): detached from the dead
// manager and freed once no kit message is running any more.
int g_kitDepth = 0;
// The message the kit's loop just offered to the pre-filters without anyone taking it.
MSG g_preOffered{};
std::vector<CControlUI*>& Graveyard() {
  static std::vector<CControlUI*> dead;
  return dead;
}
void Bury(CControlUI* c) {
  if (!c) return;
  c->SetManager(nullptr, nullptr, false);
  Graveyard().push_back(c);
}
void EmptyGraveyard() {
  std::vector<CControlUI*> dead;
  dead.swap(Graveyard());
  for (CControlUI* c : dead) delete c;
}

std::wstring ImageKey(LPCTSTR name, bool dpi, DWORD mask) {
  return std::wstring(name) + (dpi ? L"|2|" : L"|1|") + std::to_wstring(mask);
}

UINT FlushMessage() {
  static const UINT id = RegisterWindowMessage(L"DuiLib.Manager.Flush");
  return id;
}

}  // namespace

struct CPaintManagerUI::Impl {
  CPaintManagerUI* self;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  HWND hwnd = nullptr;
  CDuiString name;
  CControlUI* root = nullptr;
  std::vector<CControlUI*> oldRoots;
  HDC paintDC = nullptr;
  bool layoutNeeded = true;
  bool windowInitSent = false;
  bool firstLayout = true;
  bool showUpdateRect = false;
  BYTE opacity = 255;
  bool opacityShown = false;  // the constant alpha reached the shown window
  bool layered = false;
  bool eventClickAlways = false;
  int dpi = 100;
  bool useHsl = false;
  short hue = 180, sat = 100, light = 100;
  int depth = 0;  // nesting of MessageHandler
  bool flushPosted = false;

  SIZE initSize{};
  RECT sizeBox{};
  RECT caption{};
  SIZE roundCorner{};
  SIZE minInfo{};
  SIZE maxInfo{};

  CControlUI* focus = nullptr;
  CControlUI* hover = nullptr;
  CControlUI* click = nullptr;
  CControlUI* rclick = nullptr;
  bool captured = false;
  bool trackingLeave = false;
  POINT lastMouse{-1, -1};

  std::vector<INotifyUI*> notifiers;
  std::vector<IMessageFilterUI*> preFilters;
  std::vector<IMessageFilterUI*> filters;
  std::vector<ITranslateAccelerator*> accelerators;
  std::vector<TNotifyUI> asyncNotifies;
  std::vector<CControlUI*> delayed;
  std::vector<CControlUI*> postPaint;
  std::vector<ControlTimer> timers;
  std::map<CDuiString, std::vector<CControlUI*>> groups;
  std::map<int, FontEntry> fonts;
  std::vector<FontEntry> extraFonts;  // by face/size, for HTML bold/italic runs
  FontEntry defaultFont;
  std::map<CDuiString, CDuiString> defaultAttrs;  // key: lower-case class
  std::map<std::wstring, CDuiString> skinAttrs;  // key: skin|class, plain strings: a pair of
  // CStrings would compare as pointers through their implicit conversion
  std::map<CDuiString, CDuiString> windowAttrs;
  std::map<CDuiString, TImageInfo*> ownImages;

  DWORD defaultDisabledColor = 0xFFA7A6AA;
  DWORD defaultFontColor = 0xFF000000;
  DWORD defaultLinkColor = 0xFF0000FF;
  DWORD defaultLinkHoverColor = 0xFFD3215F;
  DWORD defaultSelectedBkColor = 0xFFBAE4FF;

  HWND tooltip = nullptr;
  CDuiString tooltipText;

  UINT_PTR nextTimerId = kControlTimerBase;

  // Dispatches a control event; false when the manager died meanwhile.
  bool Send(CControlUI* control, int type, POINT pt, WPARAM wp = 0, LPARAM lp = 0, TCHAR key = 0, WORD keyState = 0) {
    if (!control) return true;
    TEventUI e;
    e.Type = type;
    e.pSender = control;
    e.dwTimestamp = GetTickCount();
    e.ptMouse = pt;
    e.chKey = key;
    e.wKeyState = keyState;
    e.wParam = wp;
    e.lParam = lp;
    auto token = alive;
    control->Event(e);
    return *token;
  }

  void RequestFlush() {
    if (flushPosted || !hwnd) return;
    flushPosted = true;
    PostMessage(hwnd, FlushMessage(), 0, 0);
  }

  void Flush() {
    flushPosted = false;
    auto token = alive;
    std::vector<TNotifyUI> queue;
    queue.swap(asyncNotifies);
    for (auto& n : queue) {
      self->SendNotify(n, false);
      if (!*token) return;
    }
    if (depth == 0) {
      std::vector<CControlUI*> dead;
      dead.swap(delayed);
      for (CControlUI* c : dead) delete c;
      for (CControlUI* c : oldRoots) delete c;
      oldRoots.clear();
    }
  }

  HFONT MakeFont(FontEntry& f, int size) {
    LOGFONTW lf{};
    lf.lfHeight = -size;
    lf.lfWeight = f.info.bBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f.info.bItalic;
    lf.lfUnderline = f.info.bUnderline;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, f.info.sFontName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&lf);
    f.info.iSize = size;
    f.info.hFont = font;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetrics(dc, &f.info.tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return font;
  }

  void FreeFont(FontEntry& f) {
    if (f.info.hFont) DeleteObject(f.info.hFont);
    f.info.hFont = nullptr;
  }

  void Layout() {
    if (!root || !hwnd) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    if (detail::IsEmpty(client)) return;
    layoutNeeded = false;
    root->SetPos(client, true);
  }

  void PaintLayered() {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (w <= 0 || h <= 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!mem || !bmp) {
      if (bmp) DeleteObject(bmp);
      if (mem) DeleteDC(mem);
      return;
    }
    HGDIOBJ old = SelectObject(mem, bmp);
    paintDC = mem;
    root->DoPaint(mem, client);
    for (CControlUI* c : std::vector<CControlUI*>(postPaint)) c->DoPostPaint(mem, client);
    paintDC = nullptr;
    const LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
    if (!(ex & WS_EX_LAYERED)) SetWindowLong(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    POINT src{0, 0};
    SIZE size{w, h};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA};
    UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, mem, &src, 0, &blend, ULW_ALPHA);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
  }

  void CollectAll(CControlUI* c, std::vector<CControlUI*>& out) {
    c->FindControl(
        [](CControlUI* x, LPVOID data) -> CControlUI* {
          static_cast<std::vector<CControlUI*>*>(data)->push_back(x);
          return nullptr;
        },
        &out, UIFIND_ALL);
  }

  void HideToolTip() {
    if (tooltip && IsWindow(tooltip)) ShowWindow(tooltip, SW_HIDE);
    tooltipText.Empty();
  }

  void TrackLeave() {
    if (trackingLeave || !hwnd) return;
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, 0};
    trackingLeave = TrackMouseEvent(&tme) != FALSE;
  }
  void TrackHover() {
    if (!hwnd) return;
    TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER, hwnd, 400};
    TrackMouseEvent(&tme);
  }
};

namespace {

LRESULT TooltipProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    CRenderEngine::DrawColor(dc, rc, 0xFFFFFFE1);
    CRenderEngine::DrawRect(dc, rc, 1, 0xFF767676);
    WCHAR text[512] = {};
    GetWindowText(hWnd, text, 511);
    RECT inner{rc.left + 4, rc.top + 2, rc.right - 4, rc.bottom - 2};
    CRenderEngine::DrawText(dc, nullptr, inner, text, 0xFF000000, -1, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    EndPaint(hWnd, &ps);
    return 0;
  }
  return DefWindowProc(hWnd, msg, wParam, lParam);
}

LPCTSTR TooltipClass() {
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = TooltipProc;
    wc.lpszClassName = L"DuiLibToolTip";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return L"DuiLibToolTip";
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() : d(std::make_unique<Impl>()) {
  d->self = this;
  S().managers.push_back(this);
  d->defaultFont.info.sFontName = L"Microsoft YaHei";
  d->defaultFont.baseSize = 12;
}

CPaintManagerUI::~CPaintManagerUI() {
  std::erase(S().managers, this);
  *d->alive = false;
  RemoveAllTimers();
  if (d->tooltip && IsWindow(d->tooltip)) DestroyWindow(d->tooltip);
  d->asyncNotifies.clear();
  CControlUI* root = d->root;
  d->root = nullptr;
  d->focus = d->hover = d->click = d->rclick = nullptr;
  std::vector<CControlUI*> trees{root};
  trees.insert(trees.end(), d->delayed.begin(), d->delayed.end());
  trees.insert(trees.end(), d->oldRoots.begin(), d->oldRoots.end());
  d->delayed.clear();
  d->oldRoots.clear();
  for (CControlUI* c : trees) {
    if (d->depth > 0) Bury(c);  // code of these controls is still running
    else delete c;
  }
  RemoveAllFonts();
  d->FreeFont(d->defaultFont);
  RemoveAllImages();
}

void CPaintManagerUI::Init(HWND hWnd, LPCTSTR name) {
  d->hwnd = hWnd;
  d->name = name ? name : L"";
}
CDuiString CPaintManagerUI::GetName() const { return d->name; }
HWND CPaintManagerUI::GetPaintWindow() const { return d->hwnd; }
HWND CPaintManagerUI::GetTooltipWindow() const { return d->tooltip; }
HDC CPaintManagerUI::GetPaintDC() const { return d->paintDC; }
POINT CPaintManagerUI::GetMousePos() const { return d->lastMouse; }
SIZE CPaintManagerUI::GetClientSize() const {
  RECT rc{};
  if (d->hwnd) GetClientRect(d->hwnd, &rc);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}
SIZE CPaintManagerUI::GetInitSize() { return d->initSize; }
void CPaintManagerUI::SetInitSize(int cx, int cy) {
  d->initSize = SIZE{cx, cy};
  if (!d->root && d->hwnd) SetWindowPos(d->hwnd, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}
RECT& CPaintManagerUI::GetSizeBox() { return d->sizeBox; }
void CPaintManagerUI::SetSizeBox(RECT& rc) { d->sizeBox = rc; }
RECT& CPaintManagerUI::GetCaptionRect() { return d->caption; }
void CPaintManagerUI::SetCaptionRect(RECT& rc) { d->caption = rc; }
SIZE CPaintManagerUI::GetRoundCorner() const { return d->roundCorner; }
void CPaintManagerUI::SetRoundCorner(int cx, int cy) { d->roundCorner = SIZE{cx, cy}; }
SIZE CPaintManagerUI::GetMinInfo() const { return d->minInfo; }
void CPaintManagerUI::SetMinInfo(int cx, int cy) { d->minInfo = SIZE{cx, cy}; }
SIZE CPaintManagerUI::GetMaxInfo() const { return d->maxInfo; }
void CPaintManagerUI::SetMaxInfo(int cx, int cy) { d->maxInfo = SIZE{cx, cy}; }
bool CPaintManagerUI::IsShowUpdateRect() const { return d->showUpdateRect; }
void CPaintManagerUI::SetShowUpdateRect(bool show) { d->showUpdateRect = show; }
BYTE CPaintManagerUI::GetOpacity() const { return d->opacity; }
namespace {
void MakeLayered(HWND hwnd) {
  const LONG ex = ::GetWindowLong(hwnd, GWL_EXSTYLE);
  if (!(ex & WS_EX_LAYERED)) ::SetWindowLong(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
}
}  // namespace
void CPaintManagerUI::SetOpacity(BYTE opacity) {
  d->opacity = opacity;
  d->opacityShown = false;
  // A per-pixel window takes the opacity with its picture; a plain one as the window's constant alpha.
  if (!d->hwnd || !::IsWindow(d->hwnd) || d->layered) return Invalidate();
  MakeLayered(d->hwnd);
  ::SetLayeredWindowAttributes(d->hwnd, 0, opacity, LWA_ALPHA);
}
bool CPaintManagerUI::IsLayered() const { return d->layered; }
void CPaintManagerUI::SetLayered(bool layered) {
  d->layered = layered;
  if (layered && d->hwnd && ::IsWindow(d->hwnd)) MakeLayered(d->hwnd);
  Invalidate();
}

HINSTANCE CPaintManagerUI::GetInstance() { return S().instance; }
CDuiString CPaintManagerUI::GetInstancePath() {
  CDuiString p = S().currentPath;
  if (p.IsEmpty()) {
    WCHAR buf[MAX_PATH] = {};
    GetModuleFileNameW(reinterpret_cast<HMODULE>(S().instance), buf, MAX_PATH);
    std::wstring s(buf);
    const size_t at = s.find_last_of(L"/\\");
    p = CDuiString(at == std::wstring::npos ? L"" : s.substr(0, at + 1).c_str());
  }
  return p;
}
CDuiString CPaintManagerUI::GetCurrentPath() { return S().currentPath; }
HINSTANCE CPaintManagerUI::GetResourceDll() { return S().resourceDll ? S().resourceDll : S().instance; }
const CDuiString& CPaintManagerUI::GetResourcePath() { return S().resourcePath; }
void CPaintManagerUI::SetInstance(HINSTANCE instance) { S().instance = instance; }
void CPaintManagerUI::SetCurrentPath(LPCTSTR path) { S().currentPath = path; }
void CPaintManagerUI::SetResourceDll(HINSTANCE instance) { S().resourceDll = instance; }
void CPaintManagerUI::SetResourcePath(LPCTSTR path) {
  CDuiString p = Normalise(path ? path : L"");
  if (!p.IsEmpty() && p[p.GetLength() - 1] != L'/') p += L"/";
  S().resourcePath = p;
}
void CPaintManagerUI::SetImageResolver(ImageResolver resolver) { S().resolver = std::move(resolver); }

void CPaintManagerUI::MessageLoop() {
  MSG msg{};
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (!TranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}
bool CPaintManagerUI::TranslateMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return false;
  g_preOffered = MSG{};
  // From the message's window out through its parents: each window's manager sees the message before
  // it is dispatched (keys reach a dialog's pre-filters before its focused child editor).
  for (HWND h = msg->hwnd; h && ::IsWindow(h);
       h = (::GetWindowLong(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr) {
    for (CPaintManagerUI* pm : std::vector<CPaintManagerUI*>(S().managers)) {
      if (std::find(S().managers.begin(), S().managers.end(), pm) == S().managers.end()) continue;
      if (pm->GetPaintWindow() != h) continue;
      LRESULT res = 0;
      if (pm->PreMessageHandler(msg->message, msg->wParam, msg->lParam, res)) return true;
    }
  }
  g_preOffered = *msg;  // on its way to the window's own handling, which must not offer it again
  return false;
}

void CPaintManagerUI::SetDPIScale(int percent) {
  if (percent <= 0 || percent == d->dpi) return;
  d->dpi = percent;
  for (auto& [id, f] : d->fonts)
    if (id >= kDpiFontOffset) d->FreeFont(f);
  NeedUpdate();
}
int CPaintManagerUI::GetDPIScale() const { return d->dpi; }
bool CPaintManagerUI::IsUseDPIScale() const { return d->dpi != 100; }
int CPaintManagerUI::ScaleValue(int value) const { return d->dpi == 100 ? value : MulDiv(value, d->dpi, 100); }
RECT CPaintManagerUI::ScaleRect(RECT rc) const {
  return RECT{ScaleValue(rc.left), ScaleValue(rc.top), ScaleValue(rc.right), ScaleValue(rc.bottom)};
}
SIZE CPaintManagerUI::ScaleSize(SIZE sz) const { return SIZE{ScaleValue(sz.cx), ScaleValue(sz.cy)}; }

DWORD CPaintManagerUI::GetDefaultDisabledColor() const { return d->defaultDisabledColor; }
void CPaintManagerUI::SetDefaultDisabledColor(DWORD color) { d->defaultDisabledColor = color; }
DWORD CPaintManagerUI::GetDefaultFontColor() const { return d->defaultFontColor; }
void CPaintManagerUI::SetDefaultFontColor(DWORD color) { d->defaultFontColor = color; }
DWORD CPaintManagerUI::GetDefaultLinkFontColor() const { return d->defaultLinkColor; }
void CPaintManagerUI::SetDefaultLinkFontColor(DWORD color) { d->defaultLinkColor = color; }
DWORD CPaintManagerUI::GetDefaultLinkHoverFontColor() const { return d->defaultLinkHoverColor; }
void CPaintManagerUI::SetDefaultLinkHoverFontColor(DWORD color) { d->defaultLinkHoverColor = color; }
DWORD CPaintManagerUI::GetDefaultSelectedBkColor() const { return d->defaultSelectedBkColor; }
void CPaintManagerUI::SetDefaultSelectedBkColor(DWORD color) { d->defaultSelectedBkColor = color; }

TFontInfo* CPaintManagerUI::GetDefaultFontInfo() {
  if (!d->defaultFont.info.hFont) d->MakeFont(d->defaultFont, d->defaultFont.baseSize);
  return &d->defaultFont.info;
}
void CPaintManagerUI::SetDefaultFont(LPCTSTR fontName, int size, bool bold, bool underline, bool italic) {
  d->FreeFont(d->defaultFont);
  d->defaultFont.info.sFontName = fontName;
  d->defaultFont.baseSize = size;
  d->defaultFont.info.bBold = bold;
  d->defaultFont.info.bUnderline = underline;
  d->defaultFont.info.bItalic = italic;
}

DWORD CPaintManagerUI::GetCustomFontCount() const { return DWORD(d->fonts.size()); }
HFONT CPaintManagerUI::AddFont(int id, LPCTSTR fontName, int size, bool bold, bool underline, bool italic) {
  auto it = d->fonts.find(id);
  if (it != d->fonts.end()) d->FreeFont(it->second);
  FontEntry& f = d->fonts[id];
  f.info.sFontName = fontName;
  f.baseSize = size;
  f.info.bBold = bold;
  f.info.bUnderline = underline;
  f.info.bItalic = italic;
  return GetFont(id);
}
HFONT CPaintManagerUI::GetFont(int id) {
  TFontInfo* fi = GetFontInfo(id);
  return fi ? fi->hFont : GetDefaultFontInfo()->hFont;
}
HFONT CPaintManagerUI::GetFont(LPCTSTR fontName, int size, bool bold, bool underline, bool italic) {
  for (auto& [id, f] : d->fonts)
    if (f.info.hFont && Same(f.info.sFontName, fontName) && f.info.iSize == size && f.info.bBold == bold &&
        f.info.bUnderline == underline && f.info.bItalic == italic)
      return f.info.hFont;
  for (auto& f : d->extraFonts)
    if (Same(f.info.sFontName, fontName) && f.info.iSize == size && f.info.bBold == bold &&
        f.info.bUnderline == underline && f.info.bItalic == italic)
      return f.info.hFont;
  FontEntry f;
  f.info.sFontName = fontName;
  f.info.bBold = bold;
  f.info.bUnderline = underline;
  f.info.bItalic = italic;
  f.baseSize = size;
  d->MakeFont(f, size);
  d->extraFonts.push_back(f);
  return f.info.hFont;
}
int CPaintManagerUI::GetFontIndex(HFONT font) {
  for (auto& [id, f] : d->fonts)
    if (f.info.hFont == font) return id;
  return -1;
}
bool CPaintManagerUI::FindFont(HFONT font) { return GetFontInfo(font) != nullptr; }
bool CPaintManagerUI::RemoveFont(HFONT font) {
  for (auto it = d->fonts.begin(); it != d->fonts.end(); ++it)
    if (it->second.info.hFont == font) {
      d->FreeFont(it->second);
      d->fonts.erase(it);
      return true;
    }
  return false;
}
void CPaintManagerUI::RemoveAllFonts() {
  for (auto& [id, f] : d->fonts) d->FreeFont(f);
  d->fonts.clear();
  for (auto& f : d->extraFonts) d->FreeFont(f);
  d->extraFonts.clear();
}
TFontInfo* CPaintManagerUI::GetFontInfo(int id) {
  auto it = d->fonts.find(id);
  if (it == d->fonts.end()) return id < 0 ? GetDefaultFontInfo() : nullptr;
  FontEntry& f = it->second;
  if (!f.info.hFont) d->MakeFont(f, id >= kDpiFontOffset ? ScaleValue(f.baseSize) : f.baseSize);
  return &f.info;
}
TFontInfo* CPaintManagerUI::GetFontInfo(HFONT font) {
  for (auto& [id, f] : d->fonts)
    if (f.info.hFont == font) return &f.info;
  for (auto& f : d->extraFonts)
    if (f.info.hFont == font) return &f.info;
  if (d->defaultFont.info.hFont == font) return &d->defaultFont.info;
  return nullptr;
}

// Images ---------------------------------------------------------------------

const TImageInfo* CPaintManagerUI::GetImage(LPCTSTR bitmap) { return GetImageEx(bitmap); }

const TImageInfo* CPaintManagerUI::GetImageEx(LPCTSTR bitmap, LPCTSTR type, DWORD mask) {
  if (!bitmap || !*bitmap) return nullptr;
  auto own = d->ownImages.find(bitmap);
  if (own != d->ownImages.end()) return own->second;
  auto it = S().images.find(ImageKey(bitmap, d->dpi > 100, mask));
  if (it != S().images.end()) return it->second.get();
  return AddImage(bitmap, type, mask);
}

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR bitmap, LPCTSTR type, DWORD mask) {
  if (!bitmap || !*bitmap) return nullptr;
  const bool dpi = d->dpi > 100;
  const std::wstring key = ImageKey(bitmap, dpi, mask);
  TImageInfo* info = nullptr;
  if (S().resolver) {
    if (HBITMAP bmp = S().resolver(CDuiString(bitmap), dpi)) {
      BITMAP bm{};
      GetObject(bmp, sizeof(bm), &bm);
      info = new TImageInfo;
      info->hBitmap = bmp;
      info->nX = bm.bmWidth;
      info->nY = bm.bmHeight;
      info->bAlpha = true;
    }
  }
  if (!info) {
    CDuiString path = Normalise(bitmap);
    if (path.GetLength() > 0 && path[0] != L'/') path = S().resourcePath + path;
    info = CRenderEngine::LoadImage(path, type, mask);
  }
  if (!info) {
    CDuiString line;
    line.Format(L"Image \"%ls\" not found (resource path \"%ls\")", bitmap, S().resourcePath.GetString());
    detail::Log(line);
    S().images[key] = nullptr;
    return nullptr;
  }
  S().images[key].reset(info);
  return info;
}

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR bitmap, HBITMAP hBitmap, int width, int height, bool alpha) {
  if (!bitmap || !hBitmap) return nullptr;
  RemoveImage(bitmap);
  auto* info = new TImageInfo;
  info->hBitmap = hBitmap;
  info->nX = width;
  info->nY = height;
  info->bAlpha = alpha;
  d->ownImages[bitmap] = info;
  return info;
}

bool CPaintManagerUI::RemoveImage(LPCTSTR bitmap) {
  auto it = d->ownImages.find(bitmap);
  if (it == d->ownImages.end()) return false;
  CRenderEngine::FreeImage(it->second);
  d->ownImages.erase(it);
  return true;
}
void CPaintManagerUI::RemoveAllImages() {
  for (auto& [n, info] : d->ownImages) CRenderEngine::FreeImage(info);
  d->ownImages.clear();
}
void CPaintManagerUI::ReloadAllImages() {
  for (auto& [k, info] : S().images) CRenderEngine::FreeImage(info.release());
  S().images.clear();
  Invalidate();
}

// Attribute lists --------------------------------------------------------------

namespace {
CDuiString Lower(LPCTSTR s) {
  CDuiString r = s ? s : L"";
  r.MakeLower();
  return r;
}
}  // namespace

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR controlName, LPCTSTR list) {
  d->defaultAttrs[Lower(controlName)] = list;
}
LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR controlName) const {
  auto it = d->defaultAttrs.find(Lower(controlName));
  return it == d->defaultAttrs.end() ? nullptr : it->second.GetString();
}
bool CPaintManagerUI::RemoveDefaultAttributeList(LPCTSTR controlName) {
  return d->defaultAttrs.erase(Lower(controlName)) > 0;
}
const std::map<CDuiString, CDuiString>& CPaintManagerUI::GetDefaultAttribultes() const { return d->defaultAttrs; }
void CPaintManagerUI::RemoveAllDefaultAttributeList() { d->defaultAttrs.clear(); }
void CPaintManagerUI::AddSkinAttributeList(int skin, LPCTSTR controlName, LPCTSTR list) {
  d->skinAttrs[std::to_wstring(skin) + L"|" + Lower(controlName).GetString()] = list;
}
LPCTSTR CPaintManagerUI::GetSkinAttributeList(int skin, LPCTSTR controlName) const {
  auto it = d->skinAttrs.find(std::to_wstring(skin) + L"|" + Lower(controlName).GetString());
  return it == d->skinAttrs.end() ? nullptr : it->second.GetString();
}
void CPaintManagerUI::AddWindowCustomAttribute(LPCTSTR name, LPCTSTR attr) { d->windowAttrs[Lower(name)] = attr; }
LPCTSTR CPaintManagerUI::GetWindowCustomAttribute(LPCTSTR name) const {
  auto it = d->windowAttrs.find(Lower(name));
  return it == d->windowAttrs.end() ? nullptr : it->second.GetString();
}

// Tree -------------------------------------------------------------------------

bool CPaintManagerUI::AttachDialog(CControlUI* control) {
  if (!control) return false;
  SetFocus(nullptr);
  d->hover = d->click = d->rclick = nullptr;
  if (d->root) {
    // The old tree may be running an event now; free it after the message.
    d->oldRoots.push_back(d->root);
    d->RequestFlush();
  }
  d->root = control;
  d->layoutNeeded = true;
  d->firstLayout = true;
  d->windowInitSent = false;
  return InitControls(control);
}

bool CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent) {
  if (!control) return false;
  control->SetManager(this, parent ? parent : control->GetParent(), true);
  return true;
}

void CPaintManagerUI::ReapObjects(CControlUI* control) {
  if (!control) return;
  std::vector<CControlUI*> all;
  // A control being destroyed only reaches its base part; do not walk it.
  all.push_back(control);
  if (control->GetInterface(L"Container")) d->CollectAll(control, all);
  for (CControlUI* c : all) {
    if (c == d->focus) d->focus = nullptr;
    if (c == d->hover) d->hover = nullptr;
    if (c == d->click) d->click = nullptr;
    if (c == d->rclick) d->rclick = nullptr;
    KillTimer(c);
    for (auto& [name, members] : d->groups) std::erase(members, c);
    std::erase(d->postPaint, c);
    std::erase_if(d->asyncNotifies, [c](const TNotifyUI& n) { return n.pSender == c; });
  }
}

CControlUI* CPaintManagerUI::GetRoot() const { return d->root; }

bool CPaintManagerUI::AddOptionGroup(LPCTSTR groupName, CControlUI* control) {
  auto& members = d->groups[groupName];
  if (std::find(members.begin(), members.end(), control) != members.end()) return false;
  members.push_back(control);
  return true;
}
std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(LPCTSTR groupName) {
  auto it = d->groups.find(groupName);
  return it == d->groups.end() ? nullptr : &it->second;
}
void CPaintManagerUI::RemoveOptionGroup(LPCTSTR groupName, CControlUI* control) {
  auto it = d->groups.find(groupName);
  if (it == d->groups.end()) return;
  std::erase(it->second, control);
  if (it->second.empty()) d->groups.erase(it);
}
void CPaintManagerUI::RemoveAllOptionGroups() { d->groups.clear(); }

// Focus ------------------------------------------------------------------------

CControlUI* CPaintManagerUI::GetFocus() const { return d->focus; }

void CPaintManagerUI::SetFocus(CControlUI* control) {
  if (control == d->focus) return;
  if (control && (control->GetManager() != this || !control->IsVisible() || !control->IsEnabled())) return;
  if (d->hwnd && control && ::GetFocus() != d->hwnd) ::SetFocus(d->hwnd);
  auto token = d->alive;
  CControlUI* old = d->focus;
  d->focus = nullptr;
  if (old) {
    if (!d->Send(old, UIEVENT_KILLFOCUS, d->lastMouse, WPARAM(control))) return;
    SendNotify(old, DUI_MSGTYPE_KILLFOCUS);
    if (!*token) return;
  }
  if (control && control->GetManager() == this && control->IsVisible() && control->IsEnabled()) {
    d->focus = control;
    if (!d->Send(control, UIEVENT_SETFOCUS, d->lastMouse)) return;
    if (d->focus == control) SendNotify(control, DUI_MSGTYPE_SETFOCUS);
  }
}

void CPaintManagerUI::SetFocusNeeded(CControlUI* control) {
  if (d->hwnd) ::SetFocus(d->hwnd);
  SetFocus(control);
}

bool CPaintManagerUI::SetNextTabControl(bool forward) {
  if (!d->root) return false;
  std::vector<CControlUI*> all;
  d->root->FindControl(
      [](CControlUI* c, LPVOID data) -> CControlUI* {
        if ((c->GetControlFlags() & UIFLAG_TABSTOP) && c->IsKeyboardEnabled())
          static_cast<std::vector<CControlUI*>*>(data)->push_back(c);
        return nullptr;
      },
      &all, UIFIND_VISIBLE | UIFIND_ENABLED);
  if (all.empty()) return false;
  auto it = std::find(all.begin(), all.end(), d->focus);
  CControlUI* next;
  if (it == all.end()) next = forward ? all.front() : all.back();
  else if (forward) next = (it + 1 == all.end()) ? all.front() : *(it + 1);
  else next = (it == all.begin()) ? all.back() : *(it - 1);
  SetFocus(next);
  return true;
}

void CPaintManagerUI::SetCapture() {
  if (d->hwnd) ::SetCapture(d->hwnd);
  d->captured = true;
}
void CPaintManagerUI::ReleaseCapture() {
  if (d->captured) ::ReleaseCapture();
  d->captured = false;
}
bool CPaintManagerUI::IsCaptured() { return d->captured; }
CControlUI* CPaintManagerUI::GetHover() const { return d->hover; }
void CPaintManagerUI::SetEventClick(bool enable) { d->eventClickAlways = enable; }

// Timers -------------------------------------------------------------------------

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT_PTR timerId, UINT elapse) {
  if (!control || !d->hwnd) return false;
  for (auto& t : d->timers)
    if (t.control == control && t.localId == timerId) return ::SetTimer(d->hwnd, t.winId, elapse, nullptr) != 0;
  // Lowest free id of the private range.
  UINT_PTR id = kControlTimerBase;
  for (bool taken = true; taken;) {
    taken = false;
    for (auto& t : d->timers)
      if (t.winId == id) {
        taken = true;
        ++id;
        break;
      }
  }
  if (!::SetTimer(d->hwnd, id, elapse, nullptr)) return false;
  d->timers.push_back(ControlTimer{control, timerId, id});
  return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT_PTR timerId) {
  for (auto it = d->timers.begin(); it != d->timers.end(); ++it)
    if (it->control == control && it->localId == timerId) {
      if (d->hwnd && IsWindow(d->hwnd)) ::KillTimer(d->hwnd, it->winId);
      d->timers.erase(it);
      return true;
    }
  return false;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
  std::erase_if(d->timers, [&](const ControlTimer& t) {
    if (t.control != control) return false;
    if (d->hwnd && IsWindow(d->hwnd)) ::KillTimer(d->hwnd, t.winId);
    return true;
  });
}

void CPaintManagerUI::RemoveAllTimers() {
  for (auto& t : d->timers)
    if (d->hwnd && IsWindow(d->hwnd)) ::KillTimer(d->hwnd, t.winId);
  d->timers.clear();
}

// Notifications --------------------------------------------------------------------

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
  if (!notifier || std::find(d->notifiers.begin(), d->notifiers.end(), notifier) != d->notifiers.end()) return false;
  d->notifiers.push_back(notifier);
  return true;
}
bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
  auto it = std::find(d->notifiers.begin(), d->notifiers.end(), notifier);
  if (it == d->notifiers.end()) return false;
  *it = nullptr;  // a delivery in progress skips the hole
  std::erase(d->notifiers, nullptr);
  return true;
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
  msg.ptMouse = d->lastMouse;
  msg.dwTimestamp = GetTickCount();
  if (async) {
    d->asyncNotifies.push_back(msg);
    d->RequestFlush();
    return;
  }
  auto token = d->alive;
  if (msg.pSender && !msg.pSender->RunNotifyDelegates(msg)) return;
  if (!*token) return;
  // A copy: notifiers may add or remove notifiers while they run.
  const std::vector<INotifyUI*> notifiers = d->notifiers;
  for (INotifyUI* n : notifiers) {
    if (std::find(d->notifiers.begin(), d->notifiers.end(), n) == d->notifiers.end()) continue;
    n->Notify(msg);
    if (!*token) return;
  }
}

void CPaintManagerUI::SendNotify(CControlUI* control, LPCTSTR message, WPARAM wParam, LPARAM lParam, bool async) {
  TNotifyUI msg;
  msg.pSender = control;
  msg.sType = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendNotify(msg, async);
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter) {
  if (std::find(d->preFilters.begin(), d->preFilters.end(), filter) != d->preFilters.end()) return false;
  d->preFilters.push_back(filter);
  return true;
}
bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter) {
  return std::erase(d->preFilters, filter) > 0;
}
bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
  if (std::find(d->filters.begin(), d->filters.end(), filter) != d->filters.end()) return false;
  d->filters.push_back(filter);
  return true;
}
bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) { return std::erase(d->filters, filter) > 0; }
bool CPaintManagerUI::AddTranslateAccelerator(ITranslateAccelerator* accelerator) {
  d->accelerators.push_back(accelerator);
  return true;
}
bool CPaintManagerUI::RemoveTranslateAccelerator(ITranslateAccelerator* accelerator) {
  return std::erase(d->accelerators, accelerator) > 0;
}
bool CPaintManagerUI::TranslateAccelerator(MSG* msg) {
  for (ITranslateAccelerator* a : d->accelerators)
    if (a->TranslateAccelerator(msg) == S_OK) return true;
  return false;
}

int CPaintManagerUI::GetPostPaintCount() const { return int(d->postPaint.size()); }
bool CPaintManagerUI::AddPostPaint(CControlUI* control) {
  d->postPaint.push_back(control);
  return true;
}
bool CPaintManagerUI::RemovePostPaint(CControlUI* control) { return std::erase(d->postPaint, control) > 0; }

void CPaintManagerUI::AddDelayedCleanup(CControlUI* control) {
  if (!control) return;
  control->SetManager(this, nullptr, false);
  d->delayed.push_back(control);
  d->RequestFlush();
}

// Lookup ------------------------------------------------------------------------------

namespace {
CControlUI* HitProc(CControlUI* c, LPVOID) { return c; }
CControlUI* NameProc(CControlUI* c, LPVOID data) {
  return Same(c->GetName(), static_cast<LPCTSTR>(data)) ? c : nullptr;
}
struct ClassFind {
  LPCTSTR cls;
  int index;
  std::vector<CControlUI*>* all;
};
CControlUI* ClassProc(CControlUI* c, LPVOID data) {
  auto* f = static_cast<ClassFind*>(data);
  if (!Same(c->GetClass(), f->cls)) return nullptr;
  if (f->all) {
    f->all->push_back(c);
    return nullptr;
  }
  return f->index-- == 0 ? c : nullptr;
}
}  // namespace

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
  return d->root ? d->root->FindControl(HitProc, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST) : nullptr;
}
CControlUI* CPaintManagerUI::FindControl(LPCTSTR name) const {
  if (!d->root || !name || !*name) return nullptr;
  return d->root->FindControl(NameProc, const_cast<LPTSTR>(name), UIFIND_ALL);
}
CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* parent, POINT pt) const {
  if (!parent) parent = d->root;
  return parent ? parent->FindControl(HitProc, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST) : nullptr;
}
CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, LPCTSTR name) const {
  if (!parent) parent = d->root;
  return parent && name ? parent->FindControl(NameProc, const_cast<LPTSTR>(name), UIFIND_ALL) : nullptr;
}
CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* parent, LPCTSTR className, int index) {
  if (!parent) parent = d->root;
  ClassFind f{className, index, nullptr};
  return parent ? parent->FindControl(ClassProc, &f, UIFIND_ALL) : nullptr;
}
std::vector<CControlUI*> CPaintManagerUI::FindSubControlsByClass(CControlUI* parent, LPCTSTR className) {
  std::vector<CControlUI*> all;
  if (!parent) parent = d->root;
  ClassFind f{className, 0, &all};
  if (parent) parent->FindControl(ClassProc, &f, UIFIND_ALL);
  return all;
}

// Tooltips -------------------------------------------------------------------------------

void CPaintManagerUI::ShowToolTip(CControlUI* control, LPCTSTR text) {
  CDuiString t = text ? CDuiString(text) : (control ? control->GetToolTip() : CDuiString());
  if (t.IsEmpty() || !d->hwnd) return;
  if (!d->tooltip || !IsWindow(d->tooltip))
    d->tooltip = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TooltipClass(), L"", WS_POPUP, 0, 0, 10, 10, d->hwnd,
                                nullptr, nullptr, nullptr);
  if (!d->tooltip) return;
  d->tooltipText = t;
  SetWindowText(d->tooltip, t);
  HDC dc = CreateCompatibleDC(nullptr);
  const SIZE sz = CRenderEngine::GetTextSize(dc, nullptr, t, -1, DT_SINGLELINE);
  DeleteDC(dc);
  POINT pt = d->lastMouse;
  ClientToScreen(d->hwnd, &pt);
  const int w = std::min<int>(sz.cx + 8, control ? std::max(control->GetToolTipWidth(), 40) : 300);
  SetWindowPos(d->tooltip, HWND_TOPMOST, pt.x, pt.y + 20, w, sz.cy + 4, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(d->tooltip, nullptr, FALSE);
}
void CPaintManagerUI::HideToolTip() { d->HideToolTip(); }
CDuiString CPaintManagerUI::GetToolTipText() const { return d->tooltipText; }

// Layout and painting ---------------------------------------------------------------------

void CPaintManagerUI::NeedUpdate() {
  d->layoutNeeded = true;
  if (d->hwnd) ::InvalidateRect(d->hwnd, nullptr, FALSE);
}
void CPaintManagerUI::Invalidate() {
  if (d->hwnd) ::InvalidateRect(d->hwnd, nullptr, FALSE);
}
void CPaintManagerUI::Invalidate(RECT& rcItem) {
  if (d->hwnd && !detail::IsEmpty(rcItem)) ::InvalidateRect(d->hwnd, &rcItem, FALSE);
}
void CPaintManagerUI::UpdateNow() {
  if (!d->hwnd) return;
  if (d->layoutNeeded) Invalidate();
  ::UpdateWindow(d->hwnd);
}

void CPaintManagerUI::SetHSL(bool use, short hue, short saturation, short lightness) {
  d->useHsl = use;
  d->hue = hue;
  d->sat = saturation;
  d->light = lightness;
  Invalidate();
}
bool CPaintManagerUI::IsUseHSL() const { return d->useHsl; }
void CPaintManagerUI::GetHSL(short* hue, short* saturation, short* lightness) const {
  if (hue) *hue = d->hue;
  if (saturation) *saturation = d->sat;
  if (lightness) *lightness = d->light;
}

bool CPaintManagerUI::PreMessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& res) {
  for (IMessageFilterUI* f : std::vector<IMessageFilterUI*>(d->preFilters)) {
    bool handled = false;
    const LRESULT r = f->MessageHandler(msg, wParam, lParam, handled);
    if (handled) {
      res = r;
      return true;
    }
  }
  return false;
}

bool CPaintManagerUI::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& res) {
  if (!d->hwnd) return false;
  auto token = d->alive;
  Impl* const dd = d.get();
  struct Depth {
    Impl* d;
    std::shared_ptr<bool> token;
    ~Depth() {
      if (--g_kitDepth == 0 && !Graveyard().empty()) EmptyGraveyard();
      if (!*token) return;
      if (--d->depth == 0 && (!d->delayed.empty() || !d->oldRoots.empty())) d->RequestFlush();
    }
  } depthGuard{dd, token};
  ++dd->depth;
  ++g_kitDepth;

  if (msg == FlushMessage()) {
    --dd->depth;
    dd->Flush();
    ++dd->depth;
    res = 0;
    return true;
  }
  // Filters see the message first (the window's own key handling is one). One that is also a pre-filter
  // and was offered this very message by the loop a moment ago has had its say.
  const bool preOffered = g_preOffered.hwnd == dd->hwnd && g_preOffered.message == msg &&
                          g_preOffered.wParam == wParam && g_preOffered.lParam == lParam;
  if (preOffered) g_preOffered = MSG{};
  for (IMessageFilterUI* f : std::vector<IMessageFilterUI*>(dd->filters)) {
    if (std::find(dd->filters.begin(), dd->filters.end(), f) == dd->filters.end()) continue;
    if (preOffered && std::find(dd->preFilters.begin(), dd->preFilters.end(), f) != dd->preFilters.end()) continue;
    bool handled = false;
    const LRESULT r = f->MessageHandler(msg, wParam, lParam, handled);
    if (!*token) return true;
    if (handled) {
      res = r;
      return true;
    }
  }

  // Handlers may destroy the window (and this manager) from inside any event:
  // a dead manager answers "handled" so nobody touches the window object again.
  auto mousePt = [&] { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; };
  switch (msg) {
    case WM_CLOSE:
      if (dd->hover) {
        CControlUI* h = dd->hover;
        dd->hover = nullptr;
        if (!dd->Send(h, UIEVENT_MOUSELEAVE, dd->lastMouse)) return true;
      }
      dd->click = nullptr;
      dd->HideToolTip();
      return false;
    case WM_ERASEBKGND:
      res = 1;
      return true;
    case WM_PAINT: {
      if (dd->layoutNeeded || (dd->root && dd->root->IsUpdateNeeded())) dd->Layout();
      if (dd->root && dd->firstLayout && !dd->layoutNeeded) {
        dd->firstLayout = false;
        if (!dd->windowInitSent) {
          dd->windowInitSent = true;
          SendNotify(dd->root, DUI_MSGTYPE_WINDOWINIT);
          if (!*token) return true;
          if (dd->layoutNeeded) dd->Layout();
        }
      }
      if (!dd->layered && dd->opacity != 255 && !dd->opacityShown) {
        // The window system takes the constant alpha only once the window is shown.
        dd->opacityShown = true;
        MakeLayered(dd->hwnd);
        ::SetLayeredWindowAttributes(dd->hwnd, 0, dd->opacity, LWA_ALPHA);
      }
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(dd->hwnd, &ps);
      if (dd->layered && dd->root) {
        // Per-pixel alpha: the whole picture into a transparent 32-bit bitmap that becomes the window's.
        EndPaint(dd->hwnd, &ps);
        dd->PaintLayered();
        res = 0;
        return true;
      }
      dd->paintDC = dc;
      if (dd->root) {
        dd->root->DoPaint(dc, ps.rcPaint);
        for (CControlUI* c : std::vector<CControlUI*>(dd->postPaint)) c->DoPostPaint(dc, ps.rcPaint);
      }
      dd->paintDC = nullptr;
      EndPaint(dd->hwnd, &ps);
      res = 0;
      return true;
    }
    case WM_SIZE:
      if (dd->root) {
        dd->layoutNeeded = true;
        ::InvalidateRect(dd->hwnd, nullptr, FALSE);
        if (dd->focus && !dd->Send(dd->focus, UIEVENT_WINDOWSIZE, dd->lastMouse)) return true;
        SendNotify(dd->root, DUI_MSGTYPE_WINDOWSIZE, wParam, lParam);
        if (!*token) return true;
      }
      return false;
    case WM_TIMER:
      for (const ControlTimer& t : std::vector<ControlTimer>(dd->timers)) {
        if (t.winId != wParam) continue;
        // Killed by an earlier timer's handler?
        if (std::none_of(dd->timers.begin(), dd->timers.end(),
                         [&](const ControlTimer& x) { return x.winId == t.winId && x.control == t.control; }))
          break;
        if (!dd->Send(t.control, UIEVENT_TIMER, dd->lastMouse, t.localId, lParam)) return true;
        res = 0;
        return true;
      }
      return false;
    case WM_MOUSEHOVER:
      if (dd->hover && !dd->hover->GetToolTip().IsEmpty() && !dd->click) ShowToolTip(dd->hover);
      return true;
    case WM_MOUSEMOVE: {
      const POINT pt = mousePt();
      dd->lastMouse = pt;
      dd->TrackLeave();
      CControlUI* now = FindControl(pt);
      if (now && now->GetManager() != this) now = nullptr;
      if (now != dd->hover) {
        dd->HideToolTip();
        CControlUI* old = dd->hover;
        RepaintHotBoxes(old);
        RepaintHotBoxes(now);
        dd->hover = now;
        if (old && !dd->Send(old, UIEVENT_MOUSELEAVE, pt)) return true;
        // The leave handler may have removed the new one.
        if (dd->hover == now && now && !dd->Send(now, UIEVENT_MOUSEENTER, pt)) return true;
        if (dd->hover && !dd->hover->GetToolTip().IsEmpty()) dd->TrackHover();
      }
      if (dd->click) {
        if (!dd->Send(dd->click, UIEVENT_MOUSEMOVE, pt, wParam, lParam, 0, WORD(wParam))) return true;
      } else if (dd->hover) {
        if (!dd->Send(dd->hover, UIEVENT_MOUSEMOVE, pt, wParam, lParam, 0, WORD(wParam))) return true;
      }
      return false;
    }
    case WM_MOUSELEAVE:
      dd->trackingLeave = false;
      dd->HideToolTip();
      if (dd->hover && !dd->click) {
        CControlUI* old = dd->hover;
        RepaintHotBoxes(old);
        dd->hover = nullptr;
        if (!dd->Send(old, UIEVENT_MOUSELEAVE, dd->lastMouse)) return true;
      }
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const POINT pt = mousePt();
      dd->lastMouse = pt;
      dd->HideToolTip();
      CControlUI* c = FindControl(pt);
      if (!c || c->GetManager() != this) return false;
      dd->click = c;
      SetFocus(c);
      if (!*token) return true;
      SetCapture();
      if (dd->click != c) return true;  // focus handlers removed it
      if (!dd->Send(c, msg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pt, wParam, lParam, 0, WORD(wParam))) return true;
      return false;
    }
    case WM_LBUTTONUP: {
      const POINT pt = mousePt();
      dd->lastMouse = pt;
      CControlUI* c = dd->click;
      dd->click = nullptr;
      ReleaseCapture();
      if (!c) return false;
      if (!dd->Send(c, UIEVENT_BUTTONUP, pt, wParam, lParam, 0, WORD(wParam))) return true;
      return false;
    }
    case WM_RBUTTONDOWN: {
      const POINT pt = mousePt();
      dd->lastMouse = pt;
      CControlUI* c = FindControl(pt);
      if (!c || c->GetManager() != this) return false;
      SetFocus(c);
      if (!*token) return true;
      dd->rclick = c;
      if (!dd->Send(c, UIEVENT_RBUTTONDOWN, pt, wParam, lParam, 0, WORD(wParam))) return true;
      return false;
    }
    case WM_RBUTTONUP: {
      const POINT pt = mousePt();
      CControlUI* c = dd->rclick;
      dd->rclick = nullptr;
      if (c && !dd->Send(c, UIEVENT_RBUTTONUP, pt, wParam, lParam, 0, WORD(wParam))) return true;
      return false;
    }
    case WM_CONTEXTMENU: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (pt.x == -1 && pt.y == -1) pt = dd->lastMouse;
      else ScreenToClient(dd->hwnd, &pt);
      CControlUI* c = FindControl(pt);
      if (!c) return false;
      if (!dd->Send(c, UIEVENT_CONTEXTMENU, pt, WPARAM(c), MAKELPARAM(pt.x, pt.y))) return true;
      return false;
    }
    case WM_MOUSEWHEEL: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(dd->hwnd, &pt);
      dd->lastMouse = pt;
      CControlUI* c = FindControl(pt);
      if (!c) c = dd->focus;
      if (!c) return false;
      // Controls read the direction as a line step; the delta stays in the high word for those that want it.
      const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
      const WPARAM step = MAKEWPARAM(delta < 0 ? SB_LINEDOWN : SB_LINEUP, WORD(delta));
      if (!dd->Send(c, UIEVENT_SCROLLWHEEL, pt, step, lParam, 0, LOWORD(wParam))) return true;
      res = 0;
      return true;
    }
    case WM_SETCURSOR: {
      if (LOWORD(lParam) != HTCLIENT) return false;
      if (dd->click) {
        res = TRUE;
        return true;
      }
      POINT pt{};
      GetCursorPos(&pt);
      ScreenToClient(dd->hwnd, &pt);
      CControlUI* c = FindControl(pt);
      if (!c || !(c->GetControlFlags() & UIFLAG_SETCURSOR)) return false;
      if (!dd->Send(c, UIEVENT_SETCURSOR, pt, wParam, lParam)) return true;
      res = TRUE;
      return true;
    }
    case WM_KEYDOWN:
      if (wParam == VK_TAB && dd->root) {
        SetNextTabControl(GetKeyState(VK_SHIFT) >= 0);
        return true;
      }
      if (!dd->focus) return false;
      if (!dd->Send(dd->focus, UIEVENT_KEYDOWN, dd->lastMouse, wParam, lParam, TCHAR(wParam))) return true;
      return false;
    case WM_KEYUP:
      if (!dd->focus) return false;
      if (!dd->Send(dd->focus, UIEVENT_KEYUP, dd->lastMouse, wParam, lParam, TCHAR(wParam))) return true;
      return false;
    case WM_CHAR:
      if (!dd->focus) return false;
      if (!dd->Send(dd->focus, UIEVENT_CHAR, dd->lastMouse, wParam, lParam, TCHAR(wParam))) return true;
      return false;
    case WM_SYSKEYDOWN:
      if (!dd->focus) return false;
      if (!dd->Send(dd->focus, UIEVENT_SYSKEY, dd->lastMouse, wParam, lParam, TCHAR(wParam))) return true;
      return false;
    case WM_CAPTURECHANGED:
      if (HWND(lParam) != dd->hwnd) dd->captured = false;
      return false;
    case WM_DESTROY:
      RemoveAllTimers();
      dd->HideToolTip();
      return false;
    default:
      return false;
  }
}

}  // namespace DuiLib
