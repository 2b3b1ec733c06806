// The code-input element: owns the code-input dialog over its rectangle, completes the typed text to the
// matched code and reports code changes to its parent element.
#include <cstring>

#include "GlobalEnv.h"
#include "Marketcore/TextConv.h"
#include "SkinServices.h"
#include "SmartKeyBoard.h"
#include "Unknown.h"
#include "gfx/afxgdi.h"
#include "mfc/dcwnd.h"
#include "win/input.h"
#include "win/message.h"

CElementSmartKeyBorad::CElementSmartKeyBorad() { ReloadPalette(); }

CElementSmartKeyBorad::~CElementSmartKeyBorad() {
  // the dialog takes its open suggestion list with it
  delete m_pDlg;
  m_pDlg = nullptr;
}

int CElementSmartKeyBorad::ReloadPalette() {
  CComPtr<CTVPalette> palette = SkinServices::ColorPalette();
  auto read = [&](const wchar_t* key) {
    COLORREF c = 0;
    if (palette) palette->GetColor(key, c);
    return c;
  };
  m_crBk = read(L"Frame.Background.Light");
  m_crFocusBorder = read(L"Trade.BuySell.Common.FocusLineColor_Gray");
  m_crBorder = read(L"Trade.BuySell.Common.LineColor");
  return 1;
}

int CElementSmartKeyBorad::InitObject(const wchar_t* name, _CONTAINER_INFO* info) {
  if (!info || !CElementContainer::InitObject(name, info)) return 0;
  for (UINT m : {UINT{WM_SIZE}, UINT{WM_PAINT}, UINT{WM_SETFOCUS}, UINT{WM_KILLFOCUS}, UINT{WM_LBUTTONUP},
                 UINT{WM_LBUTTONDOWN}})
    RegisterMessage(m);
  CreateControl();
  return 1;
}

int CElementSmartKeyBorad::CreateControl() {
  if (m_pDlg) return 1;
  HWND host = GetVMWindow();
  if (!host) return 0;
  auto* dlg = new CSmartKeyBoardDlg;
  const bool made = dlg->Create(CWnd::FromHandle(host), [this](UINT message, LPARAM lParam) {
    if (message == WM_NOTIFY) Notify(static_cast<UINT>(lParam));
    else OnUserMessage(message, 0, lParam);
  });
  if (!made) {
    delete dlg;
    return 0;
  }
  m_pDlg = dlg;
  m_pDlg->ShowWindow(SW_SHOWNOACTIVATE);
  m_pDlg->Edit().SetMaxNumLen(8);
  m_pDlg->List().SetMatchedMarketType({0, 1});
  InitPosition();
  return 1;
}

int CElementSmartKeyBorad::InitPosition() {
  RECT rc;
  GetContainerRect(&rc);
  if (rc.right <= rc.left || rc.bottom <= rc.top || !m_pDlg) return 0;
  if (m_bDrawBorder) rc = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
  m_pDlg->MoveWindow(&rc, TRUE);
  InvalidContainerRect(FALSE, nullptr);
  return 1;
}

void CElementSmartKeyBorad::Notify(UINT code) {
  NMHDR nm{nullptr, GetID(), code};
  SendControlMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

std::wstring CElementSmartKeyBorad::ShownCode(const tagTradeStockName& s) const {
  // market 8 shows its second text in place of the code
  return GbkToWString(s.market == 8 ? s.name : s.code);
}

int CElementSmartKeyBorad::OnPaint(CPaintDC* dc) {
  if (!dc) return 1;
  RECT draw;
  GetDrawRect(&draw);
  RECT clip;
  dc->GetClipBox(&clip);
  RECT meet;
  if (!::IntersectRect(&meet, &draw, &clip)) return 1;
  CMemoryDC buffer(dc, &draw);
  buffer.FillSolidRect(&draw, m_crBk);
  if (m_bDrawBorder) {
    const COLORREF c = IsEditFocus() ? m_crFocusBorder : m_crBorder;
    const int w = draw.right - draw.left, h = draw.bottom - draw.top;
    buffer.FillSolidRect(draw.left, draw.top, w, 1, c);
    buffer.FillSolidRect(draw.left, draw.bottom - 1, w, 1, c);
    buffer.FillSolidRect(draw.left, draw.top, 1, h, c);
    buffer.FillSolidRect(draw.right - 1, draw.top, 1, h, c);
  }
  return 1;
}

int CElementSmartKeyBorad::OnShow(BOOL show) {
  if (!m_pDlg) return 1;
  if (show) {
    m_pDlg->ShowWindow(SW_SHOWNOACTIVATE);
    m_pDlg->RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  } else {
    m_pDlg->HideList();
    m_pDlg->ShowWindow(SW_HIDE);
  }
  return 1;
}

int CElementSmartKeyBorad::OnLButtonDown(POINT pt) {
  SkipMsg();
  if (m_pDlg) ::PostMessage(m_pDlg->Edit().m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(pt.x, pt.y));
  return 1;
}

int CElementSmartKeyBorad::OnLButtonUp(POINT pt) {
  SkipMsg();
  if (m_pDlg) ::PostMessage(m_pDlg->Edit().m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  return 1;
}

int CElementSmartKeyBorad::OnSize(UINT, int cx, int cy) {
  if (cx >= 0 && cy >= 0) InitPosition();
  return 1;
}

int CElementSmartKeyBorad::OnSetFocus(BOOL focus) {
  if (focus && m_pDlg && m_pDlg->Edit().m_hWnd) m_pDlg->Edit().SetFocus();
  InvalidContainerRect(FALSE, nullptr);
  return 1;
}

int CElementSmartKeyBorad::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSmartStockSelected) return OnStockSelected(lParam);
  if (message == kSmartEditChanged) return OnCodeChanged();
  return CElementContainer::OnUserMessage(message, wParam, lParam);
}

