#include "Marketcore/dict/FinancialData.h"

#include <bit>
#include <chrono>
#include <cstring>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/dict/DictHooks.h"
#include "dict/DataFileScheme.h"
#include "dict/LittleEndian.h"
#include "dict/MappedFile.h"

namespace {

int32_t I32(const unsigned char* p) { return le::Get<int32_t>(p); }

std::string TextAt(const unsigned char* p, size_t n) {
  return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
}


std::string PathOf(const wchar_t* file, bool installed) {
  return win::ToNativePath((installed ? DictProgramDir() : DictUserDir()) + file);
}

unsigned char* RecordOf(const MarketCode& code) {
  const auto& of = GetDictHooks().financialRecordOf;
  if (!of) {
    dictlog::MissingOnce("quote center financial records");
    return nullptr;
  }
  return code.code.empty() ? nullptr : of(code);
}

void AttachHS(const FinancailDataHS& r, bool testType) {
  const MarketCode code(r.Market(), r.Code());
  if (testType) {
    const auto& typeOf = GetDictHooks().stockTypeOf;
    if (typeOf && typeOf(code) == 81) return;
  }
  if (unsigned char* rec = RecordOf(code)) std::memcpy(rec, r.bytes.data(), FinancailDataHS::kSize);
}

void AttachSB(const FinancailDataSB& r) {
  if (unsigned char* rec = RecordOf(MarketCode(r.Market(), r.Code()))) TransferFinancialSB(r, rec);
}

CFinancialData* g_hs = nullptr;
CFinancialSBData* g_sb = nullptr;

}  // namespace

int32_t FinancailDataHS::UpdateDate() const { return I32(bytes.data()); }
int32_t FinancailDataHS::UpdateTime() const { return I32(bytes.data() + 4); }
std::string FinancailDataHS::Code() const { return TextAt(bytes.data() + 8, 16); }
int32_t FinancailDataSB::UpdateDate() const { return I32(bytes.data() + 17); }
int32_t FinancailDataSB::UpdateTime() const { return I32(bytes.data() + 21); }
std::string FinancailDataSB::Code() const { return TextAt(bytes.data(), 16); }

void TransferFinancialSB(const FinancailDataSB& from, unsigned char* h) {
  const unsigned char* s = from.bytes.data();
  h[24] = s[16];
  std::memset(h + 8, 0, 16);
  std::memcpy(h + 8, s, strnlen(reinterpret_cast<const char*>(s), 16));
  std::memcpy(h + 0, s + 17, 4);
  std::memcpy(h + 4, s + 21, 4);
  std::memcpy(h + 277, s + 25, 4);
  std::memcpy(h + 41, s + 29, 8);
  std::memcpy(h + 281, s + 29, 8);
  std::memcpy(h + 49, s + 37, 8);
  std::memcpy(h + 305, s + 45, 4);
  const unsigned char* p = s + 49;
  const double asDouble = static_cast<double>(le::Get<int64_t>(p));
  unsigned char* w = h + 25;
  le::Put(w, std::bit_cast<uint64_t>(asDouble));
  std::memcpy(h + 249, s + 57, 4);
  std::memcpy(h + 253, s + 61, 4);
  static const struct {
    size_t from, to;
  } kDoubles[] = {{65, 117}, {73, 309}, {81, 77}, {89, 217}, {97, 233}, {105, 153}, {121, 333}, {129, 341}};
  for (const auto& d : kDoubles) std::memcpy(h + d.to, s + d.from, 8);
}

template <class Record>
uint32_t FinancialTable<Record>::CalcChecksumFinancial() const {
  uint32_t sum = 0;
  for (const Record& r : m_records) sum += static_cast<uint32_t>(r.UpdateDate()) + static_cast<uint32_t>(r.UpdateTime());
  return sum;
}

template <class Record>
void FinancialTable<Record>::ClearAllData() {
  m_header = FinancialFileHeader{};
  m_records.clear();
}

template <class Record>
std::string FinancialTable<Record>::Encode(const FinancialFileHeader& header, const std::vector<Record>& records) {
  std::string out(dictfile::kFileMark, dictfile::kFileMark + 4);
  unsigned char h[16];
  unsigned char* w = h;
  le::Put(w, header.updateDate);
  le::Put(w, header.updateTime);
  le::Put(w, header.reserved);
  le::Put(w, static_cast<int32_t>(records.size()));
  out.append(reinterpret_cast<const char*>(h), sizeof h);
  for (const Record& r : records) out.append(reinterpret_cast<const char*>(r.bytes.data()), Record::kSize);
  out.append(dictfile::kFileMark, dictfile::kFileMark + 4);
  return out;
}

