#include "Marketcore/MarketChangeEventData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/KnownStock.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/refdata/QuoteVariety.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "win/codepage.h"
#include "win/profile.h"

namespace {

MarketChangeEventData* g_instance = nullptr;

constexpr wchar_t kSection[] = L"QuoteAbnormalContractSelect";
constexpr wchar_t kKey[] = L"type";
constexpr DWORD kValueChars = 100;  // a longer value is cut at 99 characters
constexpr int kMainContractVarieties = 2;

enum class Content { kNone, kPercent, kPrice, kLots };
enum class Tone { kRed, kGreen };
struct KindRow {
  const wchar_t* title;
  Tone tone;
  Content content;
};
constexpr KindRow kKinds[14] = {
    {L"大幅上涨", Tone::kRed, Content::kPercent},   {L"大幅下跌", Tone::kGreen, Content::kPercent},
    {L"火箭发射", Tone::kRed, Content::kPercent},   {L"快速反弹", Tone::kRed, Content::kPercent},
    {L"加速下跌", Tone::kGreen, Content::kPercent}, {L"高台跳水", Tone::kGreen, Content::kPercent},
    {L"封涨停板", Tone::kRed, Content::kPrice},     {L"封跌停板", Tone::kGreen, Content::kPrice},
    {L"打开涨停", Tone::kRed, Content::kPrice},     {L"打开跌停", Tone::kGreen, Content::kPrice},
    {L"大笔开多", Tone::kRed, Content::kLots},      {L"大笔开空", Tone::kGreen, Content::kLots},
    {L"顶级多单", Tone::kRed, Content::kLots},      {L"顶级空单", Tone::kGreen, Content::kLots}};

const KindRow* RowOf(uint64_t kind) { return kind >= 1 && kind <= 14 ? &kKinds[kind - 1] : nullptr; }

// The fixed selection keys: "1" to "10" with their names; the exchange keys name a market (0: none).
struct FixedKey {
  const char* key;
  const wchar_t* name;
  uint16_t market;
};
constexpr FixedKey kFixedKeys[] = {{"1", L"自选期货", 0}, {"2", L"我的持仓", 0}, {"3", L"主力", 0},
                                   {"4", L"指数", 159},   {"5", L"上期所", 113}, {"6", L"大商所", 114},
                                   {"7", L"郑商所", 115}, {"8", L"广期所", 225}, {"9", L"上期能源", 142},
                                   {"10", L"中金所", 220}};

const FixedKey* FixedKeyOf(const std::string& key) {
  for (const FixedKey& k : kFixedKeys)
    if (key == k.key) return &k;
  return nullptr;
}

std::vector<QuoteVariety::stVariety> Varieties() {
  std::vector<QuoteVariety::stVariety> list;
  QuoteVariety::GetInstance().GetQuoteVarietyData(kMainContractVarieties, list);
  return list;
}

std::wstring SelectionFile() {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\user\\CommonConfig.ini";
}

template <class R, class F, class... A>
R Ask(const F& f, const char* what, R fallback, A&&... args) {
  if (!f) {
    NoteMissingQuoteCenterNeighbour(what);
    return fallback;
  }
  return f(std::forward<A>(args)...);
}

}  // namespace

MarketEventNeighbours& GetMarketEventNeighbours() {
  static MarketEventNeighbours n;
  return n;
}

MarketChangeEventData* MarketChangeEventData::GetInstance() {
  if (!g_instance) g_instance = new MarketChangeEventData();
  return g_instance;
}

void MarketChangeEventData::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

MarketChangeEventData::MarketChangeEventData() { LoadSelectAbormalType(); }

void MarketChangeEventData::ClearData() {
  m_vecEvents.clear();
  ++m_nVersion;
}

