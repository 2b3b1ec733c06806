#include "DMessageBox.h"

#include <algorithm>
#include <cwchar>

#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "MissingPiece.h"
#include "SysDPI.h"
#include "gfx/gdiplus.h"
#include "Marketcore/ColorConfig.h"
#include "win/crt.h"
#include "win/timer.h"
#include "win/windowpos.h"

namespace {

void NoteMissing(const std::wstring& what) { NoteMissingPiece(L"Popdeck", L"[DMessageBox]:" + what); }

bool AskCode(const std::function<bool(const MarketCode&)>& f, const wchar_t* what, const MarketCode& code) {
  if (f) return f(code);
  NoteMissing(what);
  return false;
}

std::wstring Format(const wchar_t* format, int a, int b = 0) {
  wchar_t text[64];
  swprintf(text, 64, format, a, b);
  return text;
}

// The server clock as seconds since the epoch; 0 without a quote center (every notice with an end passes).
int64_t ServerSeconds() {
  if (!QuoteCenter::IsInstanced()) {
    NoteMissing(L"quote center server clock");
    return 0;
  }
  return int64_t(QuoteCenter::GetInstance()->GetServerDateTime());
}

}  // namespace

DMessageBoxNeighbours& GetDMessageBoxNeighbours() {
  static DMessageBoxNeighbours hooks;
  return hooks;
}

LPVOID DMessageBoxIcon::GetInterface(LPCTSTR name) {
  if (_wcsicmp(name, L"DMessageBoxIcon") == 0) return this;
  return CButtonUI::GetInterface(name);
}

void DMessageBoxIcon::PaintStatusImage(HDC hDC) {
  if (m_strImagePath.empty()) return CButtonUI::PaintStatusImage(hDC);
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* factory = env ? dynamic_cast<IBitmapFactory*>(env->m_pBitmapFactory.p) : nullptr;
  if (!factory) {
    NoteMissing(L"bitmap factory (environment slot 12)");
    return;
  }
  Gdiplus::Image* image = factory->LoadImageFile(m_strImagePath.c_str(), true);
  if (!image) return;
  const RECT r = GetPos();
  Gdiplus::Graphics graphics(hDC);
  graphics.DrawImage(image, Gdiplus::Rect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

DMessageBox::DMessageBox() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (const auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
      dpi && dpi->m_nScaleMode != 0 && dpi->GetScalePercent() > 100)
    m_fDpi = float(dpi->GetScalePercent()) / 100.0f;
  Create(nullptr, L"", WS_POPUP | WS_MINIMIZEBOX, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
         CW_USEDEFAULT, CW_USEDEFAULT);
}

DuiLib::CControlUI* DMessageBox::CreateControl(LPCTSTR className) {
  if (className && _wcsicmp(className, L"DMessageBoxIcon") == 0) return new DMessageBoxIcon;
  return DuiDialogBase::CreateControl(className);
}

void DMessageBox::InitWindow() {
  DuiDialogBase::InitWindow();
  if (auto* list = dynamic_cast<DuiLib::CContainerUI*>(m_pm.FindControl(L"message_box_list"))) {
    list->EnableScrollBar(true, false);
    if (DuiLib::CScrollBarUI* bar = list->GetVerticalScrollBar()) bar->ApplyAttributeList(GetThinVScrollStyle(true));
  }
}

BOOL DMessageBox::SetParam(IUnknown* param) {
  CComPtr<CPackager<tagMessageMenu>> package(dynamic_cast<CPackager<tagMessageMenu>*>(param));
  if (!package) return FALSE;
  m_nTarget = package->m_data.target;
  m_nLeft = package->m_data.left;
  m_nTop = package->m_data.top;
  m_code = package->m_data.code;
  ApplySkinColors();
  FillRows();
  MessageBoxInterface::GetInstance()->SetMessageBoxContainerHwnd4MessageBoxData(GetHWND());
  return TRUE;
}

LRESULT DMessageBox::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  if (msg == WM_MESSAGE_BOX_DOWNLOADED || msg == WM_MESSAGE_BOX_DATA_READY) FillRows();
  return DuiDialogBase::HandleCustomMessage(msg, wParam, lParam, handled);
}

void DMessageBox::FillRows() {
  std::wstring stopTime;
  if (DERURIR::QuoteVarietyData* varieties = DERURIR::QuoteVarietyData::GetInstance())
    stopTime = varieties->GetStopTime(m_code).GetString();
  const int64_t now = ServerSeconds();
  MessageBoxData* store = MessageBoxData::GetInstance();
  std::vector<MessageBoxItem> rows;
  store->ReadAndSortMessageBoxDataByBusinessLogic(m_code, rows, 1, true);
  const DMessageBoxNeighbours& h = GetDMessageBoxNeighbours();
  const bool special = AskCode(h.isOpenSpecialAuthVarietyRight, L"special-authority rights (InvestorTradeRight)", m_code);
  const bool depthVirtual = AskCode(h.isDepthVirtualOption, L"risk warnings (RiskWarning::IsDepthVirtualOption)", m_code);
  m_vecItems.clear();
  for (MessageBoxItem& row : rows) {
    if (row.type == 7 && special) continue;
    if (row.type == 12 && !depthVirtual) continue;
    if (row.endTime / 1000 < now) continue;
    if (row.type == 0 || row.type == 11) {
      if (stopTime.empty()) continue;
      row.content = WStringToGbk(stopTime);
    }
    m_vecItems.push_back(std::move(row));
  }
  store->AddDelayServerMsg(m_vecItems, uint8_t(m_code.market));
  store->AddCMEMarketSignMsg(m_vecItems, uint8_t(m_code.market));
  store->AddWaipanRealTimeMarketSignMsg(m_vecItems, uint8_t(m_code.market));

  const int shown = std::min<int>(int(m_vecItems.size()), kRows);
  int filled = 0;
  for (int i = 0; i < kRows; ++i) {
    DuiLib::CControlUI* line = m_pm.FindControl(Format(L"message%d", i).c_str());
    if (i < shown) {
      FillRow(i, m_vecItems[size_t(i)]);
      if (line && line->IsVisible()) ++filled;
    } else if (line) {
      line->SetVisible(false);
    }
  }
  const int width = int(552 * m_fDpi);
  const int height = int(float(32 * std::min(filled, 8)) * m_fDpi) + 2;
  ::SetWindowPos(GetHWND(), nullptr, m_nLeft, m_nTop, width, height, SWP_NOACTIVATE | SWP_NOZORDER);
}

