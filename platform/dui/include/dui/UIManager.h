// One paint manager per kit window: it owns the control tree, lays it out and
// paints it into the window's backing image, turns window messages into
// control events and notifications, and keeps the window's fonts, images,
// default attribute lists, option groups and control timers.
//
// UI thread only, like the window it serves.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "dui/UIBase.h"
#include "gfx/gditypes.h"

namespace DuiLib {

class CControlUI;
class COptionUI;

class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(TNotifyUI& msg) = 0;
};

// Sees the window's messages before the window does; set `handled` to stop them.
class IMessageFilterUI {
 public:
  virtual ~IMessageFilterUI() = default;
  virtual LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
};

class ITranslateAccelerator {
 public:
  virtual ~ITranslateAccelerator() = default;
  virtual LRESULT TranslateAccelerator(MSG* msg) = 0;
};

struct TFontInfo {
  HFONT hFont = nullptr;
  CDuiString sFontName;
  int iSize = 0;  // pixel height
  bool bBold = false;
  bool bUnderline = false;
  bool bItalic = false;
  TEXTMETRICW tm{};
};

// A loaded image: a 32-bit bitmap with premultiplied alpha.
struct TImageInfo {
  HBITMAP hBitmap = nullptr;
  int nX = 0;
  int nY = 0;
  bool bAlpha = false;
  CDuiString sResType;
  DWORD dwMask = 0;
};

