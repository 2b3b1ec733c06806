#include "Marketcore/DlgMessageBox.h"

#include <algorithm>

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/SkinDrawing.h"
#include "Marketcore/ModalBracket.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/dict/DictHooks.h"
#include "Palette.h"
#include "SysDPI.h"
#include "ui/cursor.h"
#include "ui/screen.h"
#include "win/input.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {

// The box's own template: a pop-up with a system menu and no controls; sized in OnInitDialog.
const bool kTemplate = [] {
  PfDialogTemplate t{};
  t.head = DLGTEMPLATE{WS_POPUP | WS_SYSMENU | DS_SETFONT, 0, 0, 0, 0, 200, 133};
  return pf::RegisterDialogTemplate(CDlgMessageBox::kTemplateId, t);
}();

CComPtr<CARPalette> Palette() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? CComPtr<CARPalette>(dynamic_cast<CARPalette*>(env->m_pARPalette.p)) : CComPtr<CARPalette>();
}

CComPtr<CSysDPI> Dpi() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? CComPtr<CSysDPI>(dynamic_cast<CSysDPI*>(env->m_pSysDPI.p)) : CComPtr<CSysDPI>();
}

int ClientType() {
  int* type = nullptr;
  return GetContextClientType(&type) && type ? *type : 0;
}

