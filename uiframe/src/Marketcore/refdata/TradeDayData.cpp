#include "Marketcore/refdata/TradeDayData.h"

#include <cstring>
#include <fstream>
#include <mutex>

#include <rapidjson/document.h>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ServiceHooks.h"
#include "win/path.h"

namespace {

constexpr wchar_t kLogger[] = L"TradeDayData \uFF1A";
constexpr int kLogLevel = 20000;

std::mutex& DaysMutex() {
  static std::mutex m;
  return m;
}
std::set<int>& Days() {
  static std::set<int> days;
  return days;
}
TradeDayData* g_instance = nullptr;
std::mutex g_instanceMutex;

void Log(const std::wstring& text) { WriteServiceLog(kLogger, text, kLogLevel); }

}  // namespace

TradeDayData* TradeDayData::GetInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (!g_instance) {
    g_instance = new TradeDayData();
    g_instance->LoadTradeDayInfo();
  }
  return g_instance;
}

void TradeDayData::ReleaseInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  delete g_instance;
  g_instance = nullptr;
}

CString TradeDayData::GetFilePath() const {
  return CString((ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\trade\\config\\trade_days_config.txt").c_str());
}

bool TradeDayData::AddTradeDaysFromText(const std::string& text) {
  const size_t brace = text.find('{');
  if (brace == std::string::npos) {
    Log(L"data error");
    return false;
  }
  rapidjson::Document doc;
  doc.Parse(text.data() + brace, text.size() - brace);
  if (doc.HasParseError()) {
    Log(L"parse file failed, error code: " + std::to_wstring(static_cast<int>(doc.GetParseError())));
    return false;
  }
  if (!doc.IsObject()) return true;
  const auto td = doc.FindMember("td");
  if (td == doc.MemberEnd() || !td->value.IsArray()) return true;
  std::lock_guard<std::mutex> lock(DaysMutex());
  for (const auto& v : td->value.GetArray())
    if (v.IsInt()) Days().insert(v.GetInt());
  return true;
}

void TradeDayData::ClearTradeDaysForTest() {
  std::lock_guard<std::mutex> lock(DaysMutex());
  Days().clear();
}

void TradeDayData::LoadTradeDayInfo() {
  try {
    std::ifstream in(win::ToNativePath(GetFilePath().GetString()));
    if (!in) {
      Log(L"open file failed");
      return;
    }
    std::string joined, line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();  // the text-mode read drops CR
      joined += line;
    }
    AddTradeDaysFromText(joined);
  } catch (const std::exception& e) {
    const char* what = e.what();
    Log(what && *what ? std::wstring(what, what + strlen(what)) : L"Unknown exception");
  }
}

std::set<int> TradeDayData::GetAllTradeDays() const {
  std::lock_guard<std::mutex> lock(DaysMutex());
  return Days();
}

int TradeDayData::GetNextTradeDay(int date) const {
  std::lock_guard<std::mutex> lock(DaysMutex());
  const auto it = Days().lower_bound(date);
  return it == Days().end() ? 0 : *it;
}

int TradeDayData::GetNextTradeDayUpper(int date) const {
  std::lock_guard<std::mutex> lock(DaysMutex());
  const auto it = Days().upper_bound(date);
  return it == Days().end() ? 0 : *it;
}

int TradeDayData::GetPreTradeDay(int date) const {
  std::lock_guard<std::mutex> lock(DaysMutex());
  auto it = Days().lower_bound(date);
  if (it == Days().end() || it == Days().begin()) return 0;
  return *--it;
}
