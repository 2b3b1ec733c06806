#include "Marketcore/dict/StockDictCenter.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "Marketcore/FileHelpers.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "win/codepage.h"

using InternalDetails::CStockDictList;

StockDictCenter* StockDictCenter::m_spInstance = nullptr;

namespace {

using Markets = std::vector<unsigned short>;

// Main-contract tables live for the process, outside the center.
struct MainContractTables {
  std::map<MarketCode, MarketCode> t1s, t2s, t1f, t2f;
};
MainContractTables& MainTables() {
  static MainContractTables tables;
  return tables;
}

bool IsTradeStockType(int type) {
  static const std::set<int> kTypes{1, 2, 3, 5, 6, 7, 9, 10, 13, 23, 34, 80, 81};
  return kTypes.count(type) != 0;
}

uint8_t TradeStatusOf(uint16_t status) {
  switch (status) {
    case 20: return 99;
    case 30: return 2;
    default: return 1;
  }
}

// Code page 936 to wide text for a whole batch: one converter kept open, ASCII widened directly.
class GbkWidener {
 public:
  GbkWidener() : cd_(iconv_open("WCHAR_T", "GBK")) {}
  ~GbkWidener() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  GbkWidener(const GbkWidener&) = delete;
  GbkWidener& operator=(const GbkWidener&) = delete;

  void Field(wchar_t* field, size_t size, const char* text, size_t max) {
    const size_t n = strnlen(text, max);
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(text[i]) < 0x80 && i < size - 1) {
      field[i] = static_cast<unsigned char>(text[i]);
      ++i;
    }
    if (i == n || i == size - 1 || cd_ == reinterpret_cast<iconv_t>(-1)) {
      field[i] = 0;
      return;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text + i);
    size_t inLeft = n - i;
    char* out = reinterpret_cast<char*>(field + i);
    size_t outLeft = (size - 1 - i) * sizeof(wchar_t);
    // Stops at the room left or at a byte the code page does not hold; what was converted stays.
    iconv(cd_, &in, &inLeft, &out, &outLeft);
    *reinterpret_cast<wchar_t*>(out) = 0;
  }

 private:
  iconv_t cd_;
};

}  // namespace

const std::vector<unsigned short>& GetAllSupportMarket() {
  static const Markets kList{220, 113, 142, 114, 115, 225, 221, 151, 226, 141, 140, 163, 159, 0,   1,   2,
                             10,  12,  47,  90,  100, 101, 102, 103, 104, 108, 109, 110, 111, 112, 118, 119,
                             120, 121, 122, 123, 124, 130, 131, 132, 133, 134, 139, 157, 158, 246, 251};
  return kList;
}

bool IsSupportMarketInStockDict(unsigned short market) {
  static const std::set<unsigned short> kSet(GetAllSupportMarket().begin(), GetAllSupportMarket().end());
  return kSet.count(market) != 0;
}

const Markets& StockDictCenter::GetFutServerMarket() const {
  static const Markets k{113, 114, 115, 140, 141, 142, 151, 159, 220, 221, 225, 226};
  return k;
}
const Markets& StockDictCenter::GetMdsServerMarket() const {
  static const Markets k{100, 101, 102, 103, 104, 246, 108, 109, 110, 111, 112, 118,
                         119, 120, 121, 122, 123, 130, 131, 132, 133, 134, 139};
  return k;
}
const Markets& StockDictCenter::GetNeiPanMarket() const {
  static const Markets k{0, 1};
  return k;
}
const Markets& StockDictCenter::GetSupportNonTradeMarket() const {
  static const Markets k{100, 101, 102, 103, 104, 246, 108, 109, 110, 111, 112, 113, 118, 119, 120,
                         121, 122, 123, 130, 131, 132, 133, 134, 139, 140, 141, 159, 220, 221, 226};
  return k;
}
const Markets& StockDictCenter::GetSupportTradeMarket() const {
  static const Markets k{0, 1, 8, 10, 11, 12, 113, 114, 115, 142, 151, 226};
  return k;
}
const Markets& StockDictCenter::GetMainMarket() const {
  static const Markets k{0, 1, 8, 10, 11, 12, 114, 115, 116, 142, 225};
  return k;
}

StockDictCenter* StockDictCenter::GetInstance() {
  if (!m_spInstance) m_spInstance = new StockDictCenter();
  return m_spInstance;
}

void StockDictCenter::ReleaseInstance() {
  delete m_spInstance;
  m_spInstance = nullptr;
}

StockDictCenter::StockDictCenter() { LoadDictFromFileNew(); }

