#include "Marketcore/dict/StockAdjust.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cwctype>
#include <set>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/dict/DictHooks.h"
#include "dict/LittleEndian.h"
#include "dict/MappedFile.h"
#include "win/path.h"
#include "win/profile.h"

namespace {

CStockAdjust* g_instance = nullptr;

std::map<MarketCode, std::vector<CQCXDataStock>>& StockCache() {
  static std::map<MarketCode, std::vector<CQCXDataStock>> cache;
  return cache;
}
std::map<MarketCode, std::vector<CQCXDataFund>>& FundCache() {
  static std::map<MarketCode, std::vector<CQCXDataFund>> cache;
  return cache;
}

constexpr uint64_t kHeaderSize = 30;
constexpr uint64_t kFrame = 4 + kHeaderSize + 4;  // 38: marks around the header and the records

void PutF(unsigned char*& p, float v) { le::Put(p, std::bit_cast<uint32_t>(v)); }
void PutD(unsigned char*& p, double v) { le::Put(p, std::bit_cast<uint64_t>(v)); }
float GetF(const unsigned char*& p) { return std::bit_cast<float>(le::Get<uint32_t>(p)); }
double GetD(const unsigned char*& p) { return std::bit_cast<double>(le::Get<uint64_t>(p)); }
void PutRaw(unsigned char*& p, const unsigned char* v, size_t n) {
  std::memcpy(p, v, n);
  p += n;
}
void GetRaw(const unsigned char*& p, unsigned char* v, size_t n) {
  std::memcpy(v, p, n);
  p += n;
}

void Encode(const CQCXDataStock& r, unsigned char* p) {
  PutRaw(p, r.head, sizeof r.head);
  le::Put(p, r.eventKey);
  le::Put(p, r.valid);
  le::Put(p, r.exDate);
  le::Put(p, r.eventType);
  PutF(p, r.rightsPer10);
  PutF(p, r.rightsPrice);
  PutRaw(p, r.middle, sizeof r.middle);
  PutF(p, r.cashPer10);
  PutF(p, r.bonusPer10);
}
void Decode(const unsigned char* p, CQCXDataStock& r) {
  GetRaw(p, r.head, sizeof r.head);
  r.eventKey = le::Get<uint64_t>(p);
  r.valid = le::Get<uint8_t>(p);
  r.exDate = le::Get<int32_t>(p);
  r.eventType = le::Get<int32_t>(p);
  r.rightsPer10 = GetF(p);
  r.rightsPrice = GetF(p);
  GetRaw(p, r.middle, sizeof r.middle);
  r.cashPer10 = GetF(p);
  r.bonusPer10 = GetF(p);
}
void Encode(const CQCXDataFund& r, unsigned char* p) {
  PutRaw(p, r.head, sizeof r.head);
  le::Put(p, r.eventKey);
  le::Put(p, r.valid);
  le::Put(p, r.fundEventType);
  le::Put(p, r.sortDate);
  le::Put(p, r.exDate);
  PutF(p, r.cashPer10);
  PutD(p, r.splitRatio);
  PutRaw(p, r.tail, sizeof r.tail);
}
void Decode(const unsigned char* p, CQCXDataFund& r) {
  GetRaw(p, r.head, sizeof r.head);
  r.eventKey = le::Get<uint64_t>(p);
  r.valid = le::Get<uint8_t>(p);
  r.fundEventType = le::Get<int32_t>(p);
  r.sortDate = le::Get<int32_t>(p);
  r.exDate = le::Get<int32_t>(p);
  r.cashPer10 = GetF(p);
  r.splitRatio = GetD(p);
  GetRaw(p, r.tail, sizeof r.tail);
}

template <class R>
std::string EncodeAny(const MarketCode& code, const std::vector<R>& records, size_t recordSize) {
  std::string bytes(kFrame + recordSize * records.size(), '\0');
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  std::memcpy(p, dictfile::kFileMark, 4);
  unsigned char* at = p + 4 + 8;
  le::Put(at, code.market);
  std::memcpy(at, code.code.data(), std::min<size_t>(code.code.size(), 15));
  at += 16;
  le::Put(at, static_cast<int32_t>(records.size()));
  for (const R& r : records) {
    Encode(r, at);
    at += recordSize;
  }
  std::memcpy(at, dictfile::kFileMark, 4);
  return bytes;
}

template <class R>
bool DecodeAny(const unsigned char* data, uint64_t size, std::vector<R>& out, size_t recordSize) {
  out.clear();
  if (!data || size < 34 || std::memcmp(data, dictfile::kFileMark, 4) != 0) return false;
  const unsigned char* at = data + 4 + 8 + 2 + 16;
  const uint32_t count = le::Get<uint32_t>(at);
  if (count == 0 || size != kFrame + static_cast<uint64_t>(count) * recordSize) return false;
  out.resize(count);
  for (uint32_t i = 0; i < count; ++i) Decode(data + 4 + kHeaderSize + recordSize * i, out[i]);
  return true;
}

template <class R>
void LoadInto(const MarketCode& code, std::vector<R>& out, size_t recordSize) {
  dictfile::MappedFile file;
  if (!file.Open(CStockAdjust::GetMarketCodeFileName(code))) return;
  if (!DecodeAny(file.data(), file.size(), out, recordSize)) out.clear();
}

template <class R>
void Save(const MarketCode& code, const std::vector<R>& records, size_t recordSize) {
  const std::string path = CStockAdjust::GetMarketCodeFileName(code);
  if (path.empty() || records.empty()) return;
  CreateParentFolders(win::FromNativePath(path).c_str());
  win::WriteFileAtomic(path, EncodeAny(code, records, recordSize));
}

template <class R>
void Merge(std::vector<R>& stored, const std::vector<R>& received) {
  std::map<uint64_t, R> byKey;
  for (const R& r : stored) byKey.emplace(r.eventKey, r);
  for (const R& r : received) byKey.emplace(r.eventKey, r);  // a stored event is never replaced
  stored.clear();
  for (auto& [key, r] : byKey)
    if (r.valid) stored.push_back(r);
}

std::wstring SettingsPath() { return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\data\\config\\fuquan.ini"; }

std::wstring ReadSetting(const wchar_t* section, const wchar_t* key, const wchar_t* def) {
  wchar_t buffer[64] = {};
  GetPrivateProfileStringW(section, key, def, buffer, 64, SettingsPath().c_str());
  return buffer;
}

void WriteSetting(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  const std::wstring path = SettingsPath();
  CreateParentFolders(path.c_str());
  WritePrivateProfileStringW(section, key, value, path.c_str());
}

bool SameNoCase(const std::wstring& a, const wchar_t* b) {
  std::wstring x = a, y = b;
  for (auto& c : x) c = static_cast<wchar_t>(towlower(c));
  for (auto& c : y) c = static_cast<wchar_t>(towlower(c));
  return x == y;
}

void Record(const wchar_t* text) {
  if (const auto& record = GetDictHooks().recordEvent)
    record(204, text);
  else
    dictlog::MissingOnce("monitoring log");
}

// Day of a bar or event date; intraday stamps yyMMddHHmm are reduced to their day.
uint32_t DayOf(uint32_t d) {
  if (d < 21220202u) return d;
  const uint32_t q = d / 10000;
  return q + (q <= 500000 ? 20000000u : 19000000u);
}

constexpr long kPastEnd = -2;
constexpr long kNoBar = -1;

long FindBar(const std::vector<tagQuoteKLine>& bars, uint32_t lastDay, uint32_t event) {
  if (event > lastDay) return kPastEnd;
  for (long i = static_cast<long>(bars.size()) - 1; i >= 0; --i)
    if (DayOf(static_cast<uint32_t>(bars[static_cast<size_t>(i)].date)) < event) return i;
  return kNoBar;
}

bool Significant(double v) { return v > 0.001 || v < -0.001; }

double ForwardPrice(double x, const CQCXDataStock& e) {
  const double r = e.rightsPer10, p = e.rightsPrice, c = e.cashPer10, b = e.bonusPer10;
  switch (e.eventType) {
    case 2:
      if (Significant(r) && Significant(p)) x = (x + p * r / 10) / (1 + r / 10);
      return x;
    case 3:
      if (Significant(c)) x = x - c / 10;
      if (Significant(b)) x = x / (1 + b / 10);
      return x;
    case 4:
      if (c > 0.001) x = x * 10 / c;
      return x;
    case 100: return (x - c / 10 + p * r / 10) / (1 + r / 10 + b / 10);
    default: return x;
  }
}

double BackwardPrice(double x, const CQCXDataStock& e) {
  const double r = e.rightsPer10, p = e.rightsPrice, c = e.cashPer10, b = e.bonusPer10;
  switch (e.eventType) {
    case 2:
      if (Significant(r) && Significant(p)) x = x * (1 + r / 10) - p * r / 10;
      return x;
    case 3:
      if (Significant(b)) x = x * (1 + b / 10);
      if (Significant(c)) x = x + c / 10;
      return x;
    case 4:
      if (c > 0.001) x = x * c / 10;
      return x;
    case 100: return x * (1 + r / 10 + b / 10) - p * r / 10 + c / 10;
    default: return x;
  }
}

bool Usable(double f) { return !(f > -0.000001 && f < 0.000001); }

// The bar keeps whole volumes: scale in double, round once per event so repeated passes do not drift down.
void Volume(uint64_t& volume, const CQCXDataStock& e, bool forward) {
  double v = static_cast<double>(volume);
  const double R = 1 + e.rightsPer10 / 10.0, B = 1 + e.bonusPer10 / 10.0, S = e.cashPer10 / 10.0;
  auto apply = [&](double f) {
    if (Usable(f)) v = forward ? v * f : v / f;
  };
  switch (e.eventType) {
    case 2: apply(R); break;
    case 3: apply(B); break;
    case 4: apply(S); break;
    case 100:
      if (forward) {
        apply(R);
        apply(B);
      } else {
        apply(B);
        apply(R);
      }
      break;
    default: break;
  }
  if (!(v > 0)) volume = 0;
  else if (v >= 18446744073709551615.0) volume = UINT64_MAX;
  else volume = static_cast<uint64_t>(v + 0.5);
}

void Step(tagQuoteKLine& bar, const CQCXDataStock& e, bool forward, bool vol) {
  for (float* price : {&bar.open, &bar.high, &bar.low, &bar.close})
    *price = static_cast<float>(forward ? ForwardPrice(*price, e) : BackwardPrice(*price, e));
  if (vol) Volume(bar.volume, e, forward);
}

// Two events of one day act as one; the first met in the pass direction is the base.
CQCXDataStock Combine(const CQCXDataStock& first, const CQCXDataStock& second) {
  CQCXDataStock c = first;
  if (second.eventType == 2) {
    c.rightsPer10 = first.eventType == 2 ? first.rightsPer10 + second.rightsPer10 : second.rightsPer10;
    c.rightsPrice = first.eventType == 2 ? first.rightsPrice + second.rightsPrice : second.rightsPrice;
    c.eventType = 100;
  } else if (second.eventType == 3) {
    c.bonusPer10 = first.eventType == 3 ? first.bonusPer10 + second.bonusPer10 : second.bonusPer10;
    c.cashPer10 = first.eventType == 3 ? first.cashPer10 + second.cashPer10 : second.cashPer10;
    c.eventType = 100;
  }
  return c;
}

}  // namespace

namespace cqcx {
std::string EncodeFile(const MarketCode& code, const std::vector<CQCXDataStock>& r) {
  return EncodeAny(code, r, kCQCXDataStockSize);
}
std::string EncodeFile(const MarketCode& code, const std::vector<CQCXDataFund>& r) {
  return EncodeAny(code, r, kCQCXDataFundSize);
}
bool DecodeFile(const unsigned char* data, uint64_t size, std::vector<CQCXDataStock>& r) {
  return DecodeAny(data, size, r, kCQCXDataStockSize);
}
bool DecodeFile(const unsigned char* data, uint64_t size, std::vector<CQCXDataFund>& r) {
  return DecodeAny(data, size, r, kCQCXDataFundSize);
}
void EncodeRecord(const CQCXDataStock& r, unsigned char* out) { Encode(r, out); }
void EncodeRecord(const CQCXDataFund& r, unsigned char* out) { Encode(r, out); }
void DecodeRecord(const unsigned char* in, CQCXDataStock& r) { Decode(in, r); }
void DecodeRecord(const unsigned char* in, CQCXDataFund& r) { Decode(in, r); }
}  // namespace cqcx

CStockAdjust* CStockAdjust::GetInstance() {
  if (!g_instance) {
    g_instance = new CStockAdjust();
    g_instance->Init();
  }
  return g_instance;
}

void CStockAdjust::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

void CStockAdjust::ClearCaches() {
  StockCache().clear();
  FundCache().clear();
}

CStockAdjust::CStockAdjust() = default;

void CStockAdjust::Init() {
  CheckFilePath();
  const std::wstring type = ReadSetting(L"config", L"type", L"front");
  m_type = SameNoCase(type, L"none") ? kFuquanNone : SameNoCase(type, L"back") ? kFuquanBackward : kFuquanForward;
  const std::wstring vol = ReadSetting(L"config", L"vol", L"true");
  m_vol = !SameNoCase(vol, L"false");
}

void CStockAdjust::CheckFilePath() {
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  const std::wstring local = std::wstring(current) + L"\\data\\config\\fuquan.ini";
  const std::wstring root = SettingsPath();
  if (GetPrivateProfileIntW(L"Check", L"pathCheck", 0, root.c_str()) != 0) return;
  if (local != root && PathFileExistsW(local.c_str())) {
    CreateParentFolders(root.c_str());
    CopyFileW(local.c_str(), root.c_str(), FALSE);
  }
  WriteSetting(L"Check", L"pathCheck", L"1");
}

void CStockAdjust::SetFuquanCalType(FuquanCalcType type) {
  m_type = type;
  static const wchar_t* kWords[] = {L"none", L"forward", L"back"};
  static const wchar_t* kEvents[] = {L"hq.Kline.fuquan.status.nofuquan", L"hq.Kline.fuquan.status.qianfuquan",
                                     L"hq.Kline.fuquan.status.houfuquan"};
  if (type < 0 || type > 2) return;
  WriteSetting(L"config", L"type", kWords[type]);
  Record(kEvents[type]);
}

void CStockAdjust::SetFuquanVol(bool on) {
  m_vol = on;
  WriteSetting(L"config", L"vol", on ? L"true" : L"false");
  Record(on ? L"hq.Kline.fuquan.status.VOLfuquan.on" : L"hq.Kline.fuquan.status.VOLfuquan.off");
}

std::wstring CStockAdjust::GetFuquanString() const {
  return m_type == kFuquanForward ? L"前复权" : m_type == kFuquanBackward ? L"后复权" : L"不复权";
}

std::string CStockAdjust::GetMarketCodeFileName(const MarketCode& code) {
  // A code that could leave its folder is refused: the name comes from the quote servers.
  if (code.code.empty() || code.code.find_first_of("/\\:") != std::string::npos || code.code.find("..") != std::string::npos)
    return std::string();
  const std::wstring wide(code.code.begin(), code.code.end());
  return win::ToNativePath(ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\Data\\CQCX\\" +
                           std::to_wstring(code.market) + L"\\" + wide + L".dat");
}

std::vector<CQCXDataStock>& CStockAdjust::ReadCQCXData(const MarketCode& code) {
  auto [it, added] = StockCache().try_emplace(code);
  if (added) LoadInto(code, it->second, kCQCXDataStockSize);
  return it->second;
}

std::vector<CQCXDataFund>& CStockAdjust::ReadCQCXDataFund(const MarketCode& code) {
  auto [it, added] = FundCache().try_emplace(code);
  if (added) LoadInto(code, it->second, kCQCXDataFundSize);
  return it->second;
}

void CStockAdjust::UpdateCodeCQCXData(const MarketCode& code, const std::vector<CQCXDataStock>& records) {
  if (code.market != 0 && code.market != 1) return;
  std::vector<CQCXDataStock>& list = ReadCQCXData(code);
  Merge(list, records);
  std::stable_sort(list.begin(), list.end(),
                   [](const CQCXDataStock& a, const CQCXDataStock& b) { return a.exDate < b.exDate; });
  Save(code, list, kCQCXDataStockSize);
}

void CStockAdjust::UpdateCodeCQCXDataFund(const MarketCode& code, const std::vector<CQCXDataFund>& records) {
  if (code.market != 0 && code.market != 1) return;
  std::vector<CQCXDataFund>& list = ReadCQCXDataFund(code);
  Merge(list, records);
  std::stable_sort(list.begin(), list.end(),
                   [](const CQCXDataFund& a, const CQCXDataFund& b) { return a.sortDate < b.sortDate; });
  Save(code, list, kCQCXDataFundSize);
}

std::vector<CQCXDataStock> CStockAdjust::BuildEvents(const MarketCode& code) {
  bool fund = false;
  if (const auto& isFund = GetDictHooks().isStockFundsVariety)
    fund = isFund(code);
  else
    dictlog::MissingOnce("quote center fund test");
  if (!fund) return ReadCQCXData(code);
  std::vector<CQCXDataStock> events;
  for (const CQCXDataFund& f : ReadCQCXDataFund(code)) {
    CQCXDataStock e;
    std::memcpy(e.head, f.head, sizeof e.head);
    e.eventKey = f.eventKey;
    e.valid = f.valid;
    e.exDate = f.exDate;
    if (f.fundEventType == 1) {
      e.eventType = 100;
      e.cashPer10 = f.cashPer10;
    } else if (f.fundEventType == 2 || f.fundEventType == 3) {
      e.eventType = 4;
      e.cashPer10 = static_cast<float>(f.splitRatio);
      e.bonusPer10 = f.cashPer10;
    }
    events.push_back(e);
  }
  return events;
}

void CStockAdjust::forward_all(const MarketCode& code, std::vector<tagQuoteKLine>& bars, bool vol) {
  if (bars.empty()) return;
  const uint32_t lastDay = DayOf(static_cast<uint32_t>(bars.back().date));
  const std::vector<CQCXDataStock> events = BuildEvents(code);
  for (size_t i = 0; i < events.size(); ++i) {
    CQCXDataStock e = events[i];
    if (i + 1 < events.size() && events[i + 1].exDate == e.exDate) {
      e = Combine(events[i], events[i + 1]);
      ++i;
    }
    const long at = FindBar(bars, lastDay, static_cast<uint32_t>(e.exDate));
    if (at == kPastEnd) break;
    if (at == kNoBar) continue;
    for (long b = 0; b <= at; ++b) Step(bars[static_cast<size_t>(b)], e, true, vol);
  }
}

void CStockAdjust::backward_all(const MarketCode& code, std::vector<tagQuoteKLine>& bars, bool vol) {
  if (bars.empty()) return;
  const uint32_t lastDay = DayOf(static_cast<uint32_t>(bars.back().date));
  const std::vector<CQCXDataStock> events = BuildEvents(code);
  for (size_t n = events.size(); n > 0; --n) {
    size_t i = n - 1;
    CQCXDataStock e = events[i];
    if (i > 0 && events[i - 1].exDate == e.exDate) {
      e = Combine(events[i], events[i - 1]);
      --n;
    }
    const long at = FindBar(bars, lastDay, static_cast<uint32_t>(e.exDate));
    if (at == kPastEnd) continue;
    for (size_t b = static_cast<size_t>(at + 1); b < bars.size(); ++b) Step(bars[b], e, false, vol);
  }
}

void CStockAdjust::StockAdjustCQCX_H(const MarketCode& code, std::vector<tagQuoteKLine>& bars) {
  if (m_type == kFuquanForward)
    forward_all(code, bars, m_vol);
  else if (m_type == kFuquanBackward)
    backward_all(code, bars, m_vol);
}

double CStockAdjust::ConvertOriginPriceToFuquan(const MarketCode& code, const std::vector<tagQuoteKLine>& bars,
                                                double price) {
  if (bars.empty()) return price;
  std::vector<tagQuoteKLine> two{bars.front(), bars.back()};
  two[0].open = static_cast<float>(price);
  if (m_type == kFuquanForward)
    forward_all(code, two, true);
  else if (m_type == kFuquanBackward)
    backward_all(code, two, true);
  else
    return price;
  return two[0].open;
}
