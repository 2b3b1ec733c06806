#include "WndVerificationCode.h"

#include <sys/random.h>

#include "Lumberly/Logger.h"
#include "gfx/gdi.h"
#include "win/message.h"
#include "win/paint.h"

namespace {
// A uniform value below `bound` from the system's cryptographic source; false when none could be had.
bool SecureBelow(unsigned bound, unsigned* out) {
  const unsigned limit = 0xFFFFFFFFu - 0xFFFFFFFFu % bound;  // rejects the biased tail
  for (int tries = 0; tries < 64; ++tries) {
    unsigned v = 0;
    if (::getrandom(&v, sizeof v, 0) != static_cast<ssize_t>(sizeof v)) return false;
    if (v < limit) {
      *out = v % bound;
      return true;
    }
  }
  return false;
}

void LogOnce(const wchar_t* what) {
  static bool logged = false;
  if (logged) return;
  logged = true;
  if (CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(L"VerificationCode"))
    logger->WriteLogLine(what, Lumberly::LOG_LEVEL_WARNING);
}
}  // namespace

wchar_t CWndVerificationCode::ConvertInt2Char(int value, int) {
  return value >= 0 && value <= 9 ? static_cast<wchar_t>(L'0' + value) : static_cast<wchar_t>(value);
}

CString CWndVerificationCode::GetCode() const {
  CString code;
  for (const CString& d : m_digits) code += d;
  return code;
}

BOOL CWndVerificationCode::GenerateRandomNumber() {
  m_bReady = false;
  m_digits.clear();
  m_digitFonts.clear();
  std::vector<CString> digits, fonts;
  for (int i = 0; i < 4; ++i) {
    unsigned d = 0, f = 0;
    if (!SecureBelow(10, &d) || !SecureBelow(static_cast<unsigned>(m_fontNames.size()), &f)) {
      // No code rather than a guessable one.
      LogOnce(L"no random source: no verification code shown");
      if (m_hWnd) InvalidateRect(nullptr, TRUE), UpdateWindow();
      return FALSE;
    }
    digits.emplace_back(CString(ConvertInt2Char(static_cast<int>(d), 0)));
    fonts.push_back(m_fontNames[f]);
  }
  m_digits = std::move(digits);
  m_digitFonts = std::move(fonts);
  if (m_hWnd) {
    InvalidateRect(nullptr, TRUE);
    UpdateWindow();
  }
  m_bReady = true;
  return TRUE;
}

void CWndVerificationCode::OnClickedRefreshLink(UINT, CPoint, const wchar_t*) {
  if (m_bReady) GenerateRandomNumber();
}

BOOL CWndVerificationCode::VerifyTrue(CString input) {
  VerifyTrueTrueBody(input);
  return m_nResult;
}

BOOL CWndVerificationCode::VerifyTrueTrueBody(CString input) {
  m_nResult = GetCode().CompareNoCase(input) == 0 ? 1 : 0;
  return TRUE;
}

BOOL CWndVerificationCode::ShowRefreshLink(BOOL) {
  LogOnce(L"refresh link control not available");
  return TRUE;
}

int CWndVerificationCode::OnCreate() {
  HDC dc = ::GetDC(m_hWnd);
  if (dc) {
    m_dScaleX = ::GetDeviceCaps(dc, LOGPIXELSX) / 96.0;
    m_dScaleY = ::GetDeviceCaps(dc, LOGPIXELSY) / 96.0;
    ::ReleaseDC(m_hWnd, dc);
  }
  // The refresh link needs the hyperlink control, which this library does not have yet.
  LogOnce(L"refresh link control not available");
  m_nSpacing = static_cast<int>(10 * m_dScaleX);
  return 0;
}

void CWndVerificationCode::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (!m_digits.empty()) {
    RECT clip{};
    ::GetClipBox(dc, &clip);
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(dc, &clip, white);
    ::DeleteObject(white);
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::SetBkMode(dc, TRANSPARENT);
    RECT cell = m_rcDigits;
    for (size_t i = 0; i < m_digits.size(); ++i) {
      cell.left += static_cast<int>(2 * m_dScaleX);
      if (i > 0) cell.left += m_nSpacing;
      cell.right = cell.left + m_nSpacing;
      CFont font;
      font.CreatePointFont(120, m_digitFonts[i]);
      HGDIOBJ old = ::SelectObject(dc, font.m_hObject);
      const COLORREF oldColour = ::SetTextColor(dc, RGB(0, 0, 0));
      RECT r = cell;
      ::DrawText(dc, m_digits[i].GetString(), m_digits[i].GetLength(), &r, DT_CENTER);
      ::SetTextColor(dc, oldColour);
      ::SelectObject(dc, old);
    }
  }
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CWndVerificationCode::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_CREATE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      if (r == -1) return -1;
      return OnCreate();
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
