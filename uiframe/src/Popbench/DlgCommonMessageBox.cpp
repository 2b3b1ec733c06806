#include "DlgCommonMessageBox.h"

#include <algorithm>
#include <string>

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/SkinDrawing.h"
#include "Marketcore/TradeLog.h"
#include "Palette.h"
#include "ui/screen.h"
#include "SysDPI.h"
#include "mfc/modulestate.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {

using BoxParam = CommonParam::CommonDialogBoxParam;

CComPtr<CGlobalEnv> Env() { return CGlobalEnv::GetGlobalEnv(); }

CComPtr<CARPalette> Palette() {
  CComPtr<CGlobalEnv> env = Env();
  return env ? CComPtr<CARPalette>(dynamic_cast<CARPalette*>(env->m_pARPalette.p)) : CComPtr<CARPalette>();
}

CComPtr<CSysDPI> Dpi() {
  CComPtr<CGlobalEnv> env = Env();
  return env ? CComPtr<CSysDPI>(dynamic_cast<CSysDPI*>(env->m_pSysDPI.p)) : CComPtr<CSysDPI>();
}

CComPtr<IDialogFactory> Factory() {
  CComPtr<CGlobalEnv> env = Env();
  return env ? CComPtr<IDialogFactory>(dynamic_cast<IDialogFactory*>(env->m_pDialogFactory.p))
             : CComPtr<IDialogFactory>();
}

constexpr COLORREF ToGdi(DWORD argb) { return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF); }

std::vector<CString> Split(const CString& text, const wchar_t* delimiters) {
  std::vector<std::wstring> pieces;
  SplitWString(pieces, text.GetString(), delimiters);
  return {pieces.begin(), pieces.end()};
}

int TextWidth(HDC dc, const CString& text, int length) {
  SIZE size{};
  ::GetTextExtentPoint32(dc, text.GetString(), length, &size);
  return size.cx;
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

HGDIOBJ Select(HDC dc, CFont* font) { return font && font->m_hObject ? ::SelectObject(dc, font->m_hObject) : nullptr; }

void Set3(COLORREF (&to)[3], COLORREF a, COLORREF b, COLORREF c) {
  to[0] = a;
  to[1] = b;
  to[2] = c;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgCommonMessageBox, CDialogBase)
BEGIN_MESSAGE_MAP(CDlgCommonMessageBox, CDialogBase)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_DIALOG_RELEASE, OnRelease)
ON_MESSAGE(WM_CLIENT_SKIN_CHANGED, OnSkinChanged)
END_MESSAGE_MAP()

CDlgCommonMessageBox::CDlgCommonMessageBox(CWnd* parent)
    : CDialogBase(kTemplateId, parent), m_nWidth(Scaled(300)), m_nHeight(Scaled(200)), m_nTextLeft(Scaled(20)) {}

CDlgCommonMessageBox::~CDlgCommonMessageBox() = default;

int CDlgCommonMessageBox::Scaled(int n) const {
  CComPtr<CSysDPI> dpi = Dpi();
  return dpi ? dpi->Scale(n) : n;
}

int CDlgCommonMessageBox::SetParam(IUnknown* parameter) {
  m_nTextLeft = Scaled(20);
  m_nTextTop = 0;
  m_nPressed = m_nHovered = kNone;
  m_rcClose = m_rcA = m_rcB = m_rcC = RECT{};
  CComPtr<CPackager<BoxParam>> package(dynamic_cast<CPackager<BoxParam>*>(parameter));
  if (!package) return FALSE;
  ApplyParam(package->m_data);
  Layout();
  return TRUE;
}

void CDlgCommonMessageBox::ApplyParam(const BoxParam& param) {
  m_strTitle = param.strTitle;
  m_strText = param.strContent;
  m_nStyle = param.nStyle;
  m_nBtnWidth = Scaled(param.nBtnWidth);
  const std::vector<CString> pieces = Split(param.strBtnText, L",");
  const size_t n = pieces.size();
  switch (param.nBtnType) {
    case 0:
      m_strA = n == 1 ? pieces[0] : CString(L"确定");
      break;
    case 1:
      if (n == 2) {
        m_strB = pieces[0];
        m_strA = pieces[1];
      } else {
        m_strA = L"确定";
        m_strB = L"取消";
      }
      break;
    case 3:
      if (n == 3) {
        m_strC = pieces[0];
        m_strB = pieces[1];
        m_strA = pieces[2];
      } else {
        m_strA = L"是";
        m_strB = L"否";
        m_strC = L"取消";
      }
      break;
    case 4:
      if (n == 2) {
        m_strB = pieces[0];
        m_strA = pieces[1];
      } else {
        m_strA = L"否";
        m_strB = L"是";
      }
      break;
    default:
      m_strA = L"确定";
      m_strB = L"取消";
      break;
  }
}

