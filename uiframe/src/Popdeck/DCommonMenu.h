// The general skinned pop-up menu (dialog 3). A caller stores its items and selection callback in the
// environment context under a CONTEXT_MENU_ key and hands the menu a parameter naming that key and the
// screen point. Rows are button controls or rows the layout paints itself; one level of sub-menus.
// Losing the focus (a click elsewhere, Escape) hides the menu without calling back. UI thread only.
#pragma once

#include <functional>
#include <vector>

#include "GlobalContext.h"
#include "dui/UIlib.h"

namespace Menu {

class DCommonMenu;

// The frame messages every menu window answers alike: no activation by the mouse, no frame, and the
// active look kept while the owner is active. True when taken, with the answer in *result.
bool FrameMessage(HWND hwnd, UINT msg, WPARAM wParam, LRESULT* result);

// Image kinds of a row: none, tick, sub-menu arrow.
enum { kImageNone = 0, kImageTick = 1, kImageArrow = 2 };

struct CaptionParts {
  CString text;
  CString rightText;
  int image = kImageNone;
};
// Splits a caption at its commas (empty parts skipped): "text", "text,>", "text,√", "text,right".
CaptionParts ParseCaption(const CString& caption);

struct PaintedRow {
  int separator = 0;
  int image = kImageNone;
  CString text;
  CString rightText;
  CString userData;
  int id = 0;   // index among all items, separators included
  int tag = 0;  // the item's id
  uint8_t enabled = 1;
  uint8_t dimmed = 0;
};

class MenuItemBtn : public DuiLib::CButtonUI {
 public:
  LPCTSTR GetClass() const override { return L"MenuItemBtn"; }
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;

  int m_bSelected = 0;  // the row whose sub-menu is open paints hot
  CString m_strRightText;
  int m_nImage = kImageNone;
};

class CCommonMenuLayoutUI : public DuiLib::CVerticalLayoutUI, public DuiLib::IMessageFilterUI {
 public:
  explicit CCommonMenuLayoutUI(DCommonMenu* owner) : m_pOwner(owner) {}
  LPCTSTR GetClass() const override { return L"CommonMenuLayout"; }
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
  // The painted row under a client point; -1 outside every enabled row.
  int HitTest(POINT pt) const;

  std::vector<PaintedRow> m_vecRows;
  int m_nHover = -1;
  int m_nPressed = -1;
  DWORD m_dwText = 0, m_dwHotText = 0, m_dwDimText = 0, m_dwHotBk = 0, m_dwSeparator = 0;

 private:
  DCommonMenu* m_pOwner;
};

class DCommonMenu : public DuiLib::CWindowWnd, public DuiLib::INotifyUI {
 public:
  static constexpr UINT kOpenRow = WM_USER + 1;
  static constexpr UINT kChoosePainted = WM_USER + 2;
  static constexpr int kRowHeight = 30;

  // A top-level menu has no owner; a sub-menu is owned by its parent menu.
  explicit DCommonMenu(DCommonMenu* parent = nullptr);

  BOOL SetParam(IUnknown* param) override;
  void SetItems(const std::vector<QuoteListMenuItem>& items,
                const std::function<void(const CString&, int)>& callback);
  void ShowAt(int x, int y);
  int GetMenuHeight() const;

  // For owners and tests.
  DuiLib::CPaintManagerUI* GetPaintManager() { return &m_pm; }
  CCommonMenuLayoutUI* GetLayout() const { return m_pLayout; }
  const std::vector<MenuItemBtn*>& Buttons() const { return m_vecButtons; }
  DCommonMenu* SubMenu() const { return m_pSubMenu; }
  bool IsSubMenuShown() const { return m_bSubMenuShown; }
  bool IsLight() const { return m_bLight; }
  // Keyboard row: the hovered button or painted row.
  int KeyRow() const { return m_nKeyRow; }

  void OpenRow(int index);
  void ChoosePainted(int id);

 protected:
  LPCTSTR GetWindowClassName() const override { return L"DCommonMenu"; }
  UINT GetClassStyle() const override { return CS_DBLCLKS; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void OnCreate();
  void CloseSubMenu();
  void Hide();
  int ScaledWidth() const { return m_pm.ScaleValue(m_nWidth); }
  int RowsHeightBefore(int index) const;
  bool OnKey(WPARAM vk);
  void Choose(int index);

  DuiLib::CPaintManagerUI m_pm;
  CCommonMenuLayoutUI* m_pLayout = nullptr;
  DCommonMenu* m_pParentMenu = nullptr;
  bool m_bLight = false;
  DCommonMenu* m_pSubMenu = nullptr;
  bool m_bIsSubMenu = false;
  bool m_bBusy = false;
  bool m_bSubMenuShown = false;
  int m_nWidth = 150;
  int m_nSkin = -1;
  int m_nAccent = 0;
  std::vector<QuoteListMenuItem> m_vecItems;
  std::vector<MenuItemBtn*> m_vecButtons;
  std::function<void(const CString&, int)> m_fnCallback;
  int m_nOpenIndex = -1;
  int m_nKeyRow = -1;
};

}  // namespace Menu
