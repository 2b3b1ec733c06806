#include "Marketcore/IndexComponentData.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Marketcore/BufferReader.h"
#include "Marketcore/CodeRecordPackets.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "win/codepage.h"
#include "win/path.h"

namespace {
IndexComponentData* g_instance = nullptr;
}  // namespace

IndexComponentData* IndexComponentData::GetInstance() {
  if (!g_instance) g_instance = new IndexComponentData();
  return g_instance;
}

void IndexComponentData::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

std::wstring IndexComponentData::GetFilePath() {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\quote\\indexcomponent.dat";
}

IndexComponentData::IndexComponentData() {
  int count = 0;
  std::vector<char> md5, data;
  if (DoLoadData(GetFilePath(), count, md5, data) &&
      ParseData(count, data.data(), static_cast<int>(data.size())))
    m_strMd5.assign(md5.begin(), md5.end());
}

bool IndexComponentData::DoLoadData(const std::wstring& path, int& count, std::vector<char>& md5,
                                    std::vector<char>& data) {
  // The ETF option table is kept in the same keyed layout: one reader serves both.
  return COptionDataFuture::DoLoad_ETF_Data(path, count, md5, data);
}

bool IndexComponentData::ParseData(int count, const char* data, int length) {
  if (!data || length < 0) return false;
  BufferReader r(data, static_cast<size_t>(length));
  for (int i = 0; i < count; ++i) {
    uint16_t market = 0, n = 0;
    char code[16];
    r.ReadUInt16(market);
    r.ReadBytes(code, sizeof code);
    r.ReadUInt16(n);
    if (r.Failed() || n == 0) return false;
    const uint8_t* first = r.Current();
    if (!r.Skip(static_cast<size_t>(n) * kEntrySize)) return false;
    auto [it, fresh] = m_mapComponents.try_emplace(
        MarketCode(static_cast<uint8_t>(market), code_record::CodeField(code, sizeof code)));
    if (!fresh) continue;  // the first block of an index stays for the process
    it->second.resize(n);
    std::memcpy(it->second.data(), first, static_cast<size_t>(n) * kEntrySize);
  }
  return true;
}

void IndexComponentData::DoSaveData(const std::string& md5, int count, const char* data, int length) {
  if (!data) return;
  if (!ParseData(count, data, length)) {
    CTradeLog::GetInstance()->TradeLog(L"IndexComponentData::Failed to ParseData");
    return;
  }
  // The reader refuses a file without records or block: such a file is not written.
  if (md5.empty() || count <= 0 || length <= 0) return;
  std::string bytes;
  auto put = [&bytes](int32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  put(kFileMagic);
  put(count);
  put(static_cast<int32_t>(md5.size()));
  bytes += md5;
  put(length);
  bytes.append(data, static_cast<size_t>(length));
  put(kFileMagic);
  const std::filesystem::path path = win::ToNativePath(GetFilePath());
  // Written beside and renamed over, so a failed write keeps the last good table.
  const std::filesystem::path temp = path.string() + ".part";
  try {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.exceptions(std::ios::failbit | std::ios::badbit);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    std::filesystem::rename(temp, path);
  } catch (const std::exception& e) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    const std::wstring line = L"IndexComponentData::DoSaveData " + win::MultiByteToWide(e.what(), CP_UTF8);
    CTradeLog::GetInstance()->TradeLog(line.c_str());
  }
}

std::vector<MarketCode> IndexComponentData::GetIndexComponentCodeList(const MarketCode& index) const {
  std::vector<MarketCode> out;
  const auto it = m_mapComponents.find(index);
  if (it == m_mapComponents.end()) return out;
  out.reserve(it->second.size());
  for (const Entry& e : it->second)
    out.emplace_back(e[0], code_record::CodeField(e.data() + 2, 14));
  return out;
}
