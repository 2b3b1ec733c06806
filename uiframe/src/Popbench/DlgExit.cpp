#include "DlgExit.h"

#include "DialogFactory.h"
#include "GlobalEnv.h"
#include "Marketcore/MultiMainFrmManager.h"
#include "Marketcore/SkinDrawing.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "Marketcore/watchlist/KLineSetStore.h"
#include "Palette.h"
#include "SysDPI.h"
#include "mfc/modulestate.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {

const bool kTemplate = [] {
  PfDialogTemplate t{};
  t.head = DLGTEMPLATE{0x80080048u, 0, 0, 0, 0, 388, 249};
  return pf::RegisterDialogTemplate(CDlgExit::kTemplateId, t);
}();

constexpr COLORREF ToGdi(DWORD argb) { return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF); }

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

int StateOf(const HotItem& item) {
  return item.nState & HotItem::kPressed ? 2 : item.nState & HotItem::kHovered ? 1 : 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgExit, CTVXDialogEx)

CDlgExit::CDlgExit(CWnd* parent) : CTVXDialogEx(kTemplateId, parent) {
  MultiMainFrmManager::GetInstance().SetWindowInfoClear(false);
}

CDlgExit::~CDlgExit() = default;

void CDlgExit::OnInitItems() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
  m_nPercent = 100;
  if (dpi && dpi->m_nScaleMode != 0 && dpi->m_nScalePercent > 100)
    m_nPercent = dpi->m_nScaleMode == 1 ? dpi->m_nFirstScalePercent : dpi->m_nScalePercent;

  COptionDataFuture::GetInstance()->SaveOptionUnderlyingUseInfo();
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, D(527), D(286), SWP_NOMOVE);

  if (auto* palette = env ? dynamic_cast<CARPalette*>(env->m_pARPalette.p) : nullptr) {
    // White-skin keys on every skin: the prompt always looks the same.
    m_pFont = SkinDrawing::GetFont(*palette, L"CommonFont.ChineseCharacters", true);
    m_pBackground = SkinDrawing::GetPngGdiPlus(*palette, L"QuitDlg.Background", m_nPercent > 100);
    m_pClose = SkinDrawing::GetPngGdiPlus(*palette, L"Fund.Close", m_nPercent > 100);
    m_clrText = ToGdi(palette->GetColor(L"Popup.ContextText.White"));
    m_clrCancel[0] = ToGdi(palette->GetColor(L"Popup.Cancel.Bk.Normal.White"));
    m_clrCancel[1] = ToGdi(palette->GetColor(L"Popup.Cancel.Bk.Hover.White"));
    m_clrCancel[2] = ToGdi(palette->GetColor(L"Popup.Cancel.Bk.Press.White"));
  }

  AddItem({L"close", {D(527) - D(15) - D(12), D(12), D(527) - D(12), D(15) + D(12)}, 0});
  AddItem({L"cancel", {D(360), D(245), D(360) + D(62), D(245) + D(24)}, 0});
  AddItem({L"confirm", {D(440), D(245), D(440) + D(62), D(245) + D(24)}, 0});
  m_nResult = 0;

  SQLiteDataManager::GetInstance()->SaveKLineSetInfo();
  if (env) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (auto* factory = dynamic_cast<IDialogFactory*>(env->m_pDialogFactory.p))
      if (CDialog* editor = factory->FindModelessDialog(45, 0); editor && ::IsWindow(editor->GetSafeHwnd()))
        ::PostMessage(editor->GetSafeHwnd(), WM_FORMULA_SAVE_INDEX, 0, 0);
  }
}

void CDlgExit::DrawBackground(CDC* dc, CRect* client) {
  Fill(*dc, *client, RGB(102, 102, 102));
  RECT inner = *client;
  ::InflateRect(&inner, -1, -1);
  Fill(*dc, inner, RGB(238, 239, 244));
  if (m_pBackground) {
    Gdiplus::Graphics graphics(*dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    graphics.DrawImage(m_pBackground, Gdiplus::Rect(1, 1, inner.right - inner.left, D(230)));
  }
  HGDIOBJ old = m_pFont && m_pFont->m_hObject ? ::SelectObject(*dc, m_pFont->m_hObject) : nullptr;
  ::SetBkMode(*dc, TRANSPARENT);
  ::SetTextColor(*dc, RGB(132, 132, 132));
  RECT text{D(26), D(245), D(130), D(270)};
  ::DrawText(*dc, L"是否确认关闭软件？", -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (old) ::SelectObject(*dc, old);
}

void CDlgExit::DrawItem(CDC* dc, HotItem& item) {
  const int state = StateOf(item);
  const RECT& r = item.rcItem;
  if (item.strName == L"close") {
    if (!m_pClose) return;
    const int frame = m_nPercent > 100 ? 28 : 14;
    const int side = m_nPercent > 100 ? D(14) : 14;
    Gdiplus::Graphics graphics(*dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    graphics.DrawImage(m_pClose,
                       Gdiplus::Rect((r.left + r.right - side) / 2, (r.top + r.bottom - side) / 2, side, side),
                       state * frame, 0, frame, frame, Gdiplus::UnitPixel);
    return;
  }
  const bool confirm = item.strName == L"confirm";
  if (confirm) {
    static constexpr COLORREF kFrame[] = {RGB(253, 107, 58), RGB(255, 152, 73), RGB(216, 82, 37)};
    static constexpr COLORREF kInner[] = {RGB(238, 239, 244), RGB(239, 237, 238), RGB(238, 235, 237)};
    Fill(*dc, r, kFrame[state]);
    Fill(*dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kInner[state]);
  } else {
    Fill(*dc, r, m_clrCancel[state]);
  }
  HGDIOBJ old = m_pFont && m_pFont->m_hObject ? ::SelectObject(*dc, m_pFont->m_hObject) : nullptr;
  ::SetBkMode(*dc, TRANSPARENT);
  ::SetTextColor(*dc, m_clrText);
  RECT box = r;
  ::DrawText(*dc, confirm ? L"确定" : L"取消", -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (old) ::SelectObject(*dc, old);
}

void CDlgExit::OnItemClick(HotItem* item) {
  if (item->strName == L"confirm") {
    m_nResult = kConfirm;
    EndDialog(IDOK);
  } else {
    m_nResult = kCancel;
    EndDialog(IDCANCEL);
  }
}

void CDlgExit::OnEscape() {
  m_nResult = kCancel;
  EndDialog(IDCANCEL);
}

INT_PTR CDlgExit::DoModal() {
  CTVXDialogEx::DoModal();
  if (m_nResult != kConfirm) MultiMainFrmManager::GetInstance().SetWindowInfoClear(true);
  return m_nResult;
}