int CElementSmartKeyBorad::OnCodeChanged() {
  if (!m_pDlg || !m_pDlg->Edit().m_hWnd || !m_pDlg->List().m_hWnd) return 0;
  std::wstring text;
  m_pDlg->Edit().GetText(text);
  m_bMatchComplete = m_pDlg->OnEnEditChanged(text, &m_matched);
  const UINT key = m_pDlg->Edit().LastKey();
  // while the user deletes, the text is left as typed
  if (m_bMatchComplete && key != VK_BACK && key != VK_DELETE) {
    m_pDlg->SetEditText(ShownCode(m_matched));
    m_pDlg->HideList();
  }
  Notify(kSmartCodeChanged);
  SkipMsg();
  return 1;
}

int CElementSmartKeyBorad::OnStockSelected(LPARAM ticket) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return 0;
  CComPtr<IUnknown> object = env->TakeObject(static_cast<int>(ticket));
  if (auto* package = dynamic_cast<CPackager<tagTradeStockName>*>(object.p)) {
    m_matched = package->m_data;
    m_bMatchComplete = true;
    if (m_pDlg) {
      m_pDlg->SetEditText(ShownCode(m_matched));
      m_pDlg->HideList();
    }
    Notify(kSmartCodeChanged);
    SkipMsg();
  }
  return 1;
}

void CElementSmartKeyBorad::SetText(const wchar_t* text) {
  m_matched = tagTradeStockName{};
  m_bMatchComplete = false;
  if (!m_pDlg) return;
  if (!text || !*text) {
    m_pDlg->SetEditText(L"");
    return;
  }
  m_bMatchComplete = m_pDlg->OnEnEditChanged(text, &m_matched);
  m_pDlg->SetEditText(m_bMatchComplete ? ShownCode(m_matched) : std::wstring(text));
}

bool CElementSmartKeyBorad::GetText(tagTradeStockName& record) const {
  record = tagTradeStockName{};
  if (m_bMatchComplete) {
    record = m_matched;
    return true;
  }
  if (!m_pDlg) return true;
  std::wstring text;
  m_pDlg->Edit().GetText(text);
  const std::string narrow = WideToGbk(text.c_str());
  if (text.size() < 32 && narrow.size() < 32) std::memcpy(record.code, narrow.data(), narrow.size());
  return true;
}

bool CElementSmartKeyBorad::GetText(CString& out) const {
  out.Empty();
  if (!m_pDlg || !m_pDlg->Edit().m_hWnd) return false;
  m_pDlg->Edit().GetText(out);
  return true;
}

void CElementSmartKeyBorad::SetMatchedMarketType(int type) {
  static const std::vector<uint16_t> sets[] = {
      {0, 1},
      {0, 1, 116},
      {116},
      {105, 106, 107},
      {113, 114, 115, 142, 220, 225},
      {0, 1, 105, 106, 107, 113, 114, 115, 116, 142, 220, 225}};
  SetMatchedMarketType(type >= 0 && type <= 5 ? sets[type] : std::vector<uint16_t>{});
}

void CElementSmartKeyBorad::SetMatchedMarketType(const std::vector<uint16_t>& markets) {
  if (m_pDlg) m_pDlg->List().SetMatchedMarketType(markets);
}

void CElementSmartKeyBorad::SetDrawBorder(bool flag) {
  m_bDrawBorder = flag;
  InitPosition();
}

bool CElementSmartKeyBorad::SetEditMaxCodeLen(int n) {
  if (m_pDlg) m_pDlg->Edit().SetMaxNumLen(n < 1 ? 100 : std::min(n, 30));
  return true;
}

bool CElementSmartKeyBorad::IsEditFocus() const {
  if (!m_pDlg || !m_pDlg->Edit().m_hWnd) return ::GetFocus() == nullptr;
  return ::GetFocus() == m_pDlg->Edit().m_hWnd;
}

int CElementSmartKeyBorad::SetEditText(const wchar_t* text) {
  if (!text) return 0;
  if (!m_pDlg) return 1;
  m_pDlg->SetEditText(text);
  return 1;
}