constexpr COLORREF ArgbToColorref(DWORD argb) {
  return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

std::vector<CString> SplitCaptions(const CString& list) {
  std::vector<CString> out;
  if (list.IsEmpty()) return out;
  int from = 0;
  for (;;) {
    const int comma = list.Find(L',', from);
    out.push_back(list.Mid(from, comma < 0 ? list.GetLength() - from : comma - from));
    if (comma < 0) break;
    from = comma + 1;
  }
  return out;
}

int TextWidth(HDC dc, const wchar_t* text, int length) {
  SIZE size{};
  ::GetTextExtentPoint32(dc, text, length, &size);
  return size.cx;
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

HGDIOBJ SelectFont(HDC dc, CFont* font) {
  return font && font->m_hObject ? ::SelectObject(dc, font->m_hObject) : nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMessageBox, CDialog)
BEGIN_MESSAGE_MAP(CDlgMessageBox, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SETCURSOR()
ON_MESSAGE(WM_CLOSE_MODAL_DIALOG, OnClose)
END_MESSAGE_MAP()

CDlgMessageBox::CDlgMessageBox(CWnd* parent) : CDialog(kTemplateId, parent) {
  m_nWidth = Scaled(300);
  m_nHeight = Scaled(200);
  m_nTextLeft = Scaled(20);
}

int CDlgMessageBox::Scaled(int n) const {
  CComPtr<CSysDPI> dpi = Dpi();
  return dpi ? dpi->Scale(n) : n;
}

void CDlgMessageBox::SetMessage(CString caption, CString text, UINT type, int style, CString buttons,
                                int buttonWidth, bool topMost) {
  m_strCaption = caption;
  if (ClientType() == 2) m_nStyle = style == 0 ? 3 : style;
  else m_nStyle = style == 3 ? 0 : style;
  m_strText = text;
  m_nBtnWidth = Scaled(buttonWidth);
  m_bTopMost = topMost;
  const std::vector<CString> custom = SplitCaptions(buttons);
  m_strPrimary = m_strSecond = m_strThird = L"";
  switch (type) {
    case 0:
      m_strPrimary = custom.size() == 1 ? custom[0] : CString(L"确定");
      break;
    case 3:
      if (custom.size() == 3) {
        m_strThird = custom[0];
        m_strSecond = custom[1];
        m_strPrimary = custom[2];
      } else {
        m_strPrimary = L"是";
        m_strSecond = L"否";
        m_strThird = L"取消";
      }
      break;
    default:
      if (type == 1 && custom.size() == 2) {
        m_strSecond = custom[0];
        m_strPrimary = custom[1];
      } else {
        m_strPrimary = L"确定";
        m_strSecond = L"取消";
      }
      break;
  }
}

const CString& CDlgMessageBox::ButtonCaption(int index) const {
  static const CString none;
  switch (index) {
    case kPrimary: return m_strPrimary;
    case kSecond: return m_strSecond;
    case kThird: return m_strThird;
    default: return none;
  }
}

const RECT& CDlgMessageBox::ButtonRect(int index) const {
  switch (index) {
    case kClose: return m_rcClose;
    case kPrimary: return m_rcPrimary;
    case kSecond: return m_rcSecond;
    default: return m_rcThird;
  }
}

void CDlgMessageBox::LoadSkinColors(int skin) {
  CComPtr<CARPalette> palette = Palette();
  const wchar_t* suffix = skin == 2 ? L".White" : skin == 3 ? L".Black" : L".Gray";
  auto key = [&](const wchar_t* stem) { return ArgbToColorref(palette->GetColor(std::wstring(stem) + suffix)); };
  m_clrBk = key(L"Popup.Background");
  m_clrTitleBk = key(L"Popup.TitleBk");
  m_clrSplit = key(L"Popup.SplitLine");
  m_clrTitleText = key(L"Popup.TitleText");
  m_clrText = key(L"Popup.ContextText");
  m_clrCancel[0] = key(L"Popup.Cancel.Bk.Normal");
  m_clrCancel[1] = key(L"Popup.Cancel.Bk.Hover");
  m_clrCancel[2] = key(L"Popup.Cancel.Bk.Press");
}

void CDlgMessageBox::Init() {
  CComPtr<CARPalette> palette = Palette();
  if (!palette) return;
  const int skin = ColorConfig::GetInstance()->GetClientSkinColor();
  LoadSkinColors(skin);
  m_clrBorder = GlobalConfig::g_ClrCommonDialogBorder;
  std::fill(std::begin(m_clrOkText), std::end(m_clrOkText), m_clrText);
  m_pTitleFont = m_pTextFont = SkinDrawing::GetFont(*palette, L"CommonFont.CaptionMenu", true);
  m_pBtnFont = SkinDrawing::GetFont(*palette, L"CommonFont.ChineseCharacters", true);
  CComPtr<CSysDPI> dpi = Dpi();
  const bool doubleSize = dpi && dpi->GetScalePercent() > 100;
  m_pCloseImage = SkinDrawing::GetPngGdiPlus(*palette, L"Caption.Close", doubleSize);
  const bool white = skin == 2;
  auto set = [](COLORREF (&to)[3], COLORREF a, COLORREF b, COLORREF c) {
    to[0] = a;
    to[1] = b;
    to[2] = c;
  };
  switch (m_nStyle) {
    case 0:
      if (white) set(m_clrOkInner, m_clrBk, RGB(250, 247, 244), RGB(249, 245, 243));
      else set(m_clrOkInner, RGB(71, 44, 35), RGB(71, 52, 38), RGB(64, 40, 32));
      set(m_clrOkFrame, RGB(253, 107, 58), RGB(255, 152, 73), RGB(216, 82, 37));
      break;
    case 1:
      m_clrBorder = GlobalConfig::g_ClrCommonSimTradeDialogBorder;
      if (white) set(m_clrOkInner, m_clrBk, RGB(245, 248, 250), RGB(243, 246, 248));
      else set(m_clrOkInner, RGB(35, 55, 71), RGB(44, 59, 71), RGB(30, 46, 59));
      set(m_clrOkFrame, RGB(58, 165, 253), RGB(104, 187, 255), RGB(26, 125, 206));
      break;
    case 2:
      if (!white) {
        LoadSkinColors(2);
        m_pCloseImage = SkinDrawing::GetPngGdiPlus(*palette, L"Caption.WhiteClose", doubleSize);
      }
      set(m_clrOkInner, m_clrBk, RGB(250, 247, 244), RGB(249, 245, 243));
      set(m_clrOkFrame, RGB(253, 107, 58), RGB(255, 152, 73), RGB(216, 82, 37));
      break;
    case 3:
      m_clrBk = RGB(242, 242, 242);
      m_clrTitleBk = RGB(219, 219, 219);
      m_clrBorder = RGB(129, 132, 138);
      m_clrTitleText = RGB(17, 17, 17);
      set(m_clrOkInner, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
      set(m_clrOkFrame, RGB(129, 132, 138), RGB(151, 157, 171), RGB(17, 17, 17));
      set(m_clrOkText, RGB(106, 112, 122), RGB(106, 112, 122), RGB(17, 17, 17));
      break;
    default:
      break;
  }
}

BOOL CDlgMessageBox::OnInitDialog() {
  CDialog::OnInitDialog();
  Init();
  // A window that was never shown has no surface here, so no DC of its own: measure on a memory DC then.
  HDC windowDc = ::GetDC(m_hWnd);
  HDC dc = windowDc ? windowDc : ::CreateCompatibleDC(nullptr);
  if (!dc) {
    CTradeLog::GetInstance()->TradeLog(L"[common dialog] get dc fail!");
    EndDialog(IDCANCEL);
    return TRUE;
  }
  HGDIOBJ old = SelectFont(dc, m_pTextFont);
  while (CalculateDialogSize(m_strText, dc)) {
  }
  if (old) ::SelectObject(dc, old);
  if (windowDc) ::ReleaseDC(m_hWnd, windowDc);
  else ::DeleteDC(dc);

  bool topMost = m_bTopMost;
  if (!topMost) {
    CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
    CComPtr<IUnknown> value =
        env ? env->AccessContext(CONTEXT_QUICK_TRADE_INFO, CONTEXT_QUICK_TRADE_INFO, nullptr, 0, nullptr) : nullptr;
    if (auto* info = dynamic_cast<CPackager<QuickTradeDlgInfo>*>(value.p)) topMost = info->m_data.m_nPopType == 1;
  }
  if (m_bCenterScreen) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(SW_SHOW);
    ::SetWindowPos(m_hWnd, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - m_nWidth) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - m_nHeight) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  } else {
    ::SetWindowPos(m_hWnd, topMost ? HWND_TOPMOST : HWND_TOP, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE);
    CenterWindow();
  }
  MoveCtrl();
  return TRUE;
}

BOOL CDlgMessageBox::PreTranslateMessage(MSG* msg) { return CDialog::PreTranslateMessage(msg); }

bool CDlgMessageBox::CalculateDialogSize(const CString& text, HDC dc) {
  const int textWidth = m_nWidth - Scaled(40);
  const int freeHeight = m_nHeight - Scaled(56) - Scaled(52);
  const int lineHeight = Scaled(22), gap = Scaled(6);
  m_vecLines.clear();
  bool broke = false;
  for (const CString& paragraph : [&] {
         std::vector<CString> out;
         int from = 0;
         for (;;) {
           const int feed = text.Find(L'\n', from);
           const CString part = text.Mid(from, feed < 0 ? text.GetLength() - from : feed - from);
           if (!part.IsEmpty()) out.push_back(part);
           if (feed < 0) break;
           from = feed + 1;
         }
         return out;
       }()) {
    CString rest = paragraph;
    int i = std::min(15, rest.GetLength());
    while (i <= rest.GetLength()) {
      if (TextWidth(dc, rest.GetString(), i) < textWidth) {
        ++i;
        continue;
      }
      // A single character wider than the box still makes progress.
      const int take = std::max(1, i - 1);
      m_vecLines.push_back(rest.Left(take));
      rest = rest.Mid(take);
      broke = true;
      i = std::min(15, rest.GetLength());
      if (rest.IsEmpty()) break;
    }
    if (!rest.IsEmpty()) m_vecLines.push_back(rest);
    if (int(m_vecLines.size()) * lineHeight - gap > freeHeight) {
      m_nWidth += Scaled(12);
      m_nHeight += Scaled(8);
      return true;
    }
  }
  if (!broke) {
    int widest = 0;
    for (const CString& line : m_vecLines) widest = std::max(widest, TextWidth(dc, line.GetString(), line.GetLength()));
    m_nTextLeft += std::max(0, (textWidth - widest) / 2);
  }
  m_nTextTop = Scaled(52) + (freeHeight - (int(m_vecLines.size()) * lineHeight - gap)) / 2;
  return false;
}

void CDlgMessageBox::MoveCtrl() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int w = client.right, h = client.bottom, bw = m_nBtnWidth;
  m_rcClose = {w - Scaled(34) - 1, 1, w - 1, Scaled(34) + 1};
  m_rcPrimary = m_rcSecond = m_rcThird = RECT{};
  const RECT primary{w - bw - Scaled(20), h - Scaled(40), w - Scaled(20), h - Scaled(16)};
  if (!m_strPrimary.IsEmpty()) m_rcPrimary = primary;
  if (!m_strSecond.IsEmpty()) {
    const int left = primary.left - bw - Scaled(5);
    m_rcSecond = {left, primary.top, left + bw, primary.bottom};
  }
  if (!m_strThird.IsEmpty()) m_rcThird = {Scaled(16), primary.top, Scaled(16) + bw, primary.bottom};
}

int CDlgMessageBox::HitTest(POINT p) const {
  for (int index : {kClose, kPrimary, kSecond, kThird}) {
    const RECT& r = ButtonRect(index);
    if (::PtInRect(&r, p)) return index;
  }
  return kNone;
}

void CDlgMessageBox::SetBtnHotStatus(int index) {
  if (index == m_nHot) return;
  m_nHot = index;
  Invalidate(FALSE);
}

void CDlgMessageBox::OnPaint() {
  PAINTSTRUCT ps{};
  HDC screen = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (::IsRectEmpty(&client)) {
    ::EndPaint(m_hWnd, &ps);
    return;
  }
  const int w = client.right, h = client.bottom;
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
  ::SetBkMode(dc, TRANSPARENT);

  Fill(dc, client, m_clrBk);
  HBRUSH frame = ::CreateSolidBrush(m_clrBorder);
  ::FrameRect(dc, &client, frame);
  ::DeleteObject(frame);

  const RECT title{1, 1, w - 1, 1 + Scaled(34)};
  Fill(dc, title, m_clrTitleBk);
  Fill(dc, RECT{title.left, title.bottom - 1, title.right, title.bottom}, m_clrSplit);
  HGDIOBJ oldFont = SelectFont(dc, m_pTitleFont);
  ::SetTextColor(dc, m_clrTitleText);
  RECT captionBox{1 + Scaled(15), title.top, m_rcClose.left, title.bottom};
  ::DrawText(dc, m_strCaption.GetString(), -1, &captionBox, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);

  SelectFont(dc, m_pTextFont);
  ::SetTextColor(dc, m_clrText);
  int top = m_nTextTop;
  for (const CString& line : m_vecLines) {
    RECT box{m_nTextLeft, top - 1, w, top + Scaled(16) + 1};
    ::DrawText(dc, line.GetString(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    top += Scaled(16) + Scaled(6);
  }

  SelectFont(dc, m_pBtnFont);
  auto state = [&](int index) { return m_nPressed == index ? 2 : m_nHot == index ? 1 : 0; };
  for (int index : {kThird, kSecond}) {
    RECT r = ButtonRect(index);
    if (::IsRectEmpty(&r)) continue;
    Fill(dc, r, m_clrCancel[state(index)]);
    ::DrawText(dc, ButtonCaption(index).GetString(), -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  if (!::IsRectEmpty(&m_rcPrimary)) {
    const int s = state(kPrimary);
    RECT r = m_rcPrimary;
    Fill(dc, r, m_clrOkFrame[s]);
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    Fill(dc, inner, m_clrOkInner[s]);
    if (ClientType() == 2) ::SetTextColor(dc, m_clrOkText[s]);
    ::DrawText(dc, m_strPrimary.GetString(), -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  if (oldFont) ::SelectObject(dc, oldFont);

  if (m_pCloseImage && m_pCloseImage->GetWidth() >= 3) {
    const int frameWidth = int(m_pCloseImage->GetWidth()) / 3, frameHeight = int(m_pCloseImage->GetHeight());
    const int frameIndex = m_nPressed == kClose ? 2 : m_nHot == kClose ? 1 : 0;
    CComPtr<CSysDPI> dpi = Dpi();
    const int percent = dpi ? dpi->GetScalePercent() : 100;
    int dw = MulDiv(frameWidth, percent, 100), dh = MulDiv(frameHeight, percent, 100);
    if (percent > 100) {
      dw /= 2;
      dh /= 2;
    }
    const int square = Scaled(34);
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(m_pCloseImage,
                       Gdiplus::Rect(m_rcClose.left + (square - dw) / 2, m_rcClose.top + (square - dh) / 2, dw, dh),
                       frameIndex * frameWidth, 0, frameWidth, frameHeight, Gdiplus::UnitPixel);
  }

  ::BitBlt(screen, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ::SelectObject(dc, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::EndPaint(m_hWnd, &ps);
}

void CDlgMessageBox::OnMouseMove(UINT, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 10;
    ::TrackMouseEvent(&tme);
    m_bTracking = true;
  }
  SetBtnHotStatus(HitTest(point));
}

void CDlgMessageBox::OnMouseLeave() {
  m_bTracking = false;
  SetBtnHotStatus(kNone);
}

void CDlgMessageBox::OnLButtonDown(UINT, CPoint point) {
  m_nPressed = HitTest(point);
  if (m_nPressed != kNone) {
    ::SetCapture(m_hWnd);
    Invalidate(FALSE);
  } else if (point.y <= Scaled(34) + 2) {
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  }
}

void CDlgMessageBox::OnLButtonUp(UINT, CPoint point) {
  ::ReleaseCapture();
  const int pressed = m_nPressed;
  m_nPressed = kNone;
  Invalidate(FALSE);
  if (pressed == kNone || HitTest(point) != pressed) return;
  static constexpr int kResults[] = {IDCLOSE, IDOK, IDNO, IDCANCEL};
  EndDialog(kResults[pressed]);
}

BOOL CDlgMessageBox::OnSetCursor(CWnd*, UINT, UINT) {
  POINT p{};
  ::GetCursorPos(&p);
  ::ScreenToClient(m_hWnd, &p);
  ::SetCursor(::LoadCursor(nullptr, HitTest(p) != kNone ? IDC_HAND : IDC_ARROW));
  return TRUE;
}

LRESULT CDlgMessageBox::OnClose(WPARAM, LPARAM) {
  EndDialog(IDCLOSE);
  return 0;
}

INT_PTR CDlgMessageBox::DoModal() {
  // Templates are registered by id for the whole process, so there is no resource handle to switch.
  return INT_PTR(int(RunInModalBracket([this] { return UINT(CDialog::DoModal()); })));
}

int DlgMessageBox(HWND owner, CString text, CString caption, UINT type, int style, CString buttons, int buttonWidth,
                  bool topMost) {
  CDlgMessageBox box(owner ? CWnd::FromHandle(owner) : nullptr);
  box.SetMessage(caption, text, type, style, buttons, buttonWidth, topMost);
  const int result = int(box.DoModal());
  if (box.GetSafeHwnd()) box.DestroyWindow();
  return result;
}

namespace {
// The code dictionary's damaged-file message, owned by the application's main window.
const bool g_dictBox = [] {
  if (!GetDictHooks().messageBox)
    GetDictHooks().messageBox = [](const std::wstring& text, const std::wstring& caption) {
      DlgMessageBox(CWnd::SafeHwnd(AfxGetMainWnd()), text.c_str(), caption.c_str(), 0, 0, L"", 70, false);
    };
  return true;
}();
}  // namespace
