#include "DOptionMarkMenu.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "DialogFactory.h"
#include "Marketcore/ColorConfig.h"
#include "win/input.h"
#include "win/windowpos.h"

namespace {
int S(int v, double s) { return int(std::lround(v * s)); }
}  // namespace

DOptionMarkMenu::DOptionMarkMenu() {
  Create(nullptr, L"", WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 0, 0, 0, 0);
}

int DOptionMarkMenu::MenuHeight(const std::vector<Option::tagOptionMarkGroup>& groups, double s) {
  int h = 1 + int(groups.size()) * (S(10, s) + S(4, s) + S(6, s) + S(16, s) + 1);
  for (const auto& g : groups) h += int((g.choices.size() + kPerRow - 1) / kPerRow) * S(26, s);
  return h;
}

BOOL DOptionMarkMenu::SetParam(IUnknown* param) {
  auto* package = dynamic_cast<CPackager<Option::tagOptionMarkMenu>*>(param);
  if (!package || !m_hWnd) return FALSE;
  m_param = package->m_data;
  const int percent = DpiScaleOfService();
  const double s = percent > 100 ? percent / 100.0 : 1.0;
  const int h = MenuHeight(m_param.groups, s);
  const int w = S(440, s) + S(12, s);
  if (DuiLib::CControlUI* layout = m_pm.FindControl(L"option_mark_menu_layout")) layout->SetFixedHeight(h - 2);
  const int skin = ClientSkin();
  if (auto* bk = dynamic_cast<DuiLib::CContainerUI*>(m_pm.FindControl(L"option_mark_menu_bk"))) {
    const bool light = m_param.lightStyle != 0;
    bk->SetBkColor(light ? 0xFFF2F2F2 : skin == CLIENT_SKIN_COLOR_WHITE ? 0xFFFAFAFA : 0xFF21262D);
    bk->SetBorderColor(light ? 0xFF81848A : skin == CLIENT_SKIN_COLOR_WHITE ? 0xFFFFA385 : 0xFF984C33);
    if (DuiLib::CScrollBarUI* bar = bk->GetVerticalScrollBar()) bar->ApplyAttributeList(GetThinVScrollStyle(true));
  }
  // The screen as the window system reports it; the menu goes below the button, else above, else where
  // there is more room, shortened to fit.
  RECT screen{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
  int y = m_param.y + m_param.anchorHeight;
  int height = h;
  if (y + h > screen.bottom) {
    if (m_param.y - h >= screen.top) {
      y = m_param.y - h;
    } else {
      const int above = std::max(0, int(m_param.y - screen.top));
      const int below = std::max(0, int(screen.bottom - m_param.anchorHeight - m_param.y));
      if (below > above) {
        height = int(screen.bottom) - y;
      } else {
        y = int(screen.top);
        height = above;
      }
    }
  }
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_param.x, y, w, height, SWP_NOACTIVATE);
  BuildGrid(s);
  ShowWindow(true, true);
  return TRUE;
}