BOOL CDlgCommonMessageBox::OnInitDialog() {
  CDialogBase::OnInitDialog();
  Layout();
  return TRUE;
}

void CDlgCommonMessageBox::Layout() {
  if (!::IsWindow(m_hWnd)) return;
  LoadSkin();
  // A window never shown has no surface of its own yet: measure on a memory context then.
  HDC windowDc = ::GetDC(m_hWnd);
  HDC dc = windowDc ? windowDc : ::CreateCompatibleDC(nullptr);
  if (!dc) {
    CTradeLog::GetInstance()->TradeLog(L"[common message box] get dc fail!");
    EndDialog(IDCANCEL);
    return;
  }
  HGDIOBJ old = Select(dc, m_pTextFont);
  while (WrapText(dc)) {
  }
  if (old) ::SelectObject(dc, old);
  if (windowDc) ::ReleaseDC(m_hWnd, windowDc);
  else ::DeleteDC(dc);

  bool topMost = false;
  if (CComPtr<CGlobalEnv> env = Env()) {
    CComPtr<IUnknown> value = env->AccessContext(CONTEXT_QUICK_TRADE_INFO, CONTEXT_QUICK_TRADE_INFO, nullptr, 0, nullptr);
    if (auto* info = dynamic_cast<CPackager<QuickTradeDlgInfo>*>(value.p)) topMost = info->m_data.m_nPopType == 1;
  }
  ModifyStyle(0, WS_MAXIMIZEBOX);
  ::SetWindowPos(m_hWnd, topMost ? HWND_TOPMOST : HWND_TOP, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE);
  CenterWindow();
  PlaceButtons();
}

bool CDlgCommonMessageBox::WrapText(HDC dc) {
  const int lineWidth = m_nWidth - Scaled(40);
  const int area = m_nHeight - Scaled(56) - Scaled(52);
  const int pitch = Scaled(22), gap = Scaled(6);
  m_vecLines.clear();
  bool broke = false;
  for (const CString& paragraph : Split(m_strText, L"\n")) {
    CString rest = paragraph;
    int i = std::min(15, rest.GetLength());
    while (i <= rest.GetLength()) {
      if (TextWidth(dc, rest, i) < lineWidth) {
        ++i;
        continue;
      }
      // A character wider than the whole line still makes progress.
      const int take = std::max(1, i - 1);
      m_vecLines.push_back(rest.Left(take));
      rest = rest.Mid(take);
      broke = true;
      i = std::min(15, rest.GetLength());
      if (rest.IsEmpty()) break;
    }
    if (!rest.IsEmpty()) m_vecLines.push_back(rest);
    if (area < int(m_vecLines.size()) * pitch - gap) {
      m_nWidth += Scaled(12);
      m_nHeight += Scaled(8);
      return true;
    }
  }
  if (!broke) {
    int widest = 0;
    for (const CString& line : m_vecLines) widest = std::max(widest, TextWidth(dc, line, line.GetLength()));
    m_nTextLeft += std::max(0, (lineWidth - widest) / 2);
  }
  m_nTextTop = Scaled(52) + (area - (int(m_vecLines.size()) * pitch - gap)) / 2;
  return false;
}

void CDlgCommonMessageBox::PlaceButtons() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int r = client.right, b = client.bottom, w = m_nBtnWidth;
  m_rcClose = {r - Scaled(34) - 1, 1, r - 1, Scaled(34) + 1};
  const RECT a{r - w - Scaled(20), b - Scaled(40), r - Scaled(20), b - Scaled(16)};
  m_rcA = m_strA.IsEmpty() ? RECT{} : a;
  m_rcB = m_strB.IsEmpty() ? RECT{} : RECT{a.left - w - Scaled(5), a.top, a.left - Scaled(5), a.bottom};
  m_rcC = m_strC.IsEmpty() ? RECT{} : RECT{Scaled(16), a.top, Scaled(16) + w, a.bottom};
}

