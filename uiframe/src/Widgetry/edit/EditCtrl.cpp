// The edit box's text model: setting and reading the text, the input rules, deleting, the bounded
// selection, undo and the clipboard.
#include "EditCtrl.h"

#include <algorithm>
#include <cwctype>

#include "Marketcore/ColorConfig.h"
#include "ui/clipboard.h"
#include "win/codepage.h"
#include "win/globalmem.h"
#include "win/message.h"

namespace {

constexpr UINT kCodePage936 = 936;

void MakeFont(CFont& font, int height, const wchar_t* face) {
  font.DeleteObject();
  font.CreateFont(height, 0, 0, 0, 0, 0, 0, 0, 134, 0, 0, 5, 0, face);
}

}  // namespace

CEditCtrl::CEditCtrl(const int& dpiPercent) {
  const wchar_t* face = ColorConfig::GetInstance()->GetClientSkinFont() == 1 ? L"微软雅黑" : L"宋体";
  MakeFont(m_fontNormal, -::MulDiv(14, dpiPercent, 100), face);
  MakeFont(m_fontPassword, -10, L"Arial");
  m_pFont = &m_fontNormal;
}

CEditCtrl::~CEditCtrl() {
  Wipe(m_text);
  Wipe(m_undo);
  if (m_hWnd) DestroyWindow();
}

