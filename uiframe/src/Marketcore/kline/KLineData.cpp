// The K-line disk cache: four maps of process lifetime (bars and headers, plain and continuation keys) and
// one file per key, read through a read-only mapping and replaced through a temporary file.
#include "Marketcore/KLineData.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "Lumberly/Logger.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/MarketRules.h"
#include "win/codepage.h"
#include "win/path.h"

namespace {

constexpr int32_t kDayPeriod = 7;
constexpr size_t kMaxIntradayBars = 6000;

using BarMap = std::map<CodePeriod, std::vector<tagQuoteKLine>>;
using HeaderMap = std::map<CodePeriod, KLineFileHeader>;

struct CacheMaps {
  BarMap continuationBars;
  BarMap plainBars;
  HeaderMap continuationHeaders;
  HeaderMap plainHeaders;
};

CacheMaps& Maps() {
  static CacheMaps maps;
  return maps;
}

BarMap& BarsFor(const CodePeriod& key) {
  return CKLineData::IsHistoryContinuePeriod(key) ? Maps().continuationBars : Maps().plainBars;
}
HeaderMap& HeadersFor(const CodePeriod& key) {
  return CKLineData::IsHistoryContinuePeriod(key) ? Maps().continuationHeaders : Maps().plainHeaders;
}

void Log(const std::wstring& text) {
  CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(L"KLineData");
  if (logger) logger->WriteLogLine(text.c_str(), Lumberly::LOG_LEVEL_WARNING);
}

void NoteMissing(const char* what) { NoteMissingNeighbourOnce(L"KLineData", what); }

// A code from the server becomes part of a file name: one that could leave the cache folder is refused.
bool IsSafeFileCode(const std::string& code) {
  if (code.empty() || code == "." || code == "..") return false;
  return std::none_of(code.begin(), code.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
           c == '>' || c == '|';
  });
}

void CopyCode(const std::string& code, char (&out)[32]) {
  std::memset(out, 0, sizeof(out));
  std::memcpy(out, code.data(), std::min(code.size(), sizeof(out) - 1));
}

constexpr uint64_t kMaxFileBytes = kline::kFixedFileBytes + uint64_t{kline::kBarBytes} * kline::kMaxFileBars;

// The file's bytes, mapped read-only for the life of the object.
class ReadOnlyMapping {
 public:
  explicit ReadOnlyMapping(const std::string& native) {
    fd_ = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
    size_ = static_cast<uint64_t>(st.st_size);
    // A file larger than any valid one is refused before it is mapped, let alone read in.
    if (size_ < kline::kBarsOffset || size_ > kMaxFileBytes) return;
    // Shared and populated: one pass of page-table work instead of a fault per page; nothing is written.
    void* view = ::mmap(nullptr, static_cast<size_t>(size_), PROT_READ, MAP_SHARED | MAP_POPULATE, fd_, 0);
    if (view != MAP_FAILED) data_ = static_cast<const uint8_t*>(view);
  }
  ~ReadOnlyMapping() {
    if (data_ != nullptr) ::munmap(const_cast<uint8_t*>(data_), static_cast<size_t>(size_));
    if (fd_ >= 0) ::close(fd_);
  }
  ReadOnlyMapping(const ReadOnlyMapping&) = delete;
  ReadOnlyMapping& operator=(const ReadOnlyMapping&) = delete;

  bool opened() const { return fd_ >= 0; }
  uint64_t size() const { return size_; }
  const uint8_t* data() const { return data_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  const uint8_t* data_ = nullptr;
};

CKLineData* g_instance = nullptr;

}  // namespace

KLineCacheNeighbours& GetKLineCacheNeighbours() {
  static KLineCacheNeighbours hooks;
  return hooks;
}

CKLineData* CKLineData::GetInstance() {
  if (g_instance == nullptr) g_instance = new CKLineData();
  return g_instance;
}

void CKLineData::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

void CKLineData::ClearAllForTest() { Maps() = CacheMaps(); }

bool CKLineData::IsHistoryContinuePeriod(const CodePeriod& period) {
  if (period.period < 7 || period.period > 12 || !IsFutureTradeMarket(period.market)) return false;
  const auto& hook = GetKLineCacheNeighbours().historyContinuation;
  if (!hook) {
    NoteMissing("history continuation (trade server manager, continuous-code check)");
    return false;
  }
  return hook(MarketCode(period.market, period.code));
}