bool CDlgCommonMessageBox::LoadSkin() {
  CComPtr<CARPalette> palette = Palette();
  if (!palette) return false;
  int skin = ColorConfig::GetInstance()->GetClientSkinColor();
  CComPtr<CSysDPI> dpi = Dpi();
  const bool doubleSize = dpi && dpi->GetScalePercent() > 100;
  const wchar_t* closeKey = L"Caption.Close";
  const bool white = skin == 2;
  if (m_nStyle == 2 && !white) {
    skin = 2;
    closeKey = L"Caption.WhiteClose";
  }
  const wchar_t* suffix = skin == 2 ? L".White" : skin == 3 ? L".Black" : L".Gray";
  auto color = [&](const wchar_t* stem) { return ToGdi(palette->GetColor(std::wstring(stem) + suffix)); };
  m_clrBk = color(L"Popup.Background");
  m_clrTitleBk = color(L"Popup.TitleBk");
  m_clrSplit = color(L"Popup.SplitLine");
  m_clrTitleText = color(L"Popup.TitleText");
  m_clrText = color(L"Popup.ContextText");
  Set3(m_clrCancel, color(L"Popup.Cancel.Bk.Normal"), color(L"Popup.Cancel.Bk.Hover"), color(L"Popup.Cancel.Bk.Press"));
  m_clrBorder = GlobalConfig::g_ClrCommonDialogBorder;
  m_pTitleFont = m_pTextFont = SkinDrawing::GetFont(*palette, L"CommonFont.CaptionMenu", true);
  m_pBtnFont = SkinDrawing::GetFont(*palette, L"CommonFont.ChineseCharacters", true);
  m_pCloseImage = SkinDrawing::GetPngGdiPlus(*palette, closeKey, doubleSize);
  switch (m_nStyle) {
    case 0:
    case 2:
      if (white || m_nStyle == 2) Set3(m_clrOkInner, m_clrBk, RGB(250, 247, 244), RGB(249, 245, 243));
      else Set3(m_clrOkInner, RGB(71, 44, 35), RGB(71, 52, 38), RGB(64, 40, 32));
      Set3(m_clrOkFrame, RGB(253, 107, 58), RGB(255, 152, 73), RGB(216, 82, 37));
      break;
    case 1:
      m_clrBorder = GlobalConfig::g_ClrCommonSimTradeDialogBorder;
      if (white) Set3(m_clrOkInner, m_clrBk, RGB(245, 248, 250), RGB(243, 246, 248));
      else Set3(m_clrOkInner, RGB(35, 55, 71), RGB(44, 59, 71), RGB(30, 46, 59));
      Set3(m_clrOkFrame, RGB(58, 165, 253), RGB(104, 187, 255), RGB(26, 125, 206));
      break;
    default:
      break;  // other styles keep the primary colours they had
  }
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
  return true;
}

const CString& CDlgCommonMessageBox::Caption(int index) const {
  static const CString none;
  return index == kButtonA ? m_strA : index == kButtonB ? m_strB : index == kButtonC ? m_strC : none;
}

const RECT& CDlgCommonMessageBox::HitRect(int index) const {
  return index == kClose ? m_rcClose : index == kButtonA ? m_rcA : index == kButtonB ? m_rcB : m_rcC;
}

int CDlgCommonMessageBox::HitTest(POINT p) const {
  for (int index : {kClose, kButtonA, kButtonB, kButtonC})
    if (::PtInRect(&HitRect(index), p)) return index;
  return kNone;
}

