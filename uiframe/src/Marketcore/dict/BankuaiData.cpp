#include "Marketcore/dict/BankuaiData.h"

#include <chrono>
#include <cstring>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/dict/DictHooks.h"
#include "dict/DataFileScheme.h"
#include "dict/LittleEndian.h"
#include "dict/MappedFile.h"

namespace {

CBankuaiData* g_instance = nullptr;
constexpr size_t kMaxMembers = 1u << 20;  // per plate, far above any real plate

void PutPlate(std::string& out, const BankuaiInfo& p) {
  unsigned char b[kBankuaiInfoSize];
  unsigned char* w = b;
  le::Put(w, p.reserved0);
  le::Put(w, p.plateId);
  le::Put(w, p.plateType);
  le::PutText(w, p.plateName, sizeof p.plateName);
  le::Put(w, p.updateDate);
  le::Put(w, p.updateTime);
  le::Put(w, p.reserved1);
  le::Put(w, p.valid);
  le::Put(w, static_cast<int32_t>(p.members.size()));
  out.append(reinterpret_cast<const char*>(b), sizeof b);
  for (const BankuaiMember& m : p.members) {
    out.append(m.code, sizeof m.code);
    out.push_back(static_cast<char>(m.market));
  }
}

// One plate from a bounded reader: the 43 fixed bytes, then its members.
bool ReadPlate(BufferReader& r, BankuaiInfo& p) {
  char name[17];
  if (!r.ReadInt32(p.reserved0) || !r.ReadInt32(p.plateId) || !r.ReadUInt8(p.plateType) || !r.ReadBytes(name, 17) ||
      !r.ReadInt32(p.updateDate) || !r.ReadInt32(p.updateTime) || !r.ReadInt32(p.reserved1) || !r.ReadUInt8(p.valid) ||
      !r.ReadInt32(p.memberCount))
    return false;
  std::memcpy(p.plateName, name, 17);
  p.plateName[16] = 0;
  if (p.memberCount < 0 || static_cast<size_t>(p.memberCount) > kMaxMembers ||
      static_cast<uint64_t>(p.memberCount) * kBankuaiMemberSize > r.Remaining())
    return false;
  p.members.resize(static_cast<size_t>(p.memberCount));
  for (BankuaiMember& m : p.members)
    if (!r.ReadBytes(m.code, 16) || !r.ReadUInt8(m.market)) return false;
  return true;
}


}  // namespace

CBankuaiData* CBankuaiData::GetInstance() {
  if (!g_instance) g_instance = new CBankuaiData();
  return g_instance;
}

void CBankuaiData::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

std::string CBankuaiData::GetBankuaiFileName(bool installed) {
  return win::ToNativePath((installed ? DictProgramDir() : DictUserDir()) + L"\\data\\bankuai.dat");
}

CBankuaiData::CBankuaiData() {
  const auto start = std::chrono::steady_clock::now();
  BankuaiFileHeader header;
  std::map<int32_t, BankuaiInfo> plates;
  const bool ok = datafile::StartUpLoad(L"CBankuaiData", GetBankuaiFileName(false), GetBankuaiFileName(true),
                                        [&](const std::string& path) { return DoLoadBankuaiData(path, header, plates); });
  if (ok) {
    m_header = header;
    m_plates.swap(plates);
    BuildMarketCode2BankuaiIDMap();
  }
  dictlog::TradeF(L"CBankuaiData init %f", datafile::SecondsSince(start));
}

void CBankuaiData::GetUpdateDataTime(int32_t& date, int32_t& time) const {
  date = m_header.updateDate;
  time = m_header.updateTime;
}

std::string CBankuaiData::Encode(const BankuaiFileHeader& header, const std::map<int32_t, BankuaiInfo>& plates) {
  std::string out(dictfile::kFileMark, dictfile::kFileMark + 4);
  unsigned char h[12];
  unsigned char* w = h;
  le::Put(w, header.updateDate);
  le::Put(w, header.updateTime);
  le::Put(w, header.plateCount);
  out.append(reinterpret_cast<const char*>(h), sizeof h);
  for (const auto& [id, plate] : plates) PutPlate(out, plate);
  out.append(dictfile::kFileMark, dictfile::kFileMark + 4);
  return out;
}

