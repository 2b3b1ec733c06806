// Date controls and the hot-key field.
//
// CDateTimeUI shows a date; a click opens a month pop-up and a picked day
// becomes the date ("datetimechange"); Up/Down on the focused control step
// one day. CCalendarUI shows a date with step arrows on both sides and
// posts message 1377 to its post destination: (yyyymmdd, 0) for a day
// picked in its month pop-up, (0, -1/+1) for a step. Days after the latest
// day (SetTodayTime) cannot be picked; CTradeCalendarUI also refuses days
// outside its trading days. CHotKeyUI takes a key with its modifiers while
// focused ("textchanged" on every change).
#pragma once

#include <functional>
#include <set>

#include "dui/UILabel.h"

namespace DuiLib {

constexpr UINT kCalendarPickMessage = 1377;

// yyyymmdd helpers shared by the date controls; false for no calendar day.
bool IsCalendarDay(UINT yyyymmdd);
UINT CalendarAddDays(UINT yyyymmdd, int days);
int CalendarDayOfWeek(UINT yyyymmdd);  // 0 Sunday .. 6 Saturday

// Colours of a month pop-up (see CCalendarUI's setters for the slots).
struct TCalendarColors {
  DWORD background = 0xFFFAFAFA;
  DWORD block[6] = {0xFFC8CDD6, 0xFFDCE3EB, 0xFF3A6BFD, 0xFF333333, 0xFFE6ECF6, 0xFF6A707A};
  DWORD brush[4] = {0, 0xFFE6ECF6, 0xFFDCE3EB, 0xFFF3813E};
  DWORD button[5] = {0xFF333333, 0xFFDCE3EB, 0xFF9AA3B0, 0xFF6A707A, 0xFFFFFFFF};
  DWORD top[4] = {0xFFF4F5F9, 0xFF111111, 0xFFF4F5F9, 0xFFDCE3EB};
  DWORD other[3] = {0xFFB0B4BC, 0xFFD0D3D8, 0xFFF3813E};
  HFONT font = nullptr;
};

class CDateTimeUI : public CLabelUI {
 public:
  CDateTimeUI();
  ~CDateTimeUI() override;
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  SYSTEMTIME& GetTime();
  void SetTime(SYSTEMTIME* time);
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;
  bool IsDropped() const;
  HWND GetDropWindow() const;  // the month pop-up, null when closed

  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 protected:
  void UpdateText();
  void Pick(UINT day);

  SYSTEMTIME m_sysTime{};
  bool m_bReadOnly = false;
  HWND m_hDrop = nullptr;
};

class CHotKeyUI : public CLabelUI {
 public:
  // Modifier flags of the field.
  static constexpr WORD kShift = 0x01, kControl = 0x02, kAlt = 0x04, kExt = 0x08;
  // Combinations for SetRules.
  static constexpr WORD kCombNone = 0x01, kCombShift = 0x02, kCombCtrl = 0x04, kCombAlt = 0x08;

  CHotKeyUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  void GetHotKey(WORD& virtualKey, WORD& modifiers) const;
  DWORD GetHotKey() const;  // MAKEWORD(key, modifiers)
  // With `notify` the field raises "textchanged".
  void SetHotKey(WORD virtualKey, WORD modifiers, bool notify = false);
  // Combinations in `invalid` (kComb*) are replaced by `modifiers` as typed.
  void SetRules(WORD invalid, WORD modifiers);
  // The key's name with its modifiers ("Ctrl + Alt + A"); empty for none.
  static CDuiString KeyText(WORD virtualKey, WORD modifiers);

  void DoEvent(TEventUI& event) override;
  void PaintText(HDC hDC) override;

 protected:
  WORD m_wKey = 0;
  WORD m_wModifiers = 0;
  WORD m_wInvalidComb = 0;
  WORD m_wInvalidModifiers = 0;
};

class CCalendarUI : public CLabelUI {
 public:
  CCalendarUI();
  ~CCalendarUI() override;
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  void SetDate(UINT yyyymmdd);
  UINT GetDate() const;
  void SetPostDest(HWND hwnd);
  HWND GetPostDest() const;
  void SetParentWnd(HWND hwnd);
  // Today and the latest day that can be picked (0: today).
  void SetTodayTime(UINT today, UINT latest = 0);
  UINT GetTodayTime() const;  // the latest day that can be picked

  // Colours: 1-based slots as the callers give them.
  void SetCalendarBackground(DWORD color);
  void SetBlockColor(int slot, DWORD color);   // 1 frame, 2 grid, 3 picked day, 4 day text, 5 hot day, 6 week row text
  void SetBrushColor(int slot, DWORD color);   // 1-3 arrow normal/hot/pushed, 4 today mark
  void SetBtnColor(int slot, DWORD color);     // 1 arrow, 2-4 border normal/hot/pushed, 5 box
  void SetTopColor(int slot, DWORD color);     // 1 title strip, 2 title text, 3 week row, 4 line
  void SetOtherColor(int slot, DWORD color);   // 1 other month, 2 refused day, 3 today text
  void SetFont(HFONT font);
  void SetWhiteSkin(bool white);
  bool IsWhiteSkin() const;
  // The closed control: border, background, text, disabled text, accent.
  void SetDIYColor(DWORD border, DWORD background, DWORD text, DWORD disabledText, DWORD accent);

  // Whether a day may be picked.
  virtual bool IsDayEnabled(UINT yyyymmdd) const;
  bool IsDropped() const;
  HWND GetDropWindow() const;  // the month pop-up, null when closed
  // Opens the month pop-up; false when disabled or open already.
  bool Activate() override;

  void DoEvent(TEventUI& event) override;
  void PaintBkColor(HDC hDC) override;
  void PaintText(HDC hDC) override;
  void PaintBorder(HDC hDC) override;

 protected:
  RECT StepRect(bool next) const;
  void Post(WPARAM wParam, LPARAM lParam);

  UINT m_nDate = 0;
  UINT m_nToday = 0;
  UINT m_nLatest = 0;
  HWND m_hPostDest = nullptr;
  HWND m_hParentWnd = nullptr;
  HWND m_hDrop = nullptr;
  bool m_bWhiteSkin = false;
  int m_iPressedStep = 0;
  TCalendarColors m_colors;
  DWORD m_diy[5] = {0xFFDCE3EB, 0xFFF4F5F9, 0xFF3B424E, 0xFFA8ABB3, 0xFFF3813E};
};

class CTradeCalendarUI : public CCalendarUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetTradeDays(const std::set<UINT>& days);
  const std::set<UINT>& GetTradeDays() const;
  bool IsDayEnabled(UINT yyyymmdd) const override;

 protected:
  std::set<UINT> m_tradeDays;
};

// The month pop-up under `owner` (a control of a kit window): it shows the
// month of `date`, asks `enabled` for each day, and calls `picked` with the
// day clicked (or chosen with the keys and Return); it closes then, or on
// Escape or focus loss, and tells `closed`. Returns the pop-up window.
HWND OpenMonthPopup(CControlUI* owner, UINT date, const TCalendarColors& colors,
                    std::function<bool(UINT)> enabled, std::function<void(UINT)> picked,
                    std::function<void()> closed);

}  // namespace DuiLib