std::wstring CKLineData::GetCodePeriodFileName(const CodePeriod& period, int rule) {
  if (!IsSafeFileCode(period.code)) return {};
  const bool continuation = rule == 1 || (rule == 0 && IsHistoryContinuePeriod(period));
  const std::wstring code = win::MultiByteToWide(period.code, 936);
  const std::wstring name = L"\\Data\\HIS\\" + std::to_wstring(period.market) + L"\\" + code + L"_" +
                            std::to_wstring(period.period) + (continuation ? L"_month.dat" : L".dat");
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + name;
}

std::vector<tagQuoteKLine>& CKLineData::ReadKLineData(const CodePeriod& period) {
  BarMap& bars = BarsFor(period);
  auto found = bars.find(period);
  if (found != bars.end()) return found->second;
  std::vector<tagQuoteKLine>& stored = bars[period];
  KLineFileHeader header;
  header.market = period.market;
  CopyCode(period.code, header.code);
  DoLoadKLineData(GetCodePeriodFileName(period, 0), header, stored);
  HeadersFor(period)[period] = header;
  return stored;
}

bool CKLineData::ReadKLineData(const CodePeriod& period, std::vector<tagQuoteKLine>& out) {
  out = ReadKLineData(period);
  return true;
}

bool CKLineData::DoLoadKLineData(const std::wstring& path, KLineFileHeader& header,
                                 std::vector<tagQuoteKLine>& bars) {
  if (path.empty()) return false;
  const ReadOnlyMapping file(win::ToNativePath(path));
  if (!file.opened() || file.data() == nullptr) return false;
  KLineFileHeader read;
  std::vector<tagQuoteKLine> loaded;
  const kline::ParseResult result = kline::ParseFile(file.data(), static_cast<size_t>(file.size()), read, loaded);
  if (result == kline::ParseResult::kShort || result == kline::ParseResult::kBadMagic) return false;
  header = read;
  if (result != kline::ParseResult::kOk) return false;
  bars.swap(loaded);
  return true;
}

void CKLineData::SaveKLineData(const CodePeriod& period, std::vector<tagQuoteKLine>& bars, uint8_t precision,
                               uint32_t prevClose, uint32_t prevSettlement, uint32_t extra) {
  if (bars.empty()) return;
  std::vector<tagQuoteKLine>& stored = ReadKLineData(period);
  DoMergeKLineData(period, stored, bars);
  if (period.period != kDayPeriod && stored.size() > kMaxIntradayBars) {
    stored.erase(stored.begin(), stored.end() - kMaxIntradayBars);
  }
  if (stored.empty()) return;

  KLineFileHeader header;
  header.market = period.market;
  header.period = static_cast<int16_t>(period.period);
  CopyCode(period.code, header.code);
  header.firstDate = static_cast<uint32_t>(stored.front().stamp / 1000000);
  header.firstTime = static_cast<uint32_t>(stored.front().stamp % 1000000);
  header.lastDate = static_cast<uint32_t>(stored.back().stamp / 1000000);
  header.lastTime = static_cast<uint32_t>(stored.back().stamp % 1000000);
  header.prevClose = prevClose;
  header.prevSettlement = prevSettlement;
  header.extra = extra;
  header.precision = precision;
  header.count = static_cast<uint32_t>(stored.size());
  DoSaveKLineData(period, header, stored);
  HeadersFor(period)[period] = header;
}

void CKLineData::DoMergeKLineData(const CodePeriod&, std::vector<tagQuoteKLine>& stored,
                                  std::vector<tagQuoteKLine>& incoming) {
  if (incoming.empty()) return;
  // Stamps order as their (date, time) pairs do, so they compare directly.
  if (stored.empty() || stored.back().stamp < incoming.front().stamp ||
      incoming.back().stamp < stored.front().stamp) {
    stored.swap(incoming);
    return;
  }
  const uint64_t first = incoming.front().stamp;
  const uint64_t last = incoming.back().stamp;
  size_t before = 0;
  while (before < stored.size() && stored[before].stamp < first) ++before;
  size_t after = before;
  while (after < stored.size() && !(stored[after].stamp > last)) ++after;

  std::vector<tagQuoteKLine> merged;
  merged.reserve(stored.size() + incoming.size());
  merged.insert(merged.end(), stored.begin(), stored.begin() + static_cast<ptrdiff_t>(before));
  merged.insert(merged.end(), incoming.begin(), incoming.end());
  merged.insert(merged.end(), stored.begin() + static_cast<ptrdiff_t>(after), stored.end());
  stored.swap(merged);
}