std::unique_ptr<CStockDictList>& StockDictCenter::Slot(unsigned short market) { return m_lists[market]; }

void StockDictCenter::Publish(unsigned short market) { m_byMarket[market] = m_lists[market].get(); }

bool StockDictCenter::LoadDictFromFileNew() {
  for (unsigned short market : GetAllSupportMarket()) {
    auto& list = Slot(market);
    if (!list) list = std::make_unique<CStockDictList>(market);
    Publish(market);
    list->LoadFromFile(false);
  }
  return true;
}

bool StockDictCenter::SaveDict2Database() {
  dictlog::Trade(L"StockDict-- SaveDict2Database start");
  for (unsigned short market : GetAllSupportMarket()) {
    auto& list = m_lists[market];
    if (list) list->SaveToDatabase();
  }
  dictlog::Trade(L"StockDict-- SaveDict2Database end");
  return true;
}

void StockDictCenter::GetStockDictCheckInfo(std::vector<MarketDictCheckInfo>& out) const {
  for (unsigned short market : GetAllSupportMarket()) {
    MarketDictCheckInfo info;
    info.market = market;
    auto it = m_lists.find(market);
    if (it != m_lists.end() && it->second) {
      const StockDictFileHeader& h = it->second->GetHeader();
      info.seqID = h.seqID;
      info.count = h.validCount;
      info.sum = h.checkSum;
    }
    out.push_back(info);
  }
}

std::vector<tagTradeStockName>* StockDictCenter::Convert2OldStockDict() const {
  auto* out = new std::vector<tagTradeStockName>();
  size_t total = 0;
  for (const auto& [market, list] : m_lists)
    if (list) total += list->GetItems().size();
  out->reserve(total);
  for (const auto& [market, list] : m_lists) {
    if (!list) continue;
    for (const StockDictFileItem& item : list->GetItems()) {
      if (!item.valid) continue;
      if ((item.market == 0 || item.market == 1) && !IsTradeStockType(item.type)) continue;
      tagTradeStockName n;
      std::memset(&n, 0, sizeof n);
      n.market = static_cast<int16_t>(item.market);
      dictwire::CopyText(n.code, sizeof n.code, item.Code());
      dictwire::CopyText(n.name, sizeof n.name, std::string_view(item.name, strnlen(item.name, sizeof item.name)));
      dictwire::CopyText(n.pinyin, sizeof n.pinyin,
                         std::string_view(item.pinyin, strnlen(item.pinyin, sizeof item.pinyin)));
      n.status = TradeStatusOf(item.status);
      if (IsFutureTradeMarket(item.market) && n.status == 1) {
        n.classByte = item.flag == 16 ? 3 : item.flag == 17 ? 1 : item.flag == 18 ? 2 : 0;
      }
      n.flag = static_cast<uint8_t>(item.flag & 0xFF);
      n.shortType = item.type;
      n.bigType = item.exttype;
      out->push_back(n);
    }
  }
  return out;
}

void StockDictCenter::BuildKeyboardItems(std::vector<DictKeyboardItem>& out) const {
  out.reserve(100000);
  GbkWidener widen;
  for (const auto& [market, list] : m_lists) {
    if (!list) continue;
    for (const StockDictFileItem& item : list->GetItems()) {
      if (item.market == 90 || item.flag == 1) continue;
      DictKeyboardItem& k = out.emplace_back();
      widen.Field(k.code, sizeof k.code / sizeof k.code[0], item.code, sizeof item.code);
      widen.Field(k.name, sizeof k.name / sizeof k.name[0], item.name, sizeof item.name);
      if (item.pinyin[0]) {
        widen.Field(k.pinyin, sizeof k.pinyin / sizeof k.pinyin[0], item.pinyin, sizeof item.pinyin);
      } else {
        const CString initials = GetPinyinInitials(k.name);
        const size_t n = std::min<size_t>(static_cast<size_t>(initials.GetLength()), 32);
        std::copy(initials.GetString(), initials.GetString() + n, k.pinyin);
        k.pinyin[n] = 0;
      }
      k.typeWord = static_cast<uint32_t>((item.market & 0xFF) * 256 + static_cast<int32_t>(item.flag));
      k.one = 1;
      k.zero = 0;
      k.market = static_cast<uint16_t>(item.market & 0xFF);
      k.last = 0;
    }
  }
}

