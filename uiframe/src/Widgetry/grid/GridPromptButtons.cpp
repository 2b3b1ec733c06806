// The prompt overlay of a watch-list grid: six child buttons laid over an empty list or a list of a user
// who is not logged in, their clicks and their colours in the current skin.
#include "ElementButton.h"
#include "GridCtrl.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/SkinDrawing.h"
#include "MissingPiece.h"
#include "PaletteImages.h"
#include "SkinServices.h"

namespace {

enum { kLoginLabel = 0, kLogin = 1, kRegister = 2, kAddSmall = 3, kAddLarge = 4, kAddLabel = 5 };
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The palette's colour form 0x00RRGGBB as a GDI colour.
constexpr COLORREF Rgb(DWORD rrggbb) { return SkinServices::ArgbToColorref(rrggbb); }
constexpr COLORREF kUnset = TButton::kUnset;

int S(int v) { return SkinServices::Scale(v); }
int Max0(int v) { return v < 0 ? 0 : v; }

}  // namespace

TButton* CTGridCtrl::GetPromptButton(int i) const { return i >= 0 && i < 6 ? m_spPrompt[i].p : nullptr; }

void CTGridCtrl::CreatePromptButtons(const wchar_t* pName) {
  const struct {
    bool small;
    const wchar_t* name;
    const wchar_t* text;
    UINT format;
    bool label;
  } made[] = {
      {false, L"btnLoginLabel", L"本地自选易丢失，登录通行证立即同步云端自选", kCentred, true},
      {false, L"btnLoginVz", L"登录通行证，同步自选", kCentred, false},
      {false, L"btnRegisterVz", L"没有账号？点此注册", kCentred, false},
      {true, L"_btnAddChoiceSmall", L"暂无自选，点击添加", DT_VCENTER | DT_SINGLELINE, false},
      {true, L"_btnAddChoice", nullptr, 0, false},
      {false, L"btnAddChoiceLabel", L"暂无自选，点击添加", kCentred, true},
  };
  // Made in the order login, register, login label, small add, large add, add label.
  for (int i : {kLogin, kRegister, kLoginLabel, kAddSmall, kAddLarge, kAddLabel}) {
    const auto& m = made[i];
    CComPtr<TButton> b(m.small ? new (std::nothrow) TButtonP : new (std::nothrow) TButton);
    if (!b || !b->InitObject(pName, &m_info, m.name, this)) continue;
    if (m.text) {
      b->SetText(m.text);
      b->SetAlign(m.format);
    }
    if (m.label) b->SetLabel(true);
    if (i == kAddSmall) b->SetTextPadding({S(19), 0, 0, 0});
    m_spPrompt[i] = b;
  }
}

void CTGridCtrl::LayoutPromptButtons(int W, int H) {
  for (const auto& b : m_spPrompt)
    if (!b) return;
  const int o = S(25);
  const int t = (m_nBarFlags & 0x1) ? m_nBarThickness : 0;
  RECT at[6] = {};
  const auto place = [&](int i, int x, int y, int w, int h) { at[i] = {x, y, x + w, y + h}; };
  const auto topOf = [&](int y0) { return y0 >= 1 ? o + y0 : o; };
  switch (m_nChoiceStyle) {
    case 1: {
      place(kLoginLabel, Max0((W - S(252)) / 2), H - S(t + 66), S(252), S(16));
      const int y = H - S(t + 40), x0 = Max0((W - 2 * S(150) - S(6)) / 2);
      place(kLogin, x0, y, S(150), S(20));
      place(kRegister, x0 + S(150) + S(6), y, S(150), S(20));
      break;
    }
    case 2: {
      const int top = topOf((H - t - S(10) - S(58) - S(16) - o) / 2);
      place(kAddLarge, Max0((W - S(58)) / 2), top, S(58), S(58));
      place(kAddLabel, Max0((W - S(115)) / 2), top + S(10) + S(58), S(115), S(16));
      break;
    }
    case 3: {
      const int top = topOf((H - t - S(16) - o) / 2);
      place(kAddSmall, Max0((W - S(130)) / 2), top, S(130), S(16));
      break;
    }
    case 4: {
      const int top = topOf((H - 2 * S(20) - t - S(5) - S(10) - S(16) - o) / 2);
      place(kAddSmall, Max0((W - S(130)) / 2), top, S(130), S(16));
      const int x = Max0((W - S(150)) / 2);
      place(kLogin, x, top + S(16) + S(10), S(150), S(20));
      place(kRegister, x, top + S(16) + S(10) + S(20) + S(5), S(150), S(20));
      break;
    }
    case 5: {
      const int top = topOf((H - 2 * S(20) - t - S(5) - S(15) - S(10) - S(58) - S(16) - o) / 2);
      place(kAddLarge, Max0((W - S(58)) / 2), top, S(58), S(58));
      place(kAddLabel, Max0((W - S(115)) / 2), top + S(10) + S(58), S(115), S(16));
      const int x = Max0((W - S(150)) / 2), y = top + S(10) + S(58) + S(15) + S(16);
      place(kLogin, x, y, S(150), S(20));
      place(kRegister, x, y + S(20) + S(5), S(150), S(20));
      break;
    }
    default:
      break;
  }
  for (int i = 0; i < 6; ++i) {
    const RECT& r = at[i];
    m_spPrompt[i]->MoveContainer(r.left, r.top, r.right - r.left, r.bottom - r.top);
    const bool shown = r.right > r.left && r.bottom > r.top;
    if (shown != (m_spPrompt[i]->IsShow() != 0)) m_spPrompt[i]->Show(shown, 0);
  }
}