void MarketChangeEventData::EmplaceBackData(std::vector<CacheQtEvent>&& events) {
  if (events.empty()) return;
  m_vecEvents.insert(m_vecEvents.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
  ++m_nVersion;
}

void MarketChangeEventData::EmplaceFrontData(std::vector<CacheQtEvent>&& events) {
  if (events.empty()) return;
  m_vecEvents.insert(m_vecEvents.begin(), std::make_move_iterator(events.begin()),
                     std::make_move_iterator(events.end()));
  ++m_nVersion;
}

void MarketChangeEventData::RelaceAllWithNewData(std::vector<CacheQtEvent>&& events) {
  m_vecEvents.swap(events);
  ++m_nVersion;
}

// ---- display ----

CString MarketChangeEventData::GetQuoteAbnormalTitle(const CacheQtEvent& e) const {
  const KindRow* row = RowOf(e.kind);
  return row ? CString(row->title) : CString();
}

uint32_t MarketChangeEventData::GetQuoteAbnormalColor(const CacheQtEvent& e) const {
  const KindRow* row = RowOf(e.kind);
  const COLORREF c = !row                     ? GlobalConfig::g_ClrPankouDataValueText
                     : row->tone == Tone::kRed ? GlobalConfig::g_ClrQuoteTextRed
                                               : GlobalConfig::g_ClrQuoteTextGreen;
  return GlobalConfig::RGB2ARGB(c, 255);
}

CString MarketChangeEventData::GetQuoteAbnormalContent(const CacheQtEvent& e) const {
  const KindRow* row = RowOf(e.kind);
  CString out;
  if (!row) return out;
  const std::wstring value = win::MultiByteToWide(e.value, CP_GBK);
  switch (row->content) {
    case Content::kPercent:
      out.Format(L"%.2f%%", std::strtod(e.value.c_str(), nullptr) / 100.0);
      break;
    case Content::kPrice: {
      MarketUnitItem item{std::wstring(), -1, 2, 100, 2};
      float divisor = 1.0f;
      int decimals = 0;
      if (MarketInfoV2::GetInstance()->GetMarketInfo(item, MarketCode(e.market, e.code))) {
        divisor = std::pow(10.0f, static_cast<float>(item.float_base));
        // A figure from the server must not turn into a format the formatter cannot take.
        decimals = std::clamp(item.decimal, 0, 10);
      }
      CString format;
      format.Format(L"%%.%df", decimals);
      out.Format(format.GetString(), std::wcstod(value.c_str(), nullptr) / divisor);
      break;
    }
    case Content::kLots:
      out.Format(L"%s手", value.c_str());
      break;
    case Content::kNone:
      break;
  }
  return out;
}

CString MarketChangeEventData::GetLastAbnormalCodeName() const {
  if (m_vecEvents.empty()) return CString();
  const CacheQtEvent& e = m_vecEvents.back();
  const StockInfo* stock = FindKnownStock(MarketCode(e.market, e.code));
  if (!stock) return CString();
  return CString(win::MultiByteToWide(std::string(stock->name, strnlen(stock->name, sizeof stock->name)), CP_GBK)
                     .c_str());
}

uint32_t MarketChangeEventData::GetLastAbnormalColor() const {
  return m_vecEvents.empty() ? 0 : GetQuoteAbnormalColor(m_vecEvents.back());
}

CString MarketChangeEventData::GetLastAbnormalDesp() const {
  if (m_vecEvents.empty()) return CString();
  const CacheQtEvent& e = m_vecEvents.back();
  CString out = GetQuoteAbnormalTitle(e);
  out += L" ";
  out += GetQuoteAbnormalContent(e);
  return out;
}

// ---- selection ----

std::vector<std::string> MarketChangeEventData::GetTotalAbnormalType() const {
  std::vector<std::string> keys;
  for (const FixedKey& k : kFixedKeys) keys.emplace_back(k.key);
  for (const QuoteVariety::stVariety& v : Varieties()) keys.push_back(win::WideToMultiByte(v.key, CP_GBK));
  return keys;
}

int32_t MarketChangeEventData::GetTotalAbnormalTypeNum() const {
  return static_cast<int32_t>(GetTotalAbnormalType().size());
}

CString MarketChangeEventData::GetAbnormalTypeName(std::string key) const {
  if (const FixedKey* k = FixedKeyOf(key)) return CString(k->name);
  for (const QuoteVariety::stVariety& v : Varieties())
    if (win::WideToMultiByte(v.key, CP_GBK) == key) return CString(v.name.c_str());
  return CString();
}

void MarketChangeEventData::SetSelectAbnormalType(std::vector<std::string> keys) {
  m_vecSelected = std::move(keys);
  std::wstring text;
  for (const std::string& k : m_vecSelected) {
    if (!text.empty()) text += L",";
    text += win::MultiByteToWide(k, CP_GBK);
  }
  if (m_vecSelected.empty()) text = L"0";
  WritePrivateProfileStringW(kSection, kKey, text.c_str(), SelectionFile().c_str());
}

void MarketChangeEventData::LoadSelectAbormalType() {
  m_vecSelected.clear();
  wchar_t buffer[kValueChars] = {};
  GetPrivateProfileStringW(kSection, kKey, L"", buffer, kValueChars, SelectionFile().c_str());
  const std::wstring text(buffer);
  if (text.empty()) {
    m_vecSelected = GetTotalAbnormalType();
    return;
  }
  size_t at = 0;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(L',', at), text.size());
    if (comma > at) {
      std::string key = win::WideToMultiByte(text.substr(at, comma - at), CP_GBK);
      if (key != "0") m_vecSelected.push_back(std::move(key));
    }
    at = comma + 1;
  }
}

bool MarketChangeEventData::KeyMatches(const std::string& key, const MarketCode& code, int16_t kind) const {
  MarketEventNeighbours& n = GetMarketEventNeighbours();
  if (const FixedKey* k = FixedKeyOf(key)) {
    if (k->market != 0) return code.market == k->market;
    if (key == "1") {
      const auto list = Ask(n.watchListCodes, "watch list (SelfSelectData::GetSelectStockList)",
                            std::vector<MarketCode>{});
      return std::find(list.begin(), list.end(), code) != list.end();
    }
    if (key == "2") {
      // The position's instrument code against the contract's; the market is not compared.
      const auto list = Ask(n.positionCodes, "futures positions (DerurirInterface)", std::vector<std::wstring>{});
      return std::find(list.begin(), list.end(), win::MultiByteToWide(code.code, CP_GBK)) != list.end();
    }
    return Ask(n.isCodeMainContract, "main contracts (TradeCom::IsCodeMainContract)", false, code);
  }
  bool isVarietyKey = false;
  for (const QuoteVariety::stVariety& v : Varieties())
    if (win::WideToMultiByte(v.key, CP_GBK) == key) isVarietyKey = true;
  if (!isVarietyKey) return false;
  for (const DERURIR::DerurirTypes& t : DERURIR::QuoteVarietyData::GetInstance()->GetSortIndexByIndexKey(key))
    if (t.market == code.market && t.type == kind) return true;
  return false;
}

bool MarketChangeEventData::IsNeedShowAbnormal(const MarketCode& code) const {
  if (m_vecSelected.empty()) return false;
  const StockInfo* stock = FindKnownStock(code);
  if (!stock) return false;
  for (const std::string& key : m_vecSelected)
    if (KeyMatches(key, code, stock->kind)) return true;
  return false;
}
