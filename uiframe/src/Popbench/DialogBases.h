// The library's two dialog bases over the skinned dialog: CDialogBase (module state around DoModal, the
// hook row shared with the control library's base, message 1281 routed to a hook) and CTVXDialogEx (a
// self-drawn dialog with clickable hot regions). UI thread only.
#pragma once

#include "Marketcore/SkinnedMfcDialogs.h"
#include "gfx/afxgdi.h"
#include <vector>

inline constexpr UINT WM_DIALOG_USER_DATA = 1281;
// The shared blank template of the one-argument constructor.
inline constexpr UINT kBlankDialogTemplate = 20090;

class CDialogBase : public CTVXNewDialog {
  DECLARE_DYNAMIC(CDialogBase)

 public:
  CDialogBase(UINT templateId, CWnd* parent);
  explicit CDialogBase(CWnd* parent);
  ~CDialogBase() override;

  INT_PTR DoModal() override;
  int SetParam(IUnknown*) override { return 1; }

  virtual void VListCtrlGetItemText(HWND, int, int, CString&) {}
  virtual void VListCtrlSortFunc(HWND, int, int) {}
  virtual int ResetDlgStatus(CString) { return 1; }
  virtual LRESULT OnTradeHttpRecvDataEvent(WPARAM, LPARAM) { return 1; }
  virtual LRESULT OnTradeRecvDataEvent(WPARAM, LPARAM) { return 1; }
  virtual LRESULT OnRecvUserData(WPARAM, LPARAM) { return 1; }

  // The template the dialog was made on (tests and the created mode).
  UINT TemplateId() const { return m_nTemplateId; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  UINT m_nTemplateId;
};

// Asks for one WM_MOUSELEAVE to `hwnd` (hover time 10 ms), as the self-drawn dialogs track the pointer.
void RequestLeaveTracking(HWND hwnd);

struct HotItem {
  enum : int { kHovered = 8, kPressed = 16 };
  CString strName;
  RECT rcItem{};
  int nState = 0;
};

class CTVXDialogEx : public CTVXNewDialog {
  DECLARE_DYNAMIC(CTVXDialogEx)

 public:
  CTVXDialogEx(UINT templateId, CWnd* parent);
  ~CTVXDialogEx() override;

  INT_PTR DoModal() override;
  void AddItem(const HotItem& item) { m_items.push_back(item); }
  std::vector<HotItem>& Items() { return m_items; }
  // Escape goes to OnEscape and is consumed, so it never ends such a dialog by itself.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  virtual void OnInitItems() {}
  virtual void OnEscape() {}
  virtual void DrawBackground(CDC*, CRect*) {}
  virtual void DrawItem(CDC*, HotItem&) {}
  virtual void OnItemClick(HotItem*) {}

  BOOL OnInitDialog() override;

  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bTracking = false;
  std::vector<HotItem> m_items;
};