void CTGridCtrl::ChangeSkinColor(const CLIENT_SKIN_COLOR&) {
  CComPtr<CARPalette> palette = SkinServices::ImagePalette();
  if (!palette) return;
  const auto dui = [](const wchar_t* key) { return SkinServices::GetDuiColor(key); };
  if (TButton *label = m_spPrompt[kLoginLabel], *login = m_spPrompt[kLogin], *reg = m_spPrompt[kRegister];
      label && login && reg) {
    CFont* font = SkinDrawing::GetFont(*palette, L"CommonFont.ChineseCharacters", true);
    if (ColorConfig::GetInstance()->GetClientSkinColor() == CLIENT_SKIN_COLOR_WHITE) {
      label->SetBackgroundColor(dui(L"FrameBk"), kUnset, kUnset, kUnset, false);
      label->SetTextColor(Rgb(0x7A706A), kUnset, kUnset, kUnset);
      label->SetFont(font);
      login->SetBackgroundColor(Rgb(0x3A6BFD), Rgb(0x4E7BFF), Rgb(0x4F50C8), kUnset, false);
      login->SetTextColor(Rgb(0xFFFFFF), kUnset, kUnset, kUnset);
      login->SetFont(font);
      reg->SetFont(font);
      reg->SetParentBkColor(dui(L"FrameBk"));
      reg->SetBackgroundColor(Rgb(0xFFFFFF), Rgb(0xFFFFFF), Rgb(0xFFFFFF), kUnset, false);
      reg->SetTextColor(Rgb(0x7A706A), kUnset, kUnset, kUnset);
      reg->SetBorderColor(Rgb(0x3A6BFD), Rgb(0x4E7BFF), Rgb(0x4F50C8), kUnset);
    } else {
      login->SetBackgroundColor(dui(L"BtnStyle4.BkNormal"), dui(L"BtnStyle4.BkHot"), dui(L"BtnStyle4.BkPushed"), kUnset,
                                false);
      login->SetTextColor(dui(L"BtnStyle4.Text"), kUnset, kUnset, kUnset);
      login->SetFont(font);
      reg->SetFont(font);
      reg->SetParentBkColor(dui(L"FrameBk"));
      reg->SetBackgroundColor(Rgb(0x1F2843), Rgb(0x232B43), Rgb(0x1C2339), kUnset, false);
      reg->SetTextColor(dui(L"BtnStyle3.Text"), kUnset, kUnset, kUnset);
      reg->SetBorderColor(dui(L"BtnStyle3.BorderNormal"), dui(L"BtnStyle3.BorderHot"), dui(L"BtnStyle3.BorderPushed"),
                          kUnset);
      label->SetBackgroundColor(dui(L"FrameBk"), kUnset, kUnset, kUnset, false);
      label->SetTextColor(Rgb(0xB6AEAB), kUnset, kUnset, kUnset);
      label->SetFont(font);
    }
  }
  auto* small = static_cast<TButtonP*>(m_spPrompt[kAddSmall].p);
  auto* large = static_cast<TButtonP*>(m_spPrompt[kAddLarge].p);
  if (TButton* label = m_spPrompt[kAddLabel]; label && large && small) {
    label->SetBackgroundColor(GlobalConfig::g_ClrFrameBk, kUnset, kUnset, kUnset, false);
    label->SetTextColor(GlobalConfig::g_ClrTagTextNormal, kUnset, kUnset, kUnset);
    label->SetFont(GlobalConfig::g_pFontText);
    large->SetBackgroundColor(GlobalConfig::g_ClrFrameBk, kUnset, kUnset, kUnset, false);
    large->SetImage(PaletteImages::GetPngGdiPlus(*palette, L"Choice.AddBig"), TButton::kOneImagePerState);
    small->SetFont(GlobalConfig::g_pFontText);
    small->SetBackgroundColor(GlobalConfig::g_ClrMenuBk, kUnset, kUnset, kUnset, false);
    small->SetImage(PaletteImages::GetPngGdiPlus(*palette, L"Choice.AddSmall"), TButton::kOneImagePerState);
    small->SetTextColor(GlobalConfig::g_ClrTagTextNormal, GlobalConfig::g_ClrTagTextHover,
                        GlobalConfig::g_ClrTagTextPress, kUnset);
  }
}

// A click of a prompt button (a child's notification with code 0).
bool CTGridCtrl::OnPromptClick(DWORD from) {
  const auto is = [&](int i) { return m_spPrompt[i] && m_spPrompt[i]->GetID() == from; };
  if (is(kLogin)) {
    NoteMissingPiece(L"Widgetry", L"quote account log-on again (CTradeCoperation::ReLogonQuoteAccount)");
  } else if (is(kRegister)) {
    NoteMissingPiece(L"Widgetry", L"registration page (CTradeCoperation::OpenBrowserWithRegister)");
  } else if (is(kAddLarge) || is(kAddSmall)) {
    SendMessageToParent(0, 0, GRID_NM_ADD_CHOICE);
  } else {
    return false;
  }
  return true;
}
