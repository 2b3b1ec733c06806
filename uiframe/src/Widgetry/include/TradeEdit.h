// Edits of the trading inputs over the self-drawn edit window: a character filter for prices, quantities
// and instrument codes that typed and pasted text both pass, the parent's change and Enter messages, and
// a one-pixel frame that follows focus and hover. UI thread only.
#pragma once

#include <string>

#include "EditCtrl.h"

// Parent messages: text changed, Enter pressed (key down), Enter typed (posted, wParam the window).
constexpr UINT kTradeEditChanged = 1124;
constexpr UINT kTradeEditEnterDown = 1125;
constexpr UINT kTradeEditEnterTyped = 1553;

struct TradeEditRules {
  int codeOnly = 0;
  int editType = 2;  // 0 no filter; 2 also limits the integer part
  int codeLen = 6;
  int decimals = 3;
  int integerLen = 0;  // 0: no limit
  int minus = 0;
};

// Whether character c may go into `text` with the selection [selStart, selEnd) (the caret at selStart).
bool TradeEditAdmits(const TradeEditRules& rules, const std::wstring& text, int selStart, int selEnd, wchar_t c);

class CTradeEdit : public CEditCtrl {
 public:
  static constexpr UINT_PTR kChangeTimer = 1;

  void SetCodeOnly(int flag) {
    m_rules.codeOnly = flag;
    m_rules.editType = 1;
  }
  void SetEditType(int type) { m_rules.editType = type; }
  void SetMaxCodeLen(int n) { m_rules.codeLen = n; }
  void SetFloatPrecision(int n) { m_rules.decimals = n; }
  void SetMaxNumLen(int n) { m_rules.integerLen = n; }
  void SetMinus(int flag) { m_rules.minus = flag; }
  const TradeEditRules& Rules() const { return m_rules; }
  int SendMsgToParent(UINT msg);

  // Typed and pasted characters both come through here.
  int InsertChar(UINT ch) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  TradeEditRules m_rules;
};

class CTradeEditWithBorder : public CTradeEdit {
 public:
  COLORREF m_crNormal = RGB(210, 210, 210);
  COLORREF m_crFocused = RGB(135, 135, 135);
  COLORREF m_crHovered = RGB(135, 135, 135);
  bool IsHovered() const { return m_bHovered; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void DrawFrame();
  bool m_bFocused = false;
  bool m_bHovered = false;
  bool m_bTracking = false;
};
