// The base of every control: geometry, state, colours, border, images,
// text, tooltip, user data, events and the paint order
// (bk colour -> bk image -> status image -> text -> border).
#pragma once

#include <functional>
#include <vector>

#include "dui/UIBase.h"

namespace DuiLib {

class CPaintManagerUI;

// A control's own notification delegates, run before the manager's
// notifiers; a delegate returning false stops the delivery.
using FnNotifyDelegate = std::function<bool(TNotifyUI&)>;

// Walks the tree for FindControl: return the control to stop at it, null to go on.
using FINDCONTROLPROC = CControlUI* (*)(CControlUI*, LPVOID);

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();

  // Identity
  virtual CDuiString GetName() const;
  virtual void SetName(LPCTSTR name);
  virtual LPCTSTR GetClass() const;
  // `name` is the interface name ("Control", "Label", "Button", "Container", ...).
  virtual LPVOID GetInterface(LPCTSTR name);
  virtual UINT GetControlFlags() const;

  virtual bool Activate();
  virtual CPaintManagerUI* GetManager() const;
  virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
  virtual CControlUI* GetParent() const;

  // Text
  virtual CDuiString GetText() const;
  virtual void SetText(LPCTSTR text);

  // Colours (0xAARRGGBB; 0 = none)
  DWORD GetBkColor() const;
  void SetBkColor(DWORD color);
  DWORD GetBkColor2() const;
  void SetBkColor2(DWORD color);  // top-to-bottom gradient with the first
  DWORD GetBorderColor() const;
  void SetBorderColor(DWORD color);
  DWORD GetFocusBorderColor() const;
  void SetFocusBorderColor(DWORD color);
  DWORD GetHotBorderColor() const;
  void SetHotBorderColor(DWORD color);
  // Shifts a colour by the manager's hue/saturation/lightness adjustment
  // (identity when none is set).
  DWORD GetAdjustColor(DWORD color) const;

  // Images (image strings, see CRenderEngine::DrawImageString)
  LPCTSTR GetBkImage() const;
  void SetBkImage(LPCTSTR image);
  // With `use` the dpi_*image variants (double-size art) are drawn above 100 %.
  void SetImageUse_DPI(bool use);
  bool IsImageUse_DPI() const;

  // Border: one size for all sides, or per side (l,t,r,b); round corners.
  int GetBorderSize() const;
  void SetBorderSize(int size);
  RECT GetBorderRect() const;
  void SetBorderSize(RECT sides);
  SIZE GetBorderRound() const;
  void SetBorderRound(SIZE round);
  int GetBorderStyle() const;  // PS_SOLID / PS_DASH / PS_DOT
  void SetBorderStyle(int style);

  // Position
  virtual const RECT& GetPos() const;
  // The rectangle relative to the parent's position.
  virtual RECT GetRelativePos() const;
  virtual void SetPos(RECT rc, bool needInvalidate = true);
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual int GetX() const;
  virtual int GetY() const;
  virtual RECT GetPadding() const;
  virtual void SetPadding(RECT padding);
  // Scaled by the manager's DPI when it is set (same for all *_DPI setters).
  void SetPadding_DPI(RECT padding);
  virtual SIZE GetFixedXY() const;  // float controls: offset in the parent
  virtual void SetFixedXY(SIZE xy);
  virtual int GetFixedWidth() const;
  virtual void SetFixedWidth(int cx);
  void SetFixedWidth_DPI(int cx);
  virtual int GetFixedHeight() const;
  virtual void SetFixedHeight(int cy);
  void SetFixedHeight_DPI(int cy);
  virtual int GetMinWidth() const;
  virtual void SetMinWidth(int cx);
  virtual int GetMaxWidth() const;
  virtual void SetMaxWidth(int cx);
  virtual int GetMinHeight() const;
  virtual void SetMinHeight(int cy);
  virtual int GetMaxHeight() const;
  virtual void SetMaxHeight(int cy);
  // The size a layout should give; 0 in a dimension = stretch.
  virtual SIZE EstimateSize(SIZE available);

  // Tooltip
  virtual CDuiString GetToolTip() const;
  virtual void SetToolTip(LPCTSTR text);
  virtual void SetToolTipWidth(int width);
  virtual int GetToolTipWidth() const;

  // Shortcut letter, user data
  virtual TCHAR GetShortcut() const;
  virtual void SetShortcut(TCHAR ch);
  virtual bool IsContextMenuUsed() const;
  virtual void SetContextMenuUsed(bool used);
  virtual const CDuiString& GetUserData();
  virtual void SetUserData(LPCTSTR text);
  virtual UINT_PTR GetTag() const;
  virtual void SetTag(UINT_PTR tag);