void CDlgCommonMessageBox::OnPaint() {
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

  HGDIOBJ oldFont = Select(dc, m_pTitleFont);
  ::SetTextColor(dc, m_clrTitleText);
  RECT titleText{title.left + Scaled(15), title.top, title.right, title.bottom};
  ::DrawText(dc, m_strTitle.GetString(), -1, &titleText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);

  Select(dc, m_pTextFont);
  ::SetTextColor(dc, m_clrText);
  for (size_t k = 0; k < m_vecLines.size(); ++k) {
    const int top = m_nTextTop + int(k) * Scaled(22);
    RECT box{m_nTextLeft, top - 1, w, top + Scaled(16) + 1};
    ::DrawText(dc, m_vecLines[k].GetString(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }

  Select(dc, m_pBtnFont);
  auto state = [&](int index) { return m_nPressed == index ? 2 : m_nHovered == index ? 1 : 0; };
  for (int index : {kButtonC, kButtonB}) {
    RECT r = HitRect(index);
    if (::IsRectEmpty(&r)) continue;
    Fill(dc, r, m_clrCancel[state(index)]);
    ::DrawText(dc, Caption(index).GetString(), -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (!::IsRectEmpty(&m_rcA)) {
    const int s = state(kButtonA);
    RECT r = m_rcA;
    Fill(dc, r, m_clrOkFrame[s]);
    Fill(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, m_clrOkInner[s]);
    ::DrawText(dc, m_strA.GetString(), -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (oldFont) ::SelectObject(dc, oldFont);

  if (m_pCloseImage && m_pCloseImage->GetWidth() >= 3 && !::IsRectEmpty(&m_rcClose)) {
    const int fw = int(m_pCloseImage->GetWidth()) / 3, fh = int(m_pCloseImage->GetHeight());
    const int index = m_nPressed == kClose ? 2 : m_nHovered == kClose ? 1 : 0;
    CComPtr<CSysDPI> dpi = Dpi();
    const int percent = dpi ? dpi->GetScalePercent() : 100;
    // The double-size image is drawn at half its size, so both forms cover the same scaled square.
    int dw = MulDiv(fw, percent, 100), dh = MulDiv(fh, percent, 100);
    if (percent > 100) {
      dw /= 2;
      dh /= 2;
    }
    const int square = Scaled(34);
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(m_pCloseImage, Gdiplus::Rect(m_rcClose.left + (square - dw) / 2, m_rcClose.top + (square - dh) / 2, dw, dh),
                       index * fw, 0, fw, fh, Gdiplus::UnitPixel);
  }

  ::BitBlt(screen, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ::SelectObject(dc, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::EndPaint(m_hWnd, &ps);
}

void CDlgCommonMessageBox::OnLButtonDown(UINT, CPoint point) {
  m_nPressed = HitTest(point);
  if (m_nPressed != kNone) {
    ::SetCapture(m_hWnd);
    Invalidate(FALSE);
  } else if (point.y <= Scaled(34) + 2) {
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  }
}

void CDlgCommonMessageBox::OnLButtonUp(UINT, CPoint point) {
  ::ReleaseCapture();
  // The pressed item stays drawn pressed until the next press.
  if (m_nPressed != kNone && ::PtInRect(&HitRect(m_nPressed), point)) DestroyWindow();
}

void CDlgCommonMessageBox::OnMouseMove(UINT, CPoint point) {
  if (!m_bTracking) {
    RequestLeaveTracking(m_hWnd);
    m_bTracking = true;
  }
  const int hovered = HitTest(point);
  if (hovered == m_nHovered) return;
  m_nHovered = hovered;
  Invalidate(FALSE);
}

void CDlgCommonMessageBox::OnMouseLeave() {
  m_bTracking = false;
  if (m_nHovered == kNone) return;
  m_nHovered = kNone;
  Invalidate(FALSE);
}

BOOL CDlgCommonMessageBox::OnSetCursor(CWnd*, UINT, UINT) {
  POINT p{};
  ::GetCursorPos(&p);
  ::ScreenToClient(m_hWnd, &p);
  ::SetCursor(::LoadCursor(nullptr, HitTest(p) != kNone ? IDC_HAND : IDC_ARROW));
  return TRUE;
}

void CDlgCommonMessageBox::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_ESCAPE || key == VK_RETURN) {
    DestroyWindow();
    return;
  }
  CDialogBase::OnKeyDown(key, repeat, flags);
}

LRESULT CDlgCommonMessageBox::OnRelease(WPARAM, LPARAM) {
  DestroyWindow();
  return 0;
}

LRESULT CDlgCommonMessageBox::OnSkinChanged(WPARAM, LPARAM) {
  LoadSkin();
  return 0;
}

void CDlgCommonMessageBox::OnDestroy() {
  if (CComPtr<IDialogFactory> factory = Factory()) factory->ForgetCommonMessageBox(this);
  CDialogBase::OnDestroy();
}

void CDlgCommonMessageBox::PostNcDestroy() { delete this; }

CDialog* OpenCommonMessageBox(const CommonParam::CommonDialogBoxParam& param) {
  CComPtr<IDialogFactory> factory = Factory();
  if (!factory) return nullptr;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CComPtr<CPackager<BoxParam>> package(new CPackager<BoxParam>);
  package->m_data = param;
  package.p->AddRef();  // the factory's call owns the reference it is handed
  CDialog* box = factory->ShowCommonMessageBox(CDlgCommonMessageBox::kDialogId, package, param.hParent);
  auto* common = dynamic_cast<CTVXDialog*>(box);
  if (!common) return box;
  common->SetParam(package);
  box->ShowWindow(SW_SHOW);
  return box;
}
