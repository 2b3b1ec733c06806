// Read-only styled text: runs parsed once per text, laid out per width
// (on a memory DC at layout time, so the scroll range is known before paint).
#include "dui/UIRichEdit.h"

#include <algorithm>

#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "dui/UIScrollBar.h"
#include "internal.h"

namespace DuiLib {

using detail::Same;

CRichEditUI::CRichEditUI() { EnableScrollBar(true, false); }

LPCTSTR CRichEditUI::GetClass() const { return L"RichEditUI"; }
LPVOID CRichEditUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"RichEdit")) return this;
  return CContainerUI::GetInterface(name);
}

void CRichEditUI::SetText(LPCTSTR text) {
  m_sText = text ? text : L"";
  Parse();
  m_layoutWidth = -1;
  NeedUpdate();
}

CDuiString CRichEditUI::GetPlainText() {
  std::wstring s;
  for (const Run& r : m_runs) s += r.text;
  return CDuiString(s.c_str());
}

void CRichEditUI::SetRich(bool rich) {
  if (m_bRich == rich) return;
  m_bRich = rich;
  SetText(CDuiString(m_sText));
}
bool CRichEditUI::IsRich() const { return m_bRich; }
void CRichEditUI::SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
bool CRichEditUI::IsReadOnly() const { return m_bReadOnly; }
void CRichEditUI::SetWordWrap(bool wrap) { m_bWordWrap = wrap; m_layoutWidth = -1; NeedUpdate(); }
bool CRichEditUI::IsWordWrap() const { return m_bWordWrap; }
void CRichEditUI::SetTextColor(DWORD color) {
  m_dwTextColor = color;
  Parse();  // runs without their own colour take this one
  Invalidate();
}
DWORD CRichEditUI::GetTextColor() const { return m_dwTextColor; }
void CRichEditUI::SetFont(int index) { m_iFont = index; Parse(); m_layoutWidth = -1; NeedUpdate(); }
int CRichEditUI::GetFont() const { return m_iFont; }
void CRichEditUI::SetTextPadding(RECT padding) { m_rcTextPadding = padding; m_layoutWidth = -1; NeedUpdate(); }
RECT CRichEditUI::GetTextPadding() const { return m_rcTextPadding; }
void CRichEditUI::SetLineSpacing(int rule, int value) {
  m_iSpacingRule = rule;
  m_iSpacingValue = value;
  m_layoutWidth = -1;
  NeedUpdate();
}
int CRichEditUI::GetTextHeight() const { return m_textHeight; }