  // State
  virtual bool IsVisible() const;
  virtual void SetVisible(bool visible = true);
  // Visibility set by the parent (tab layouts); does not change IsVisible's own flag.
  virtual void SetInternVisible(bool visible = true);
  virtual bool IsEnabled() const;
  virtual void SetEnabled(bool enable = true);
  virtual bool IsMouseEnabled() const;
  virtual void SetMouseEnabled(bool enable = true);
  virtual bool IsKeyboardEnabled() const;
  virtual void SetKeyboardEnabled(bool enable = true);
  virtual bool IsFocused() const;
  virtual void SetFocus();
  virtual bool IsFloat() const;
  virtual void SetFloat(bool isFloat = true);
  // Layouts with `event` raise click/mouseenter/mouseleave.
  bool IsEventEnabled() const;
  void SetEventEnabled(bool enable);

  virtual CControlUI* FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags);

  // Invalidation and layout
  void Invalidate();
  bool IsUpdateNeeded() const;
  void NeedUpdate();        // re-lay this control
  void NeedParentUpdate();  // re-lay the parent (size changed)

  // Life cycle and events
  virtual void Init();
  virtual void DoInit();
  virtual void Event(TEventUI& event);  // delegates first, then DoEvent
  virtual void DoEvent(TEventUI& event);

  // Attributes: `name` compares without case; unknown names are logged once per name.
  virtual void SetAttribute(LPCTSTR name, LPCTSTR value);
  // A list as in skins: name="value" ..., or with &quot; quotes.
  CControlUI* ApplyAttributeList(LPCTSTR list);

  // Paint
  virtual void DoPaint(HDC hDC, const RECT& rcPaint);
  virtual void Paint(HDC hDC, const RECT& rcPaint) { DoPaint(hDC, rcPaint); }
  virtual void PaintBkColor(HDC hDC);
  virtual void PaintBkImage(HDC hDC);
  virtual void PaintStatusImage(HDC hDC);
  virtual void PaintText(HDC hDC);
  virtual void PaintBorder(HDC hDC);
  virtual void DoPostPaint(HDC hDC, const RECT& rcPaint);
  // Draws an image string into the control's rectangle; `modify` overrides
  // parts of it (for example "dest='0,0,10,10'"). False when the image is missing.
  bool DrawImage(HDC hDC, LPCTSTR image, LPCTSTR modify = nullptr);
  // Like DrawImage, preferring the dpi_ variant above 100 % when images use DPI.
  bool DrawDPIImage(HDC hDC, LPCTSTR image, LPCTSTR dpiImage, LPCTSTR modify = nullptr);

  // Per-skin attribute lists (skin1 gray, skin2 white, skin3 black) that
  // ResLoadColor applies; slot 1..3.
  LPCTSTR GetSkinAttributeList(int slot) const;
  void SetSkinAttributeList(int slot, LPCTSTR list);

  // Delegates
  void OnNotify(FnNotifyDelegate fn) { m_onNotify.push_back(std::move(fn)); }
  void OnEvent(std::function<bool(TEventUI&)> fn) { m_onEvent.push_back(std::move(fn)); }
  bool RunNotifyDelegates(TNotifyUI& msg);

  // Timers of this control (ids chosen by the control; they never collide
  // with the window's own timers). Killed when the control leaves the tree.
  bool SetTimer(UINT_PTR id, UINT elapse);
  void KillTimer(UINT_PTR id);
  void KillTimer();

 protected:
  int Scale(int value) const;  // the manager's ScaleValue, or the value

  CPaintManagerUI* m_pManager = nullptr;
  CControlUI* m_pParent = nullptr;
  CDuiString m_sName;
  CDuiString m_sText;
  CDuiString m_sToolTip;
  CDuiString m_sUserData;
  CDuiString m_sBkImage;
  CDuiString m_sDpiBkImage;
  UINT_PTR m_pTag = 0;
  TCHAR m_chShortcut = 0;
  RECT m_rcItem{};
  RECT m_rcPadding{};
  SIZE m_cXY{};
  SIZE m_cxyFixed{};
  SIZE m_cxyMin{};
  SIZE m_cxyMax{9999, 9999};
  RECT m_rcPaint{};
  RECT m_rcBorderSize{};
  SIZE m_cxyBorderRound{};
  int m_nBorderSize = 0;
  int m_nBorderStyle = 0;
  int m_nTooltipWidth = 300;
  DWORD m_dwBackColor = 0;
  DWORD m_dwBackColor2 = 0;
  DWORD m_dwBorderColor = 0;
  DWORD m_dwFocusBorderColor = 0;
  DWORD m_dwHotBorderColor = 0;
  bool m_bUpdateNeeded = true;
  bool m_bMenuUsed = false;
  bool m_bVisible = true;
  bool m_bInternVisible = true;
  bool m_bEnabled = true;
  bool m_bMouseEnabled = true;
  bool m_bKeyboardEnabled = true;
  bool m_bFocused = false;
  bool m_bFloat = false;
  bool m_bSetPos = false;
  bool m_bEvent = false;
  bool m_bImageUseDpi = false;
  bool m_bHot = false;  // between mouseenter and mouseleave
  CDuiString m_sSkinAttrs[3];

 private:
  std::vector<FnNotifyDelegate> m_onNotify;
  std::vector<std::function<bool(TEventUI&)>> m_onEvent;
};

}  // namespace DuiLib
