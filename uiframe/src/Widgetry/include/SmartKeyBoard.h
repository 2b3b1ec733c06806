// Instrument-code input: the suggestion list over the code dictionary, the input edit, the dialog that
// holds them, and the page element that places the dialog and reports code changes to its parent element.
// The list is a pop-up owned by the dialog and destroyed with it, so a dialog or element that goes while
// the list is open leaves no list behind. UI thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EditCtrl.h"
#include "ElementContainer.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/DictTypes.h"

// What the element's parent hears (WM_NOTIFY codes) and the dialog tells the element (user messages).
constexpr UINT kSmartCodeChanged = 768;
constexpr UINT kSmartEnter = 1024;
constexpr UINT kSmartStockSelected = 2026;
constexpr UINT kSmartEditChanged = 2027;

class CSuggestListWnd : public CWnd {
 public:
  static constexpr int kRowHeight = 20;
  static constexpr size_t kMaxProposals = 50;

  ~CSuggestListWnd() override;
  BOOL CreateList(CWnd* owner);
  void SetItems(std::vector<DictKeyboardItem> items) { m_items = std::move(items); }
  void SetMatchedMarketType(const std::vector<uint16_t>& markets) { m_markets = markets; }
  const std::vector<uint16_t>& MatchedMarkets() const { return m_markets; }
  // Proposals for the text (code or pinyin prefix, case-insensitive, in the market set); true and the item
  // in `exact` when the text is one instrument's whole code.
  bool Match(const std::wstring& text, DictKeyboardItem* exact);
  const std::vector<DictKeyboardItem>& Proposals() const { return m_proposals; }
  int GetCurSel() const { return m_nSel; }
  void MoveSel(int delta);
  std::function<void(const DictKeyboardItem&)> onPick;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<DictKeyboardItem> m_items;
  std::vector<uint16_t> m_markets{0, 1};
  std::vector<DictKeyboardItem> m_proposals;
  int m_nSel = -1;
};

class CSmartKeyBoardDlg;

class CInputEdit : public CEditCtrl {
 public:
  explicit CInputEdit(CSmartKeyBoardDlg* dlg) : m_pDlg(dlg) {}
  UINT LastKey() const { return m_nLastKey; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CSmartKeyBoardDlg* m_pDlg;
  UINT m_nLastKey = 0;
};

class CSmartKeyBoardDlg : public CWnd {
 public:
  CSmartKeyBoardDlg();
  ~CSmartKeyBoardDlg() override;
  // A child of `parent`; messages for its element go through `toElement` (message, lParam).
  BOOL Create(CWnd* parent, std::function<void(UINT, LPARAM)> toElement);
  CInputEdit& Edit() { return m_edit; }
  CSuggestListWnd& List() { return m_list; }
  // Runs the suggestion match; a complete match fills `matched`.
  bool OnEnEditChanged(const std::wstring& text, tagTradeStockName* matched);
  // Sets the text without reporting it as the user's change.
  void SetEditText(const std::wstring& text);
  void HideList();
  void Pick(const DictKeyboardItem& item);
  void OnEnter();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceList();
  CInputEdit m_edit;
  CSuggestListWnd m_list;
  std::function<void(UINT, LPARAM)> m_toElement;
  bool m_bSilent = false;
};

class CElementSmartKeyBorad : public CElementContainer {
 public:
  CElementSmartKeyBorad();
  ~CElementSmartKeyBorad() override;

  int InitObject(const wchar_t* name, _CONTAINER_INFO* info) override;
  int OnPaint(CPaintDC* dc) override;
  int OnShow(BOOL show) override;
  int OnLButtonDown(POINT pt) override;
  int OnLButtonUp(POINT pt) override;
  int OnSize(UINT type, int cx, int cy) override;
  int OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnSetFocus(BOOL focus) override;

  void SetText(const wchar_t* text);
  bool GetText(tagTradeStockName& record) const;
  bool GetText(CString& out) const;
  bool IsMatchComplete() const { return m_bMatchComplete; }
  void SetMatchedMarketType(int type);
  void SetMatchedMarketType(const std::vector<uint16_t>& markets);
  void SetDrawBorder(bool flag);
  bool SetEditMaxCodeLen(int n);
  bool IsEditFocus() const;
  CInputEdit* GetEditWnd() { return m_pDlg ? &m_pDlg->Edit() : nullptr; }
  CSuggestListWnd* GetListWnd() { return m_pDlg ? &m_pDlg->List() : nullptr; }
  CSmartKeyBoardDlg* GetDialog() { return m_pDlg; }
  int SetEditText(const wchar_t* text);
  int ReloadPalette();
  int CreateControl();
  int InitPosition();
  int OnCodeChanged();
  int OnStockSelected(LPARAM ticket);

 private:
  void Notify(UINT code);
  std::wstring ShownCode(const tagTradeStockName& s) const;

  CSmartKeyBoardDlg* m_pDlg = nullptr;
  COLORREF m_crBk = 0;
  COLORREF m_crFocusBorder = 0;
  COLORREF m_crBorder = 0;
  tagTradeStockName m_matched{};
  bool m_bMatchComplete = false;
  bool m_bDrawBorder = true;
};