void CRichEditUI::Parse() {
  m_runs.clear();
  const DWORD base = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000);
  const std::wstring text(m_sText.GetString());
  if (!m_bRich) {
    m_runs.push_back(Run{text, base, m_iFont, false});
    return;
  }
  struct Style {
    DWORD color;
    int font;
    bool bold;
  };
  std::vector<Style> stack{Style{base, m_iFont, false}};
  std::wstring run;
  auto flush = [&] {
    if (!run.empty()) m_runs.push_back(Run{run, stack.back().color, stack.back().font, stack.back().bold});
    run.clear();
  };
  for (size_t i = 0; i < text.size();) {
    const wchar_t c = text[i];
    if (c == L'<') {
      const size_t end = text.find(L'>', i);
      if (end == std::wstring::npos) break;  // an unclosed tag ends the text
      std::wstring tag = text.substr(i + 1, end - i - 1);
      i = end + 1;
      flush();
      if (!tag.empty() && tag[0] == L'/') {
        if (stack.size() > 1) stack.pop_back();
        continue;
      }
      Style s = stack.back();
      size_t p = 1;
      while (p < tag.size() && tag[p] == L' ') ++p;
      switch (tag.empty() ? L'\0' : tag[0]) {
        case L'c': {
          bool ok = false;
          const DWORD col = ParseColor(tag.c_str() + p, &ok);
          if (ok) s.color = col;
          stack.push_back(s);
          break;
        }
        case L'b': s.bold = true; stack.push_back(s); break;
        case L'f': s.font = _wtoi(tag.c_str() + p); stack.push_back(s); break;
        case L'n': run = L"\n"; flush(); break;
        default: break;  // unknown tags are dropped, their text kept
      }
      continue;
    }
    if (c == L'&') {
      static const std::pair<const wchar_t*, wchar_t> kEntities[] = {
          {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'}, {L"&nbsp;", L' '}};
      bool hit = false;
      for (const auto& [name, ch] : kEntities) {
        const size_t n = wcslen(name);
        if (text.compare(i, n, name) == 0) {
          run += ch;
          i += n;
          hit = true;
          break;
        }
      }
      if (hit) continue;
    }
    run += c;
    ++i;
  }
  flush();
}

HFONT CRichEditUI::FontOf(const Run& r) const {
  if (!m_pManager) return nullptr;
  HFONT f = r.font >= 0 ? m_pManager->GetFont(r.font) : nullptr;
  if (!f && m_pManager->GetDefaultFontInfo()) f = m_pManager->GetDefaultFontInfo()->hFont;
  if (r.bold && f) {
    if (TFontInfo* fi = m_pManager->GetFontInfo(f))
      if (HFONT b = m_pManager->GetFont(fi->sFontName, fi->iSize, true, fi->bUnderline, fi->bItalic)) f = b;
  }
  return f;
}

int CRichEditUI::LineHeight(int h) const {
  switch (m_iSpacingRule) {
    case 1: return h * 3 / 2;
    case 2: return h * 2;
    case 3: return std::max(h, m_iSpacingValue / 15);  // twips at 96 dpi
    case 4: return std::max(1, m_iSpacingValue / 15);
    case 5: return std::max(h, h * m_iSpacingValue / 20);
    default: return h;
  }
}

void CRichEditUI::Layout(HDC dc, int width) {
  m_pieces.clear();
  m_lineTops.assign(1, 0);
  std::vector<int> lineH(1, 0);
  int x = 0, line = 0;
  auto newLine = [&](int fallback) {
    if (lineH[size_t(line)] == 0) lineH[size_t(line)] = fallback;
    m_lineTops.push_back(m_lineTops.back() + LineHeight(lineH[size_t(line)]));
    lineH.push_back(0);
    ++line;
    x = 0;
  };
  for (size_t r = 0; r < m_runs.size(); ++r) {
    const Run& run = m_runs[r];
    HGDIOBJ old = SelectObject(dc, FontOf(run));
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    const std::wstring& t = run.text;
    size_t i = 0;
    while (i < t.size()) {
      if (t[i] == L'\n') {
        newLine(tm.tmHeight);
        ++i;
        continue;
      }
      // The longest piece up to the next newline that fits; prefer to break after a blank.
      size_t end = t.find(L'\n', i);
      if (end == std::wstring::npos) end = t.size();
      size_t fit = end;
      SIZE sz{};
      GetTextExtentPoint32(dc, t.c_str() + i, int(end - i), &sz);
      if (m_bWordWrap && width > 0 && x + sz.cx > width) {
        size_t lo = i, hi = end;  // the first character that does not fit
        while (lo < hi) {
          const size_t mid = (lo + hi) / 2;
          GetTextExtentPoint32(dc, t.c_str() + i, int(mid - i + 1), &sz);
          if (x + sz.cx > width) hi = mid;
          else lo = mid + 1;
        }
        fit = lo;
        const size_t blank = t.find_last_of(L' ', fit);
        if (fit < end && blank != std::wstring::npos && blank >= i && blank + 1 < fit + 1 && blank + 1 > i)
          fit = blank + 1;
        if (fit == i) {
          if (x > 0) {  // nothing fits after what the line holds: a new line
            newLine(tm.tmHeight);
            continue;
          }
          fit = i + 1;  // one character wider than the box still shows
        }
        GetTextExtentPoint32(dc, t.c_str() + i, int(fit - i), &sz);
      }
      m_pieces.push_back(Piece{x, line, r, t.substr(i, fit - i)});
      lineH[size_t(line)] = std::max<int>(lineH[size_t(line)], tm.tmHeight);
      x += sz.cx;
      i = fit;
      if (i < end) newLine(tm.tmHeight);
    }
    SelectObject(dc, old);
  }
  if (lineH.back() == 0 && m_pManager && m_pManager->GetDefaultFontInfo())
    lineH.back() = m_pManager->GetDefaultFontInfo()->tm.tmHeight;
  m_textHeight = m_lineTops.back() + LineHeight(lineH.back());
  m_layoutWidth = width;
}

void CRichEditUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  RECT box{rc.left + m_rcInset.left, rc.top + m_rcInset.top, rc.right - m_rcInset.right, rc.bottom - m_rcInset.bottom};
  if (!m_pManager) return;
  Parse();  // the manager's default colour may have come since SetText
  HDC dc = CreateCompatibleDC(nullptr);
  const int pad = m_rcTextPadding.left + m_rcTextPadding.right;
  int width = box.right - box.left - pad;
  Layout(dc, width);
  const int height = box.bottom - box.top - m_rcTextPadding.top - m_rcTextPadding.bottom;
  if (m_pVerticalScrollBar && m_textHeight > height) {
    // The bar takes its width from the text.
    width -= m_pVerticalScrollBar->GetFixedWidth();
    Layout(dc, width);
    box.right -= m_pVerticalScrollBar->GetFixedWidth();
  }
  DeleteDC(dc);
  ProcessScrollBar(box, 0, m_textHeight + m_rcTextPadding.top + m_rcTextPadding.bottom);
}

void CRichEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"rich")) SetRich(ParseBool(value));
  else if (is(L"readonly")) SetReadOnly(ParseBool(value));
  else if (is(L"wordwrap")) SetWordWrap(ParseBool(value));
  else if (is(L"multiline") || is(L"autovscroll") || is(L"autohscroll") || is(L"wantreturn") || is(L"wantctrlreturn") ||
           is(L"wanttab") || is(L"transparent")) {
    // Multi-line and transparent always; the text is shown, not typed.
  } else if (is(L"textcolor")) SetTextColor(ParseColor(value));
  else if (is(L"font")) SetFont(_wtoi(value));
  else if (is(L"dpi_font")) {
    int id = _wtoi(value);
    if (m_pManager && m_pManager->IsUseDPIScale()) id += CPaintManagerUI::kDpiFontOffset;
    SetFont(id);
  } else if (is(L"textpadding")) SetTextPadding(ParseRect(value));
  else if (is(L"dpi_textpadding")) SetTextPadding(m_pManager ? m_pManager->ScaleRect(ParseRect(value)) : ParseRect(value));
  else CContainerUI::SetAttribute(name, value);
}

void CRichEditUI::PaintText(HDC hDC) {
  if (m_pieces.empty()) return;
  RECT box{m_rcItem.left + m_rcInset.left + m_rcTextPadding.left, m_rcItem.top + m_rcInset.top + m_rcTextPadding.top,
           m_rcItem.right - m_rcInset.right - m_rcTextPadding.right,
           m_rcItem.bottom - m_rcInset.bottom - m_rcTextPadding.bottom};
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) box.right -= m_pVerticalScrollBar->GetFixedWidth();
  const int scroll = m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() ? m_pVerticalScrollBar->GetScrollPos() : 0;
  RECT clipRc;
  if (!detail::Intersect(&clipRc, box, m_rcPaint)) return;
  CRenderClip clip;
  CRenderClip::GenerateClip(hDC, clipRc, clip);
  SetBkMode(hDC, TRANSPARENT);
  for (const Piece& p : m_pieces) {
    const int y = box.top + m_lineTops[size_t(p.line)] - scroll;
    if (y > clipRc.bottom) break;
    const int nextTop = size_t(p.line) + 1 < m_lineTops.size() ? m_lineTops[size_t(p.line) + 1] : m_textHeight;
    if (box.top + nextTop - scroll < clipRc.top) continue;
    const Run& run = m_runs[p.run];
    HGDIOBJ old = SelectObject(hDC, FontOf(run));
    DWORD color = run.color;
    if (!IsEnabled() && m_pManager && !m_bReadOnly) color = m_pManager->GetDefaultDisabledColor();
    ::SetTextColor(hDC, ArgbToColorRef(GetAdjustColor(color)));
    TextOut(hDC, box.left + p.x, y, p.text.c_str(), int(p.text.size()));
    SelectObject(hDC, old);
  }
}

}  // namespace DuiLib