void DOptionMarkMenu::BuildGrid(double s) {
  auto* layout = dynamic_cast<DuiLib::CContainerUI*>(m_pm.FindControl(L"option_mark_menu_layout"));
  if (!layout) return;
  layout->RemoveAll();
  const int skin = ClientSkin();
  const bool light = m_param.lightStyle != 0;
  const bool white = skin == CLIENT_SKIN_COLOR_WHITE;
  const DWORD titleColor = white ? 0xFF333B47 : skin == CLIENT_SKIN_COLOR_BLACK ? 0xFFFFFFFF : 0xFFDDDDDD;
  DWORD hot, pushed, text, pushedText;
  if (light) hot = 0xFFE9E9E9, pushed = 0xFFDBDBDB, text = pushedText = 0xFF333B47;
  else if (white) hot = 0xFFEBECF5, pushed = 0xFFE7E8F3, text = 0xFF6A707A, pushedText = 0xFF111111;
  else hot = 0xFF30353E, pushed = 0xFF383E47, text = skin == CLIENT_SKIN_COLOR_BLACK ? 0xFFFFFFFF : 0xFFABAEB6,
       pushedText = 0xFFFFFFFF;
  for (size_t g = 0; g < m_param.groups.size(); ++g) {
    const Option::tagOptionMarkGroup& group = m_param.groups[g];
    auto* title = new DuiLib::CLabelUI;
    title->SetFixedHeight(S(16, s));
    title->SetPadding(RECT{S(14, s) - 1, S(10, s), 0, S(6, s)});
    title->SetText(group.title.GetString());
    title->SetFont(11);
    title->SetTextColor(titleColor);
    layout->Add(title);
    if (!group.choices.empty()) {
      DuiLib::CHorizontalLayoutUI* row = nullptr;
      for (size_t i = 0; i < group.choices.size(); ++i) {
        const Option::tagOptionMarkChoice& choice = group.choices[i];
        if (i % kPerRow == 0) {
          row = new DuiLib::CHorizontalLayoutUI;
          row->SetFixedHeight(S(26, s));
          layout->Add(row);
        }
        auto* button = new DuiLib::CButtonUI;
        row->Add(button);
        button->SetFixedWidth(S(106, s));
        button->SetText(choice.text.GetString());
        button->SetFont(11);
        if (button->EstimateTextWidth() > S(106, s) - S(6, s)) button->SetFont(8);
        button->SetTextStyle(DT_SINGLELINE | DT_VCENTER);
        button->SetAttribute(L"cursor", L"hand");
        button->SetTextPadding(RECT{S(6, s), 0, 0, 0});
        if (i % kPerRow == 0) button->SetPadding(RECT{S(14, s) - S(6, s) - 1, 0, 0, 0});
        button->SetTag(UINT_PTR(uint32_t(choice.id)));
        button->SetUserData(std::to_wstring(choice.market).c_str());
        button->SetHotBkColor(hot);
        button->SetPushedBkColor(pushed);
        button->SetTextColor(text);
        button->SetPushedTextColor(pushedText);
        // The current choice is marked outside the first (frequently viewed) group.
        if (g > 0 && choice.market == m_param.currentMarket && choice.id == m_param.currentId &&
            choice.text == m_param.currentText) {
          if (light) {
            button->SetBkColor(0xFFDBDBDB);
          } else {
            button->SetTextColor(white ? 0xFF111111 : 0xFFFFFFFF);
            button->SetBkColor(white ? 0xFFE7E8F3 : 0xFF383E47);
          }
        }
      }
      auto* spacer = new DuiLib::CControlUI;
      spacer->SetFixedHeight(S(4, s));
      layout->Add(spacer);
    }
    if (g + 1 < m_param.groups.size()) {
      auto* line = new DuiLib::CControlUI;
      line->SetFixedHeight(1);
      line->SetBkColor(white ? 0xFFDCE3EB : 0xFF373E4D);
      layout->Add(line);
    }
  }
}

void DOptionMarkMenu::Notify(DuiLib::TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetParent() &&
      msg.pSender->GetParent()->GetParent() == m_pm.FindControl(L"option_mark_menu_layout")) {
    if (!m_param.onSelect) return;  // nothing to answer: the grid stays
    const uint16_t market = uint16_t(_wtoi(msg.pSender->GetUserData().GetString()));
    const int32_t id = int32_t(msg.pSender->GetTag());
    const CString text(msg.pSender->GetText().GetString());
    const auto onSelect = m_param.onSelect;  // the answer may set new parameters
    onSelect(market, id, text);
    ShowWindow(false, false);
    return;
  }
  DuiDialogBase::Notify(msg);
}

LRESULT DOptionMarkMenu::ResponseDefaultKeyEvent(WPARAM key) {
  if (key == VK_ESCAPE) {
    ShowWindow(false, false);
    return TRUE;
  }
  return WindowImplBase::ResponseDefaultKeyEvent(key);
}

LRESULT DOptionMarkMenu::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled) {
  ShowWindow(false, false);
  handled = TRUE;
  return 0;
}
