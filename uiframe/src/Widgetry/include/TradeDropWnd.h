// The pop-up of the combo element: an owner-drawn drop list in a framed window that holds the mouse capture
// while open, hands mouse events to the list, takes the combo's keys, reports a pick to its owner element
// and closes on a pick, Escape, a press outside, focus loss or capture loss. The owner element is held
// counted, so a pick never calls a freed element; the owner destroys the drop window when it is released,
// which closes it. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "ElementContainer.h"
#include "mfc/wnd.h"
#include "win/comptr.h"

class CTradeDropList : public CWnd {
 public:
  static constexpr UINT kId = 4096;
  static constexpr UINT kPicked = 3;  // WM_NOTIFY code to the parent

  CTradeDropList();
  BOOL Create(CWnd* parent, const RECT& rc);
  int AddString(const std::wstring& text);
  void ResetContent();
  int GetCount() const { return static_cast<int>(m_items.size()); }
  void SetItemHeight(int h) { m_nItemHeight = h > 0 ? h : m_nItemHeight; }
  int GetItemHeight() const { return m_nItemHeight; }
  int GetCurSel() const { return m_nSel; }
  void SetCurSel(int index);  // scrolls it into view
  int GetTopIndex() const { return m_nTop; }
  void SetTopIndex(int top);
  int GetBottomIndex() const;
  void SelNextItem();
  void SelPrevItem();
  int SelectedItem();  // tells the parent (code 3); the selected index
  void SetDropListColor(COLORREF text, COLORREF selectedText, COLORREF item, COLORREF selected);
  void SetDropListDistancePos(int indent) {
    if (indent > 0) m_nIndent = indent;
  }
  void SetSelectColorFontChange(int flag) { m_bSelectColor = flag; }
  const std::wstring& Text(int i) const { return m_items[static_cast<size_t>(i)]; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void DrawItem(CDC* dc, int index, const RECT& rc);
  std::vector<std::wstring> m_items;
  int m_nItemHeight = 18;
  int m_nTop = 0;
  int m_nSel = -1;
  int m_nIndent = 0;
  int m_bSelectColor = 0;
  COLORREF m_crText = 0, m_crSelText = 0, m_crItem = 0, m_crSelItem = 0;
};

class CTradeDropWnd : public CWnd {
 public:
  using SelectedCallback = void (*)(CElementContainer* owner, int index);

  ~CTradeDropWnd() override;
  // A pop-up of the desktop, hidden.
  BOOL CreateDrop();
  int AddString(const std::wstring& text) { return m_list.m_hWnd ? m_list.AddString(text) : -1; }
  int SetItemHeight(int, int height) {
    if (!m_list.m_hWnd) return -1;
    m_list.SetItemHeight(static_cast<int16_t>(height));
    return 1;
  }
  void SetDropListColor(COLORREF border);
  void SetDropListFont(CFont* font) {
    if (font) m_pFont = font;
  }
  void SetParentContainer(CElementContainer* owner) { m_owner = owner; }
  void SetDropListSelected(SelectedCallback callback) { m_callback = callback; }
  void SetParentDropRect(const RECT& rc) { m_parentRect = rc; }
  RECT GetParentDropRect() const { return m_parentRect; }
  // The owner's current selection, used when the window is shown.
  void SetOwnerSelection(int index) { m_nOwnerSel = index; }
  int HideMySelf();
  HWND SetCaptureWnd() { return ::SetCapture(m_hWnd); }
  // Called for the element route's wheel: one line per call.
  int OnMouseWheel(int delta);
  CTradeDropList& List() { return m_list; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PosAllDropCtrl();
  bool Forward(UINT message, WPARAM flags, POINT client);  // false: the point is outside
  void Pick();

  CTradeDropList m_list;
  CFont* m_pFont = nullptr;
  CComPtr<CElementContainer> m_owner;
  SelectedCallback m_callback = nullptr;
  RECT m_parentRect{0, 0, 0, 0};
  RECT m_rcList{0, 0, 0, 0};  // the list in client coordinates
  COLORREF m_crBorder = 0;
  int m_nOwnerSel = -1;
  bool m_bClosing = false;
};