void CEditCtrl::Wipe(std::wstring& s) {
  volatile wchar_t* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

void CEditCtrl::SetPwdFlag(int flag) {
  m_bPassword = flag;
  m_pFont = flag ? &m_fontPassword : &m_fontNormal;
  if (flag) Wipe(m_undo);
}

void CEditCtrl::SetPasswordTextFont(int size, CString face) { MakeFont(m_fontPassword, -size, face.GetString()); }
void CEditCtrl::SetNormalTextFont(int size, CString face) { MakeFont(m_fontNormal, -size, face.GetString()); }

std::wstring CEditCtrl::GetShowText() const {
  if (!m_bPassword) return m_text;
  std::wstring shown;
  shown.reserve(m_text.size() * m_passwordChar.size());
  for (size_t i = 0; i < m_text.size(); ++i) shown += m_passwordChar;
  return shown;
}

void CEditCtrl::SetText(const CString& text) {
  if (m_bPassword) Wipe(m_text);
  m_text = text.GetString();
  m_nCaret = static_cast<int>(m_text.size());
  Collapse();
  TextChange();
  Repaint();
}

void CEditCtrl::SetText(const std::string& gbk) {
  std::wstring wide;
  if (!gbk.empty()) {
    const int n = ::MultiByteToWideChar(kCodePage936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    wide.resize(std::max(0, n));
    if (n > 0) ::MultiByteToWideChar(kCodePage936, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), n);
  }
  SetText(CString(wide.c_str()));
  Wipe(wide);
}

void CEditCtrl::GetText(std::string& gbk) const {
  gbk.clear();
  if (m_text.empty()) return;
  const int n = ::WideCharToMultiByte(kCodePage936, 0, m_text.data(), static_cast<int>(m_text.size()), nullptr, 0,
                                      nullptr, nullptr);
  if (n <= 0) return;
  gbk.resize(n);
  ::WideCharToMultiByte(kCodePage936, 0, m_text.data(), static_cast<int>(m_text.size()), gbk.data(), n, nullptr,
                        nullptr);
}

int CEditCtrl::SetSelectedStart(int value) {
  const int len = static_cast<int>(m_text.size());
  m_nSelStart = std::clamp(m_nSelStart, 0, len);
  if (value < 0 || value > m_nRecordedLen) return E_FAIL;
  m_nSelStart = value;
  return 0;
}

int CEditCtrl::SetSelectedEnd(int value) {
  const int len = static_cast<int>(m_text.size());
  m_nSelEnd = std::clamp(m_nSelEnd, 0, len);
  if (value < 0 || value > m_nRecordedLen) return E_FAIL;
  m_nSelEnd = value;
  return 0;
}

void CEditCtrl::GetTextInfo() {
  const int len = static_cast<int>(m_text.size());
  m_nRecordedLen = len;
  m_nSelStart = std::clamp(m_nSelStart, 0, len);
  m_nSelEnd = std::clamp(m_nSelEnd, 0, len);
}

int CEditCtrl::SetSel(int start, int end) {
  if (SetSelectedStart(start) != 0) return 0;
  if (SetSelectedEnd(end) != 0) return 0;
  Repaint();
  return 1;
}

int CEditCtrl::SelectAllText() {
  SetSelectedStart(0);
  SetSelectedEnd(static_cast<int>(m_text.size()));
  Repaint();
  return 1;
}

void CEditCtrl::Erase(int from, int to) {
  const int len = static_cast<int>(m_text.size());
  from = std::clamp(from, 0, len);
  to = std::clamp(to, from, len);
  if (m_bPassword) {
    // Shift the tail down over the removed part and zero what is left behind.
    std::copy(m_text.begin() + to, m_text.end(), m_text.begin() + from);
    for (int i = len - (to - from); i < len; ++i) m_text[i] = 0;
    m_text.resize(len - (to - from));
  } else {
    m_text.erase(from, to - from);
  }
}

int CEditCtrl::InsertChar(UINT ch) {
  const wchar_t c = static_cast<wchar_t>(ch);
  if (m_inputType == kDigits && !std::iswdigit(c)) return 0;
  if (m_inputType == kDecimal && !std::iswdigit(c) && c != L'.') return 0;
  if (m_inputType == kDecimal && m_nFloatPrecision > 0 && std::iswdigit(c) && m_nSelStart == m_nSelEnd) {
    const size_t p = m_text.find(L'.');
    if (p != std::wstring::npos && static_cast<int>(m_text.size() - p - 1) >= m_nFloatPrecision &&
        m_nCaret > static_cast<int>(p))
      return 0;
  }
  if (m_nSelStart != m_nSelEnd) DeleteSelect();
  const int len = static_cast<int>(m_text.size());
  // A character the length limit stops is refused, not reported as typed.
  if (len >= m_nMaxLen || m_nCaret < 0 || m_nCaret > len) return 0;
  if (m_bPassword && m_text.size() == m_text.capacity()) {
    // Grow by hand so that the old buffer is wiped rather than freed with the password in it.
    std::wstring grown;
    grown.reserve(std::max<size_t>(16, m_text.capacity() * 2));
    grown = m_text;
    Wipe(m_text);
    m_text.swap(grown);
  }
  m_text.insert(m_text.begin() + m_nCaret, c);
  ++m_nCaret;
  TextChange();
  Collapse();
  Repaint();
  return 1;
}

int CEditCtrl::Backspace() {
  if (m_nSelStart == m_nSelEnd) {
    if (m_nCaret > 0 && m_nCaret <= static_cast<int>(m_text.size())) {
      Erase(m_nCaret - 1, m_nCaret);
      --m_nCaret;
      TextChange();
    }
  } else {
    EraseSelection();
    TextChange();
  }
  Collapse();
  return 1;
}

void CEditCtrl::EraseSelection() {
  const int from = std::min(m_nSelStart, m_nSelEnd), to = std::max(m_nSelStart, m_nSelEnd);
  Erase(from, to);
  m_nCaret = from;
}

int CEditCtrl::DeleteSelect() {
  if (m_nSelStart == m_nSelEnd) {
    if (m_nSelStart < static_cast<int>(m_text.size())) Erase(m_nSelStart, m_nSelStart + 1);
    m_nCaret = std::min(m_nSelStart, static_cast<int>(m_text.size()));
  } else {
    EraseSelection();
  }
  TextChange();
  Collapse();
  return 1;
}

int CEditCtrl::CutOperation() {
  CopyToChipboard();
  DeleteSelect();
  return 1;
}

int CEditCtrl::Undo() {
  // A password box keeps no undo copy: undo has nothing to go back to.
  if (m_bPassword) return 0;
  const std::wstring copy = m_undo;
  SetText(CString(copy.c_str()));
  m_undo = m_text;
  m_nRecordedLen = static_cast<int>(m_text.size());
  GetTextInfo();
  m_nCaret = static_cast<int>(m_text.size());
  return 1;
}

void CEditCtrl::TextChange() {
  if (HWND parent = ParentWnd())
    ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

int CEditCtrl::CopyToChipboard() {
  // m_selected comes from the shown text: a password box copies its mask characters only.
  if (!::OpenClipboard(nullptr)) return 0;
  if (!::EmptyClipboard()) return ::CloseClipboard(), 0;
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, (m_selected.size() + 1) * sizeof(wchar_t));
  if (!block) return ::CloseClipboard(), 0;
  auto* p = static_cast<wchar_t*>(::GlobalLock(block));
  std::copy(m_selected.begin(), m_selected.end(), p);
  p[m_selected.size()] = 0;
  ::GlobalUnlock(block);
  ::SetClipboardData(CF_UNICODETEXT, block);
  ::CloseClipboard();
  return 1;
}

int CEditCtrl::GetDataFromClipboard(std::wstring& out) {
  out.clear();
  if (!::OpenClipboard(m_hWnd)) return 0;
  if (::IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(data))) {
        out = p;
        ::GlobalUnlock(data);
      }
    }
  }
  ::CloseClipboard();
  return out.empty() ? 0 : 1;
}

int CEditCtrl::PasteOperation() {
  std::wstring text;
  GetDataFromClipboard(text);
  if (m_bStandardPaste) {
    const wchar_t* blank = L" \r\n\t";
    const size_t last = text.find_last_not_of(blank), first = text.find_first_not_of(blank);
    if (last != std::wstring::npos) text = text.substr(first, last - first + 1);
  }
  for (wchar_t c : text) InsertChar(c);
  Wipe(text);
  return 1;
}
