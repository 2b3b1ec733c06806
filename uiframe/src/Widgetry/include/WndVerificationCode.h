// A child window showing a four-digit code made on the spot, and checking what the user typed against it.
// The digits come from the system's cryptographic random source, so a code cannot be predicted from the time.
// UI thread only.
#pragma once

#include <vector>

#include "mfc/cstring.h"
#include "mfc/wnd.h"

class CWndVerificationCode : public CWnd {
 public:
  static constexpr UINT kRefreshLinkId = 1002;

  BOOL GenerateRandomNumber();
  void OnClickedRefreshLink(UINT, CPoint, const wchar_t*);
  BOOL VerifyTrue(CString input);
  BOOL VerifyTrueTrueBody(CString input);
  BOOL ShowRefreshLink(BOOL show);
  static wchar_t ConvertInt2Char(int value, int);
  int _SX_(int v) const { return static_cast<int>(v * m_dScaleX); }
  int _SY_(int v) const { return static_cast<int>(v * m_dScaleY); }

  CString GetCode() const;
  int GetDigitSpacing() const { return m_nSpacing; }
  bool IsReady() const { return m_bReady; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();

  double m_dScaleX = 1.0, m_dScaleY = 1.0;
  RECT m_rcDigits{0, 0, 50, 20};
  std::vector<CString> m_digits;
  std::vector<CString> m_digitFonts;
  int m_nSpacing = 10;
  int m_nResult = 0;
  std::vector<CString> m_fontNames{L"Arial"};
  bool m_bReady = false;
};