void StockDictCenter::Regiest2SmartKeyborad() {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto& reg = GetDictHooks().registerKeyboardItems;
  if (!reg) return;  // no hot-key manager: nothing registered, nothing logged
  std::vector<DictKeyboardItem> items;
  BuildKeyboardItems(items);
  if (items.empty()) return;
  reg(items);
  WriteServiceLog(L"键盘宝添加日志", L"码表个数:RegAllStocks :" + std::to_wstring(items.size()), 20000);
}

void StockDictCenter::UpdateQuoteListInfo() {
  for (const auto& [market, list] : m_lists)
    if (list) list->UpdateQuoteListInfo();
}

const StockDictFileItem* StockDictCenter::FindItem(uint16_t market, std::string_view code) const {
  const CStockDictList* list = m_byMarket[market];
  return list ? list->FindByCode(code) : nullptr;
}

const StockDictFileItem* StockDictCenter::FindItem(uint16_t market, uint64_t interID, std::string_view code) const {
  const CStockDictList* list = m_byMarket[market];
  return list ? list->Find(interID, code) : nullptr;
}

CStockDictList* StockDictCenter::GetMarketStockDictList(unsigned short market) {
  auto it = m_lists.find(market);
  return it == m_lists.end() ? nullptr : it->second.get();
}

void StockDictCenter::UpdateStockDictItemAndIndex(uint64_t seqID, unsigned short market,
                                                  const std::vector<StockDictFileItem>& items) {
  auto& list = Slot(market);
  if (list) {
    list->MergeItems(seqID, items);
    return;
  }
  auto made = std::make_unique<CStockDictList>(market);
  made->ReplaceItems(seqID, items);
  list = std::move(made);
  Publish(market);
}

void StockDictCenter::UpdateStockDictItemAndIndexFullMarket(uint64_t seqID, unsigned short market,
                                                            const std::vector<StockDictFileItem>& items) {
  auto& list = Slot(market);
  if (!list) list = std::make_unique<CStockDictList>(market);
  Publish(market);
  list->ReplaceItems(seqID, items);
}

void StockDictCenter::UpdateDictList(uint64_t seqID, unsigned short market, const std::vector<StockDictFileItem>& items) {
  auto& list = Slot(market);
  if (!list) list = std::make_unique<CStockDictList>(market);
  Publish(market);
  list->MergeItems(seqID, items);
}

void StockDictCenter::UpdateMainContract(int kind, const std::vector<MarketCode>& first,
                                         const std::vector<MarketCode>& second) {
  if (first.size() != second.size()) return;
  MainContractTables& t = MainTables();
  auto& f = kind == 1 ? t.t1f : t.t2f;
  auto& s = kind == 1 ? t.t1s : t.t2s;
  const auto& mark = GetDictHooks().setMainContractMark;
  if (!mark) dictlog::MissingOnce("quote center main-contract marks");
  if (mark)
    for (const auto& [key, value] : f) mark(key, 0);
  f.clear();
  s.clear();
  for (size_t i = 0; i < first.size(); ++i) {
    f.emplace(first[i], second[i]);
    s.emplace(second[i], first[i]);
    if (mark) {
      mark(second[i], kind == 1 ? kMainT1S : kMainT2S);
      mark(first[i], kind == 1 ? kMainT1F : kMainT2F);
    }
  }
}

namespace {
bool Lookup(const std::map<MarketCode, MarketCode>& table, const MarketCode& key, MarketCode& out) {
  auto it = table.find(key);
  if (it == table.end()) return false;
  out = it->second;
  return true;
}
}  // namespace

bool StockDictCenter::FindInitMainContract(MarketCode& out, const MarketCode& code) const {
  return Lookup(MainTables().t1s, code, out) || Lookup(MainTables().t2s, code, out);
}

bool StockDictCenter::FindRealMainContract(MarketCode& out, const MarketCode& code) const {
  return Lookup(MainTables().t1f, code, out) || Lookup(MainTables().t2f, code, out);
}

MainContractTypeFlag StockDictCenter::GetMainContractTypeFlag(const MarketCode& code) const {
  const MainContractTables& t = MainTables();
  if (t.t1s.count(code)) return kMainT1S;
  if (t.t2s.count(code)) return kMainT2S;
  if (t.t1f.count(code)) return kMainT1F;
  if (t.t2f.count(code)) return kMainT2F;
  return kMainNone;
}

bool StockDictCenter::IsMainContinous(const MarketCode& code) const {
  return MainTables().t1s.count(code) || MainTables().t2s.count(code);
}

bool StockDictCenter::IsMainContract(const MarketCode& code) const {
  return MainTables().t1f.count(code) && MainTables().t2f.count(code);
}