template <class Record>
bool FinancialTable<Record>::DoLoadBankuaiData(const std::string& path, FinancialFileHeader& header,
                                               std::vector<Record>& records) {
  dictfile::MappedFile file;
  if (!file.Open(path) || file.size() < 20 || std::memcmp(file.data(), dictfile::kFileMark, 4) != 0) return false;
  const unsigned char* p = file.data() + 4;
  header.updateDate = le::Get<int32_t>(p);
  header.updateTime = le::Get<int32_t>(p);
  header.reserved = le::Get<int32_t>(p);
  header.recordCount = le::Get<int32_t>(p);
  const uint64_t count = static_cast<uint32_t>(header.recordCount);
  if (header.recordCount <= 0 || file.size() != 24 + Record::kSize * count) return false;
  records.resize(static_cast<size_t>(count));
  for (uint64_t i = 0; i < count; ++i) std::memcpy(records[i].bytes.data(), file.data() + 20 + Record::kSize * i, Record::kSize);
  return true;
}

template <class Record>
bool FinancialTable<Record>::DoSaveBankuaiData() const {
  FinancialFileHeader h = m_header;
  h.recordCount = static_cast<int32_t>(m_records.size());
  CreateParentFolders(win::FromNativePath(m_working).c_str());
  return win::WriteFileAtomic(m_working, Encode(h, m_records));
}

template <class Record>
void FinancialTable<Record>::StartUp(const wchar_t* name, const wchar_t* file) {
  m_working = PathOf(file, false);
  FinancialFileHeader header;
  std::vector<Record> records;
  if (datafile::StartUpLoad(name, m_working, PathOf(file, true),
                            [&](const std::string& path) { return DoLoadBankuaiData(path, header, records); })) {
    m_header = header;
    m_records.swap(records);
  }
}

template <class Record>
void FinancialTable<Record>::Merge(const std::vector<Record>& received) {
  int32_t date = m_header.updateDate, time = m_header.updateTime;
  std::vector<Record> pending;
  for (const Record& r : received) {
    datafile::FoldNewest(date, time, r.UpdateDate(), r.UpdateTime());
    bool found = false;
    const std::string code = r.Code();
    for (Record& stored : m_records) {
      if (stored.Market() == r.Market() && stored.Code() == code) {
        stored = r;
        found = true;
        break;
      }
    }
    if (!found) pending.push_back(r);
  }
  m_records.insert(m_records.end(), pending.begin(), pending.end());
  m_header.updateDate = date;
  m_header.updateTime = time;
  m_header.recordCount = static_cast<int32_t>(m_records.size());
}

template class FinancialTable<FinancailDataHS>;
template class FinancialTable<FinancailDataSB>;

CFinancialData* CFinancialData::GetInstance() {
  if (!g_hs) g_hs = new CFinancialData();
  return g_hs;
}

void CFinancialData::ReleaseInstance() {
  delete g_hs;
  g_hs = nullptr;
}

CFinancialData::CFinancialData() {
  const auto start = std::chrono::steady_clock::now();
  StartUp(L"CFinancialData", L"\\data\\financial.dat");
  for (const FinancailDataHS& r : m_records) AttachHS(r, false);
  dictlog::TradeF(L"CFinancialData init %f", datafile::SecondsSince(start));
}

bool CFinancialData::ProcessFinancialHSBufferData(const std::vector<FinancailDataHS>& records) {
  const auto start = std::chrono::steady_clock::now();
  Merge(records);
  const double merged = datafile::SecondsSince(start);
  DoSaveBankuaiData();
  const double saved = datafile::SecondsSince(start);
  for (const FinancailDataHS& r : records) AttachHS(r, true);
  dictlog::TradeF(L"CFinancialData ProcessFinancialHSBufferData: mergeData:%f, SaveData:%f, GenData:%f", merged, saved,
                  datafile::SecondsSince(start));
  return true;
}

CFinancialSBData* CFinancialSBData::GetInstance() {
  if (!g_sb) g_sb = new CFinancialSBData();
  return g_sb;
}

void CFinancialSBData::ReleaseInstance() {
  delete g_sb;
  g_sb = nullptr;
}

CFinancialSBData::CFinancialSBData() {
  const auto start = std::chrono::steady_clock::now();
  StartUp(L"CFinancialSBData", L"\\data\\financialsb.dat");
  for (const FinancailDataSB& r : m_records) AttachSB(r);
  dictlog::TradeF(L"CFinancialSBData init %f", datafile::SecondsSince(start));
}

bool CFinancialSBData::ProcessFinancialSBBufferData(const std::vector<FinancailDataSB>& records) {
  const auto start = std::chrono::steady_clock::now();
  Merge(records);
  DoSaveBankuaiData();
  for (const FinancailDataSB& r : records) AttachSB(r);
  dictlog::TradeF(L"CFinancialSBData ProcessFinancialSBBufferData %f", datafile::SecondsSince(start));
  return true;
}