void DMessageBox::FillRow(int row, const MessageBoxItem& item) {
  auto find = [&](const wchar_t* format) { return m_pm.FindControl(Format(format, row).c_str()); };
  DuiLib::CControlUI* line = find(L"message%d");
  auto* arrow = find(L"hideArrow%d");
  auto* icon = dynamic_cast<DMessageBoxIcon*>(find(L"icon%d"));
  auto* text = dynamic_cast<DuiLib::CLabelUI*>(find(L"edit%d"));
  auto* detail = dynamic_cast<DuiLib::CButtonUI*>(find(L"detail%d"));
  auto* measure = dynamic_cast<DuiLib::CLabelUI*>(m_pm.FindControl(L"textSize"));
  if (!line || !arrow || !icon || !text || !detail || !measure) return;  // a row the skin lacks

  const CString detailCaption = GbkToCString(item.linkText.c_str());
  detail->SetText(detailCaption.GetString());
  arrow->SetVisible(row == 0);
  const int left = row == 0 ? 5 : 26;
  icon->SetAttribute(L"dpi_padding", row == 0 ? L"5,8,0,0" : L"26,8,0,0");

  int iconWidth = 16, iconHeight = 16;
  if (item.type >= 1000 && item.type <= 1010) {
    icon->SetImagePath(L"");
    icon->SetBkImage(L"file = 'Derurir.TradeText' source='0,0,28,16'");
    iconWidth = 28;
  } else if (const std::wstring path = MessageBoxInterface::GetInstance()->GetMessageboxImagePath(item); !path.empty()) {
    icon->SetBkImage(L"");
    icon->SetImagePath(path);
    iconWidth = item.pcIconWidth;
    iconHeight = item.pcIconHeight;
    icon->SetAttribute(L"dpi_padding", Format(L"%d,%d,0,0", left, 16 - iconHeight / 2).c_str());
  } else {
    icon->SetImagePath(L"");
    icon->SetBkImage(ClientSkin() == CLIENT_SKIN_COLOR_WHITE ? L"file = 'MESSAGEBOX.2_RED' source='0,0,16,16'"
                                                              : L"file = 'MESSAGEBOX.2_YELLOW' source='0,0,16,16'");
  }
  icon->SetFixedWidth_DPI(iconWidth);
  icon->SetFixedHeight_DPI(iconHeight);

  const CString content = GbkToCString(item.content.c_str());
  text->SetText(content.GetString());
  line->SetVisible(!content.IsEmpty());
  line->SetFixedHeight_DPI(32);

  measure->SetText(content.GetString());
  const int textWidth = measure->EstimateTextWidth();
  measure->SetText(detailCaption.GetString());
  const int detailWidth = measure->EstimateTextWidth();
  const int room = int(500 * m_fDpi);
  const int iconPixels = int(float(iconWidth) * m_fDpi);
  text->SetFixedWidth(textWidth + detailWidth + iconPixels <= room ? textWidth + 2 : room - detailWidth - iconPixels);
  text->SetAttribute(L"dpi_textpadding", L"0,3,0,2");
  detail->SetFixedWidth(detailWidth);
  detail->SetAttribute(L"dpi_padding", L"10,6,0,0");
  detail->SetVisible(!item.link.empty() || item.type > 998);
}

void DMessageBox::Notify(DuiLib::TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const std::wstring name = msg.pSender->GetName().GetString();
    if (name.find(L"hideArrow") != std::wstring::npos) {
      ::KillTimer(GetHWND(), 10);
      ShowWindow(false, false);
      return;
    }
    if (const size_t at = name.find(L"detail"); at != std::wstring::npos) {
      const std::wstring digits = name.substr(at + 6);
      const int index = digits.empty() ? -1 : _wtoi(digits.c_str());
      if (index >= 0 && size_t(index) < m_vecItems.size()) {
        const MessageBoxItem& item = m_vecItems[size_t(index)];
        if (QuoteCenter::IsInstanced())
          QuoteCenter::GetInstance()->PostMsgToWndOrContainer(m_nTarget, WM_MESSAGE_BOX_DETAIL, unsigned(item.id),
                                                              long(item.type));
        else
          NoteMissing(L"quote center (PostMsgToWndOrContainer)");
      }
      return;
    }
  }
  DuiDialogBase::Notify(msg);
}