void CKLineData::DoSaveKLineData(const CodePeriod& period, KLineFileHeader& header,
                                 std::vector<tagQuoteKLine>& bars) {
  const std::wstring path = GetCodePeriodFileName(period, 0);
  if (path.empty()) return;
  CreateFolderOfPath(path.c_str());
  if (!win::WriteFileAtomic(win::ToNativePath(path), kline::EncodeFile(header, bars))) {
    Log(L"[KLineData] writing " + path + L" failed, error " + std::to_wstring(GetLastError()));
  }
}

int32_t CKLineData::GetStartDate(const CodePeriod& period) {
  const std::vector<tagQuoteKLine>& bars = ReadKLineData(period);
  return bars.empty() ? 0 : bars.front().date;
}

int32_t CKLineData::GetEndDate(const CodePeriod& period) {
  const std::vector<tagQuoteKLine>& bars = ReadKLineData(period);
  return bars.empty() ? 0 : bars.back().date;
}

uint8_t CKLineData::GetKLinePrecision(const CodePeriod& period) {
  const HeaderMap& headers = HeadersFor(period);
  if (auto found = headers.find(period); found != headers.end()) return found->second.precision;
  const auto& hook = GetKLineCacheNeighbours().marketUnitPrecision;
  if (!hook) {
    NoteMissing("market unit precision (market base information)");
    return 0;
  }
  uint8_t precision = 0;
  return hook(MarketCode(period.market, period.code), precision) ? precision : 0;
}

uint32_t CKLineData::GetKLinePrevClose(const CodePeriod& period) {
  const HeaderMap& headers = HeadersFor(period);
  auto found = headers.find(period);
  return found == headers.end() ? 0 : found->second.prevClose;
}

uint32_t CKLineData::GetKLinePrevSettlement(const CodePeriod& period) {
  const HeaderMap& headers = HeadersFor(period);
  auto found = headers.find(period);
  return found == headers.end() ? 0 : found->second.prevSettlement;
}

namespace {

std::vector<int> PeriodsOf(const MarketCode& code) {
  const auto& hook = GetKLineCacheNeighbours().allPeriodsWithMinuteLine;
  if (!hook) {
    NoteMissing("period list of a market (period manager)");
    return {};
  }
  return hook(static_cast<uint8_t>(code.market & 0xFF));
}

std::vector<MarketCode> RelatedOf(const MarketCode& code) {
  const auto& hook = GetKLineCacheNeighbours().relatedContinuationCodes;
  if (!hook) {
    NoteMissing("related continuation contracts (history K-line request)");
    return {};
  }
  return hook(code);
}

}  // namespace

void CKLineData::DeleteKLineDataInFile(const MarketCode& code) {
  const std::vector<int> periods = PeriodsOf(code);
  for (int rule : {1, 2}) {
    for (int p : periods) {
      const std::wstring path = GetCodePeriodFileName(CodePeriod(code.market, p, code.code), rule);
      if (!path.empty()) DeleteFileOrFolder(path.c_str(), false);
    }
  }
  for (const MarketCode& related : RelatedOf(code)) {
    const std::wstring path = GetCodePeriodFileName(CodePeriod(related.market, kDayPeriod, related.code), 0);
    if (!path.empty()) DeleteFileOrFolder(path.c_str(), false);
  }
}

void CKLineData::DeleteKLineDataInMemory(const MarketCode& code) {
  const std::vector<int> periods = PeriodsOf(code);
  for (BarMap* map : {&Maps().plainBars, &Maps().continuationBars}) {
    for (int p : periods) {
      if (auto found = map->find(CodePeriod(code.market, p, code.code)); found != map->end()) found->second.clear();
    }
  }
  for (const MarketCode& related : RelatedOf(code)) {
    auto found = Maps().plainBars.find(CodePeriod(related.market, kDayPeriod, related.code));
    if (found != Maps().plainBars.end()) found->second.clear();
  }
}

void CKLineData::DeleteKLineData(const MarketCode& code) {
  DeleteKLineDataInFile(code);
  DeleteKLineDataInMemory(code);
}

void CKLineData::DeleteKLinePeriodDataInMenory(const CodePeriod& period) {
  Maps().plainBars.erase(period);
  Maps().continuationBars.erase(period);
}
