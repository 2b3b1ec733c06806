#include "Marketcore/TradeNoticeData.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Lumberly/Logger.h"
#include "Marketcore/CommonConfig.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "win/path.h"

namespace {

TradeNoticeDataMgr* g_notices = nullptr;

void WriteServiceLog(const wchar_t* logger, const std::wstring& text) {
  CComPtr<Lumberly::CLogger> log = Lumberly::CLogger::GetLogger(logger);
  if (log) log->WriteLogLine(text.substr(0, 1023).c_str(), 20000);
}

bool ReadBlock(std::ifstream& in, std::string& out) {
  int32_t n = 0;
  if (!in.read(reinterpret_cast<char*>(&n), 4) || n < 0 || n > (64 << 20)) return false;
  out.resize(static_cast<size_t>(n));
  return n == 0 || static_cast<bool>(in.read(out.data(), n));
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

TradeNoticeDataMgr* TradeNoticeDataMgr::GetInstance() {
  if (!g_notices) g_notices = new TradeNoticeDataMgr();
  return g_notices;
}

void TradeNoticeDataMgr::ReleaseInstance() {
  delete g_notices;
  g_notices = nullptr;
}

TradeNoticeDataMgr::TradeNoticeDataMgr() {
  DoLoadTradeNoticeConfigData();
  read_.clear();
  CCommonConfig::GetInstance().ReadTradeNoticeReadInfo(read_);
}

TradeNoticeDataMgr::~TradeNoticeDataMgr() = default;

std::wstring TradeNoticeDataMgr::GetTradeNoticeConfigDir() {
  ConfigCopyHelper* helper = ConfigCopyHelper::GetInstance();
  if (!helper) return {};
  return helper->GetModuleDir(false) + L"\\config\\user\\TradeNoticeConfig.dat";
}

bool TradeNoticeDataMgr::DoLoadTradeNoticeConfigData() {
  std::ifstream in(win::ToNativePath(GetTradeNoticeConfigDir()), std::ios::binary);
  if (!in) return true;
  uint32_t magic = 0, tail = 0;
  std::string md5, json;
  // The file's md5 is not used: the list carries its own.
  if (!in.read(reinterpret_cast<char*>(&magic), 4) || magic != kMagic || !ReadBlock(in, md5) || !ReadBlock(in, json) ||
      !in.read(reinterpret_cast<char*>(&tail), 4) || tail != kMagic)
    return false;
  rapidjson::Document d;
  d.Parse(json.c_str(), json.size());
  if (d.HasParseError()) {
    CTradeLog::GetInstance()->TradeLog(L"TradeNoticeData::DoLoadTradeNoticeConfigData: 数据转换生成错误");
    return false;
  }
  if (!ParseTradeNoticeConfigData(d)) md5_ = "tradeNoticeMd5";
  return true;
}

bool TradeNoticeDataMgr::ParseTradeNoticeConfigData(const rapidjson::Value& list) {
  if (!list.IsObject()) return false;
  auto expire = list.FindMember("expire");
  if (expire == list.MemberEnd() || !expire->value.IsInt() || expire->value.GetInt() != 1) return false;
  auto md5 = list.FindMember("md5");
  md5_ = md5 != list.MemberEnd() && md5->value.IsString() ? md5->value.GetString() : std::string();
  ids_.clear();
  auto entity = list.FindMember("entity");
  if (entity == list.MemberEnd() || !entity->value.IsString()) return true;
  const std::wstring text = Utf8ToWString(entity->value.GetString());
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(L',', start);
    if (comma == std::wstring::npos) comma = text.size();
    if (comma > start) ids_.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return true;
}

void TradeNoticeDataMgr::ParseData(const rapidjson::Value& answer) {
  if (!answer.IsObject()) return;
  std::string msg;
  int status = -1;
  if (auto it = answer.FindMember("msg"); it != answer.MemberEnd() && it->value.IsString()) msg = it->value.GetString();
  if (auto it = answer.FindMember("status"); it != answer.MemberEnd() && it->value.IsInt()) status = it->value.GetInt();
  WriteServiceLog(L"OnHttpWorkEndTradeNoticeConfig", Utf8ToWString(msg.c_str()));
  if (status != 1) return;
  auto data = answer.FindMember("data");
  if (data == answer.MemberEnd() || !ParseTradeNoticeConfigData(data->value)) return;
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  data->value.Accept(w);
  DoSaveTradeNoticeConfigData(std::string(sb.GetString(), sb.GetSize()));
}

void TradeNoticeDataMgr::DoSaveTradeNoticeConfigData(const std::string& json) {
  const std::wstring path = GetTradeNoticeConfigDir();
  if (path.empty()) return;
  std::string bytes;
  PutU32(bytes, kMagic);
  PutU32(bytes, static_cast<uint32_t>(md5_.size()));
  bytes += md5_;
  PutU32(bytes, static_cast<uint32_t>(json.size()));
  bytes += json;
  PutU32(bytes, kMagic);
  const std::filesystem::path native = win::ToNativePath(path);
  std::error_code ec;
  std::filesystem::create_directories(native.parent_path(), ec);
  std::ofstream out(native, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
    const std::string why = std::strerror(errno);
    CTradeLog::GetInstance()->TradeLog(
        (L"TradeNoticeData::DoSaveTradeNoticeData" + GbkToWString(why.substr(0, 255).c_str())).c_str());
  }
}

bool TradeNoticeDataMgr::IsAllRead() const {
  for (const std::wstring& id : ids_) {
    bool found = false;
    for (const CStringW& r : read_)
      if (id == r.GetString()) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return true;
}

void TradeNoticeDataMgr::ReadAll() {
  if (IsAllRead()) return;
  read_.clear();
  for (const std::wstring& id : ids_) read_.emplace_back(id.c_str());
  CCommonConfig::GetInstance().SaveTradeNoticeReadInfo(read_);
}
