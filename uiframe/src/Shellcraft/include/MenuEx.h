// The pop-up menu the elements build their context menus with. TrackPopupMenuWithContainerID shows it
// and hands the chosen command to the element with that container id, through one hidden receiver
// window per process and the main view's packaged message. The class also keeps a record per
// owner-drawn entry and offers the drawing steps such entries would use (it measures and draws nothing
// itself). UI thread only; the two class-wide modes and the receiver are shared by every menu.
#pragma once

#include "ModuleProtocol.h"
#include "gfx/afxgdi.h"
#include "mfc/imagelist.h"
#include "mfc/menu.h"
#include "mfc/wnd.h"

#include <vector>

enum OPEN_MODE : int { OPEN_MODE_DEFAULT = 0 };
enum MENUBK_MODE : int { MENUBK_LIGHT = 0, MENUBK_DARK = 1 };

struct tagMENUITEM {
  CString strText;
  UINT uID = 0;  // 0: separator; (UINT)-1: opens a sub-menu
  int nImageIndex = -1;
  int nLeftImagePos = -1;
  int nSpare = -1;
  CImageList* pImageList = nullptr;
  int nSpareFlag = 0;
};

// The hidden window that receives the commands of tracked menus and forwards each to the element that
// asked for the menu.
class FRAME_EXPORT CMsgRecvWnd : public CWnd {
 public:
  void SetTarget(CWnd* owner, DWORD containerId) {
    m_pOwner = owner;
    m_dwContainerID = containerId;
  }
  DWORD GetContainerID() const { return m_dwContainerID; }
  CWnd* GetOwnerWnd() const { return m_pOwner; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pOwner = nullptr;
  DWORD m_dwContainerID = 0;
};

class FRAME_EXPORT CMenuEx : public CMenu {
  DECLARE_DYNAMIC(CMenuEx)

 public:
  explicit CMenuEx(OPEN_MODE open = OPEN_MODE_DEFAULT, MENUBK_MODE back = MENUBK_LIGHT);
  ~CMenuEx() override;
  CMenuEx(const CMenuEx&) = delete;
  CMenuEx& operator=(const CMenuEx&) = delete;

  int AppendMenuEx(UINT flags, UINT_PTR id, const wchar_t* text);
  // 0 when the receiver cannot be made (nothing is shown); 1 otherwise, whatever tracking returns.
  int TrackPopupMenuWithContainerID(UINT flags, int x, int y, CWnd* owner, DWORD containerId,
                                    const RECT* exclude = nullptr);
  int LoadMenuW(UINT resourceId);
  int LoadMenuW(const wchar_t* resourceName);
  void LoadToolBar(UINT toolBarId, UINT unused = 0);
  int GetMenuItem(UINT id, tagMENUITEM* out) const;
  int ModifyMenuEx(UINT position, UINT flags, UINT newId, const wchar_t* text);
  int RemoveMenuEx(UINT position, UINT flags);
  void SetBackColor(COLORREF c);
  void SetHighLightTextColor(COLORREF c);
  void SetLeftColor(COLORREF c);
  void SetTextColor(COLORREF c);
  void SetHightLightRectColor(COLORREF first, COLORREF second);
  void SetBackGroundMode(MENUBK_MODE mode);
  void SetOpenMode(OPEN_MODE mode) { nMenuOpenFlag = mode; }
  void SetImageLeft(UINT bitmapId, UINT unused = 0);
  void DrawBackPic(CDC* dc, RECT rect);
  void DrawItem(LPDRAWITEMSTRUCT dis) override { CMenu::DrawItem(dis); }
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override { CMenu::MeasureItem(mis); }

  COLORREF GetBackColor() const { return m_crBack; }
  COLORREF GetLeftColor() const { return m_crLeft; }
  COLORREF GetTextColor() const { return m_crText; }
  COLORREF GetHighLightTextColor() const { return m_crHighlightText; }
  const std::vector<CMenuEx*>& GetSubMenus() const { return m_subMenus; }
  const std::vector<tagMENUITEM*>& GetEntries() const { return m_entries; }
  CBitmap* GetItemBackBmp() const { return m_pItemBack; }

  static OPEN_MODE nMenuOpenFlag;
  static MENUBK_MODE nMenuBackGroundMode;
  // The process's receiver, or null before the first tracking.
  static CMsgRecvWnd* GetReceiver();

 protected:
  void CalculateLeftImagePos(CMenu* menu);
  void ChangeMenuStyle(CMenu* source, HMENU destination);
  void ChangeWindowRgn() {}
  int CreateMneuPopupWnd(CWnd* owner, DWORD containerId);
  int DeleteMneuPopupWnd() { return 1; }
  int DrawCheck(CDC* dc, int x, int y, COLORREF colour, int narrow);
  int DrawCheckmark(CDC* dc, RECT rect, COLORREF colour, int flag);
  void DrawImageLeft(CDC* dc, RECT& rect, const tagMENUITEM* item);
  void DrawMenuItemImage(CDC* dc, RECT& rect, BOOL selected, BOOL checked, BOOL grayed, BOOL hasImage,
                         const tagMENUITEM* item);
  int GetImageFromToolBar(UINT bitmapId, void* toolBar, COLORREF mask, UINT secondBitmapId);
  void GrayStringW(CDC* dc, const CString& text, RECT rect);
  static COLORREF LightenColor(COLORREF colour, double factor);
  void SetItemBackBmp(const wchar_t* file);
  void TextMenu(CDC* dc, RECT back, RECT text, BOOL drawBack, BOOL grayed, const tagMENUITEM* item);

 private:
  tagMENUITEM* FindRecord(UINT id) const;
  UINT KeyOf(UINT position, UINT flags) const;
  template <class F>
  void ForEachSubMenu(F f) {
    for (CMenuEx* m : m_subMenus) f(m);
  }

  int m_nLeftImageWidth = 0;
  int m_nLeftImageHeight = 0;
  CBitmap m_bmpLeft;
  int m_bLeftLoaded = 0;
  COLORREF m_crHighlightRect2 = 0xF95844;
  COLORREF m_crHighlightRect1 = 0xF95844;
  COLORREF m_crBack = 0xFDFDFD;
  COLORREF m_crHighlightText = 0xFFFFFF;
  COLORREF m_crLeft = 0xFDFDFD;
  CImageList m_imageList;
  COLORREF m_crText;
  int m_nImageWidth = 16;
  int m_nImageHeight = 15;
  std::vector<CMenuEx*> m_subMenus;
  std::vector<tagMENUITEM*> m_entries;
  CBitmap* m_pItemBack = nullptr;  // the bitmap factory's
};