bool CBankuaiData::DoLoadBankuaiData(const std::string& path, BankuaiFileHeader& header,
                                     std::map<int32_t, BankuaiInfo>& plates) {
  dictfile::MappedFile file;
  if (!file.Open(path) || file.size() < 16 || std::memcmp(file.data(), dictfile::kFileMark, 4) != 0) return false;
  BufferReader r(file.data() + 4, static_cast<size_t>(file.size() - 4));
  if (!r.ReadInt32(header.updateDate) || !r.ReadInt32(header.updateTime) || !r.ReadInt32(header.plateCount) ||
      header.plateCount == 0)
    return false;
  for (int32_t i = 0; i < header.plateCount; ++i) {
    BankuaiInfo p;
    if (!ReadPlate(r, p)) return false;
    p.memberCount = static_cast<int32_t>(p.members.size());
    plates[p.plateId] = std::move(p);
  }
  unsigned char mark[4];
  return r.ReadBytes(mark, 4) && std::memcmp(mark, dictfile::kFileMark, 4) == 0;
}

bool CBankuaiData::DoSaveBankuaiData() const {
  BankuaiFileHeader h = m_header;
  h.plateCount = static_cast<int32_t>(m_plates.size());
  const std::string path = GetBankuaiFileName(false);
  CreateParentFolders(win::FromNativePath(path).c_str());
  return win::WriteFileAtomic(path, Encode(h, m_plates));
}

bool CBankuaiData::ProcessBankuaiBufferData(BufferReader reader) {
  const auto start = std::chrono::steady_clock::now();
  int32_t n = 0;
  if (!reader.ReadInt32(n)) return false;
  int32_t date = m_header.updateDate, time = m_header.updateTime;
  for (int32_t i = 0; i < n; ++i) {
    BankuaiInfo p;
    if (!ReadPlate(reader, p)) return false;  // plates merged so far stay in memory; header and file do not move
    datafile::FoldNewest(date, time, p.updateDate, p.updateTime);
    if (p.valid) m_plates[p.plateId] = std::move(p);
  }
  m_header.updateDate = date;
  m_header.updateTime = time;
  m_header.plateCount = static_cast<int32_t>(m_plates.size());
  DoSaveBankuaiData();
  BuildMarketCode2BankuaiIDMap();
  dictlog::TradeF(L"CBankuaiData ProcessBankuaiBufferData %f", datafile::SecondsSince(start));
  return true;
}

void CBankuaiData::BuildMarketCode2BankuaiIDMap() {
  m_lookup.clear();
  const auto& recordOf = GetDictHooks().plateRecordOf;
  if (!recordOf) dictlog::MissingOnce("quote center plate records");
  for (const auto& [id, plate] : m_plates) {
    for (const BankuaiMember& m : plate.members) {
      const MarketCode code(m.market, std::string(m.code, strnlen(m.code, sizeof m.code)));
      if (recordOf && plate.plateType == 2) {
        if (unsigned char* rec = recordOf(code)) {
          unsigned char* w = rec;
          le::Put(w, plate.plateId);
          le::Put(w, plate.plateType);
          std::memset(w, 0, 17);
          std::memcpy(w, plate.plateName, strnlen(plate.plateName, 17));
        }
      }
      m_lookup.emplace(code, id);
    }
  }
}

const BankuaiInfo& CBankuaiData::GetBankuaiInfo(int32_t plateId) const {
  static const BankuaiInfo kEmpty;
  auto it = m_plates.find(plateId);
  return it == m_plates.end() ? kEmpty : it->second;
}

const BankuaiInfo& CBankuaiData::GetBankuaiInfo(const MarketCode& code) const {
  static const BankuaiInfo kEmpty;
  auto it = m_lookup.find(code);
  return it == m_lookup.end() ? kEmpty : GetBankuaiInfo(it->second);
}