// How image names become pixels. A resolver sees every name first (palette
// keys such as "Caption.Close" reach the frame's palette images this way);
// `dpi` asks for the double-size variant. It returns a new HBITMAP (32-bit,
// premultiplied; the cache owns it) or null to fall back to a file under the
// resource path.
using ImageResolver = std::function<HBITMAP(const CDuiString& name, bool dpi)>;

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();

  void Init(HWND hWnd, LPCTSTR name = nullptr);
  CDuiString GetName() const;
  HWND GetPaintWindow() const;
  HWND GetTooltipWindow() const;
  HDC GetPaintDC() const;  // the DC of the paint in progress, else null
  POINT GetMousePos() const;
  SIZE GetClientSize() const;
  SIZE GetInitSize();
  void SetInitSize(int cx, int cy);
  RECT& GetSizeBox();
  void SetSizeBox(RECT& rc);
  RECT& GetCaptionRect();
  void SetCaptionRect(RECT& rc);
  SIZE GetRoundCorner() const;
  void SetRoundCorner(int cx, int cy);
  SIZE GetMinInfo() const;
  void SetMinInfo(int cx, int cy);
  SIZE GetMaxInfo() const;
  void SetMaxInfo(int cx, int cy);
  bool IsShowUpdateRect() const;
  void SetShowUpdateRect(bool show);
  BYTE GetOpacity() const;
  void SetOpacity(BYTE opacity);
  bool IsLayered() const;
  void SetLayered(bool layered);

  // Process-wide resource locations: layout files and images are read from
  // the resource path ("<instance folder>/resource/" in the host).
  static HINSTANCE GetInstance();
  static CDuiString GetInstancePath();
  static CDuiString GetCurrentPath();
  static HINSTANCE GetResourceDll();
  static const CDuiString& GetResourcePath();
  static void SetInstance(HINSTANCE instance);
  static void SetCurrentPath(LPCTSTR path);
  static void SetResourceDll(HINSTANCE instance);
  static void SetResourcePath(LPCTSTR path);
  static void SetImageResolver(ImageResolver resolver);
  static void MessageLoop();
  static bool TranslateMessage(const MSG* msg);

  // DPI: a percentage (100 = none). Scaling is on when it is not 100.
  void SetDPIScale(int percent);
  int GetDPIScale() const;
  bool IsUseDPIScale() const;
  // MulDiv(value, percent, 100).
  int ScaleValue(int value) const;
  RECT ScaleRect(RECT rc) const;
  SIZE ScaleSize(SIZE sz) const;

  // Default text colours and fonts of the window.
  DWORD GetDefaultDisabledColor() const;
  void SetDefaultDisabledColor(DWORD color);
  DWORD GetDefaultFontColor() const;
  void SetDefaultFontColor(DWORD color);
  DWORD GetDefaultLinkFontColor() const;
  void SetDefaultLinkFontColor(DWORD color);
  DWORD GetDefaultLinkHoverFontColor() const;
  void SetDefaultLinkHoverFontColor(DWORD color);
  DWORD GetDefaultSelectedBkColor() const;
  void SetDefaultSelectedBkColor(DWORD color);
  TFontInfo* GetDefaultFontInfo();
  void SetDefaultFont(LPCTSTR fontName, int size, bool bold, bool underline, bool italic);

  // Fonts by id. The DPI twin of id n is n + kDpiFontOffset, picked by the
  // "dpi_font" attributes; fonts with ids from kDpiFontOffset up get their
  // size scaled by the manager's DPI. An unknown id gives the default font.
  static constexpr int kDpiFontOffset = 2000;
  DWORD GetCustomFontCount() const;
  HFONT AddFont(int id, LPCTSTR fontName, int size, bool bold, bool underline, bool italic);
  HFONT GetFont(int id);
  HFONT GetFont(LPCTSTR fontName, int size, bool bold, bool underline, bool italic);
  int GetFontIndex(HFONT font);
  bool FindFont(HFONT font);
  bool RemoveFont(HFONT font);
  void RemoveAllFonts();
  TFontInfo* GetFontInfo(int id);
  TFontInfo* GetFontInfo(HFONT font);

  // Images by name (cached per manager, shared between managers).
  const TImageInfo* GetImage(LPCTSTR bitmap);
  const TImageInfo* GetImageEx(LPCTSTR bitmap, LPCTSTR type = nullptr, DWORD mask = 0);
  const TImageInfo* AddImage(LPCTSTR bitmap, LPCTSTR type = nullptr, DWORD mask = 0);
  const TImageInfo* AddImage(LPCTSTR bitmap, HBITMAP hBitmap, int width, int height, bool alpha);
  bool RemoveImage(LPCTSTR bitmap);
  void RemoveAllImages();
  void ReloadAllImages();

  // Default attribute lists per control class ("Button", "ScrollBar", ...)
  // and per skin overlay, applied when a control of that class is built.
  void AddDefaultAttributeList(LPCTSTR controlName, LPCTSTR list);
  LPCTSTR GetDefaultAttributeList(LPCTSTR controlName) const;
  bool RemoveDefaultAttributeList(LPCTSTR controlName);
  const std::map<CDuiString, CDuiString>& GetDefaultAttribultes() const;
  void RemoveAllDefaultAttributeList();
  // <Default name="Class" skin="n" value="..."/>: the overlay ResLoadColor applies for skin n.
  void AddSkinAttributeList(int skin, LPCTSTR controlName, LPCTSTR list);
  LPCTSTR GetSkinAttributeList(int skin, LPCTSTR controlName) const;

  // Window-level attributes from <Window> that the manager does not know itself.
  void AddWindowCustomAttribute(LPCTSTR name, LPCTSTR attr);
  LPCTSTR GetWindowCustomAttribute(LPCTSTR name) const;

  // The tree. AttachDialog replaces the root (deleting the old tree later).
  bool AttachDialog(CControlUI* control);
  bool InitControls(CControlUI* control, CControlUI* parent = nullptr);
  void ReapObjects(CControlUI* control);  // the control leaves the tree: timers, focus, hover, name
  CControlUI* GetRoot() const;

  // Option groups ("group" attribute of options).
  bool AddOptionGroup(LPCTSTR groupName, CControlUI* control);
  std::vector<CControlUI*>* GetOptionGroup(LPCTSTR groupName);
  void RemoveOptionGroup(LPCTSTR groupName, CControlUI* control);
  void RemoveAllOptionGroups();

  // Focus, capture, tab order.
  CControlUI* GetFocus() const;
  void SetFocus(CControlUI* control);
  void SetFocusNeeded(CControlUI* control);
  bool SetNextTabControl(bool forward = true);
  void SetCapture();
  void ReleaseCapture();
  bool IsCaptured();
  CControlUI* GetHover() const;
  // A click on a control that takes no focus still raises "click" when set.
  void SetEventClick(bool enable);

  // Control timers: (control, id) maps to a window timer from a private
  // range (kControlTimerBase upward), arriving as UIEVENT_TIMER.
  static constexpr UINT_PTR kControlTimerBase = 0xF000;
  bool SetTimer(CControlUI* control, UINT_PTR timerId, UINT elapse);
  bool KillTimer(CControlUI* control, UINT_PTR timerId);
  void KillTimer(CControlUI* control);
  void RemoveAllTimers();

  // Notifications. Synchronous: the sender's delegates, then the notifiers
  // in the order they were added. Asynchronous: queued and delivered after
  // the message being handled.
  bool AddNotifier(INotifyUI* notifier);
  bool RemoveNotifier(INotifyUI* notifier);
  void SendNotify(TNotifyUI& msg, bool async = false);
  void SendNotify(CControlUI* control, LPCTSTR message, WPARAM wParam = 0, LPARAM lParam = 0, bool async = false);

  bool AddPreMessageFilter(IMessageFilterUI* filter);
  bool RemovePreMessageFilter(IMessageFilterUI* filter);
  bool AddMessageFilter(IMessageFilterUI* filter);
  bool RemoveMessageFilter(IMessageFilterUI* filter);
  bool AddTranslateAccelerator(ITranslateAccelerator* accelerator);
  bool RemoveTranslateAccelerator(ITranslateAccelerator* accelerator);
  bool TranslateAccelerator(MSG* msg);

  // Post-paint controls draw after the tree (drag frames).
  int GetPostPaintCount() const;
  bool AddPostPaint(CControlUI* control);
  bool RemovePostPaint(CControlUI* control);

  // A control removed while it handles its own event is deleted after the
  // message; DelayedCleanup deletes such a subtree then.
  void AddDelayedCleanup(CControlUI* control);

  // Lookup. Names compare without case.
  CControlUI* FindControl(POINT pt) const;
  CControlUI* FindControl(LPCTSTR name) const;
  CControlUI* FindSubControlByPoint(CControlUI* parent, POINT pt) const;
  CControlUI* FindSubControlByName(CControlUI* parent, LPCTSTR name) const;
  CControlUI* FindSubControlByClass(CControlUI* parent, LPCTSTR className, int index = 0);
  std::vector<CControlUI*> FindSubControlsByClass(CControlUI* parent, LPCTSTR className);

  // Tooltip: shown after hovering 400 ms over a control with a tooltip, or at once here.
  void ShowToolTip(CControlUI* control, LPCTSTR text = nullptr);
  void HideToolTip();
  CDuiString GetToolTipText() const;  // the text shown now, empty when hidden

  // Layout is re-done before the next paint.
  void NeedUpdate();
  void Invalidate();
  void Invalidate(RECT& rcItem);
  // Lays out (when needed) and paints now, as the next WM_PAINT would.
  void UpdateNow();

  // The window's message after its own handlers: the message filters, then
  // the manager's own work. True when handled, with the result in `res`.
  bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& res);
  bool PreMessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& res);

  // Hue/saturation/lightness shift applied to colours (GetAdjustColor).
  void SetHSL(bool use, short hue, short saturation, short lightness);
  bool IsUseHSL() const;
  void GetHSL(short* hue, short* saturation, short* lightness) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> d;
};

}  // namespace DuiLib
