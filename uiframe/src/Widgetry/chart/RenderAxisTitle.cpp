// The title row above the main grid.
#include "RenderAxisTitle.h"

#include <cmath>

#include "ChartPane.h"
#include "ChartStyle.h"
#include "D2DResources.h"
#include "RenderWindow.h"

RenderAxisTitle::RenderAxisTitle(RenderContext* context, ChartPane* pane) : m_context(context), m_pane(pane) {
  for (D2D1_COLOR_F& c : m_colors) c = D2D1::ColorF(0xFFFFFF);
  m_changeNames[0] = m_changeNames[1] = L"涨跌";
}

int RenderAxisTitle::S(int v) const { return m_context ? m_context->ScaleByDpi(v) : v; }

std::wstring RenderAxisTitle::FormatAmount(double x) {
  const double a = std::fabs(x);
  wchar_t buf[64];
  if (a > 999999999999.9999) {
    swprintf(buf, 64, L"%.2f万亿", x / 1e12);
  } else if (a > 99999999.9999) {
    swprintf(buf, 64, L"%.2f亿", x / 1e8);
  } else if (a > 9999.9999) {
    swprintf(buf, 64, L"%.2f万", x / 1e4);
  } else {
    swprintf(buf, 64, L"%.0f", x);
  }
  return buf;
}

void RenderAxisTitle::SetBar(const tagQuoteKLine& bar, const tagQuoteKLine& previous, double ref, int decimals) {
  auto price = [&](double v) {
    wchar_t buf[64];
    swprintf(buf, 64, L"%.*f", decimals, v);
    return std::wstring(buf);
  };
  const ChartStyle& style = *ChartStyle::GetInstance();
  const D2D1_COLOR_F up = style.D2DColor(chartstyle::kColorCandlestickRedBorder),
                     down = style.D2DColor(chartstyle::kColorCandlestickGreenBorder),
                     plain = style.D2DColor(chartstyle::kColorLabel);
  auto colour = [&](double v) { return v > ref + 1e-9 ? up : v < ref - 1e-9 ? down : plain; };
  const double values[] = {bar.open, bar.high, bar.low, bar.close};
  for (int i = 0; i < 4; ++i) {
    m_values[kOpen + i] = price(values[i]);
    m_colors[kOpen + i] = colour(values[i]);
  }
  m_values[kAverage] = price(bar.average);
  m_colors[kAverage] = colour(bar.average);
  m_values[kSettlement] = price(bar.settlement);
  m_colors[kSettlement] = colour(bar.settlement);
  const double change = bar.close - ref;
  m_values[kChange] = price(change);
  m_colors[kChange] = colour(bar.close);
  wchar_t buf[64];
  swprintf(buf, 64, L"%.2f%%", std::fabs(ref) > 1e-5 ? change / ref * 100 : 0.0);
  m_values[kChangePct] = buf;
  m_colors[kChangePct] = colour(bar.close);
  swprintf(buf, 64, L"%.2f%%", std::fabs(ref) > 1e-5 ? (bar.high - bar.low) / ref * 100 : 0.0);
  m_values[kAmplitude] = buf;
  m_colors[kAmplitude] = plain;
  m_values[kVolume] = FormatAmount(static_cast<double>(bar.volume));
  m_values[kAmount] = FormatAmount(static_cast<double>(bar.amount));
  m_values[kOI] = FormatAmount(static_cast<double>(bar.openInterest));
  m_values[kOIChange] = FormatAmount(static_cast<double>(bar.openInterest) - static_cast<double>(previous.openInterest));
  for (Slot s : {kVolume, kAmount, kOI, kOIChange}) m_colors[s] = plain;
}

void RenderAxisTitle::DrawTitleRow(CRenderTarget* target) {
  D2DResources* res = m_context ? m_context->resources : nullptr;
  if (!target || !res) return;
  struct Def {
    const wchar_t* name;
    int slot;
  };
  std::vector<Def> defs;
  if (m_period == 600) {
    defs = {{L"价", kTickPrice}, {L"量", kTickVolume}, {L"增", kTickOIChange}, {L"开平", kTickOpenClose}};
  } else if (m_period == 0) {
    defs = {{L"价", kMinutePrice}, {m_changeNames[0].c_str(), kMinuteChange}, {L"", kMinuteChangePct},
            {L"均", kMinuteAverage}, {L"量", kMinuteVolume}, {L"额", kMinuteAmount}};
    if (m_openInterest) defs.insert(defs.end(), {{L"仓", kMinuteOI}, {L"增", kMinuteOIChange}});
  } else if (m_openInterest) {
    defs = {{L"开", kOpen},      {L"高", kHigh},  {L"低", kLow},         {L"收", kClose},
            {L"均", kAverage},   {L"结", kSettlement}, {m_changeNames[1].c_str(), kChange}, {L"", kChangePct},
            {L"振", kAmplitude}, {L"量", kVolume}, {L"额", kAmount},     {L"仓", kOI}, {L"增", kOIChange}};
  } else {
    defs = {{L"开", kOpen},   {L"高", kHigh},   {L"低", kLow},    {L"收", kClose}, {m_changeNames[1].c_str(), kChange},
            {L"", kChangePct}, {L"振", kAmplitude}, {L"量", kVolume}, {L"额", kAmount}};
  }
  auto nameWidth = [&](const std::wstring& name) {
    int w = static_cast<int>(name.size()) * S(14);
    for (wchar_t ch : name)
      if (ch == L'(' || ch == L')') w -= S(12);
    return w;
  };
  m_items.clear();
  int x = S(m_period == 0 ? 15 : 13);
  for (const Def& d : defs) {
    const std::wstring name = d.name, value = m_values[d.slot];
    const int nameW = nameWidth(name);
    int valueW = static_cast<int>(value.size()) * S(7);
    for (wchar_t ch : value) {
      if (ch == L'.') {
        valueW -= S(7);
      } else if (ch == L'%') {
        valueW += S(3);
      } else if (ch == L'-') {
        valueW -= S(2);
      } else if (ch < L'0' || ch > L'9') {
        valueW += S(7);
      }
    }
    const int width = valueW + (nameW ? nameW + 5 : 0);
    m_items.push_back({name, value, RECT{x, 0, x + width, S(24)}});
    x += width + 15;
  }
  const D2D1_COLOR_F nameColour = ChartStyle::GetInstance()->D2DColor(chartstyle::kBottomTextNormal);
  const float top = static_cast<float>(m_top), bottom = static_cast<float>(m_top + S(24));
  for (const Item& it : m_items) {
    const int nameW = nameWidth(it.name);
    const int valueX = nameW ? it.rect.left + nameW + 5 : it.rect.left;
    if (nameW && valueX <= m_availableWidth)
      res->DrawTextInRect(target, nameColour, it.name,
                          D2D1::RectF(static_cast<float>(it.rect.left), top, static_cast<float>(valueX), bottom), 0);
    if (it.rect.right > m_availableWidth) continue;
    for (int s = 0; s < kSlots; ++s) {
      if (m_values[s] != it.value) continue;
      res->DrawTextInRect(target, m_colors[s], it.value,
                          D2D1::RectF(static_cast<float>(valueX), top, static_cast<float>(it.rect.right), bottom), 0);
      break;
    }
  }
}
