#include "Marketcore/refdata/QuoteHotChartData.h"

#include <fstream>

#include <rapidjson/document.h>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/JsonReaders.h"
#include "Marketcore/ServiceHooks.h"
#include "win/path.h"

namespace DERURIR {

namespace {

QuoteHotChartData* g_instance = nullptr;

void Log(const wchar_t* text) { WriteServiceLog(L"VarietyData \uFF1A", text, 20000); }

}  // namespace

QuoteHotChartData* QuoteHotChartData::GetInstance() {
  if (!g_instance) g_instance = new QuoteHotChartData();
  return g_instance;
}

void QuoteHotChartData::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

std::wstring QuoteHotChartData::GetFilePath() const {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(true) + L"\\trade\\config\\derurir_related_peizhi.txt";
}

void QuoteHotChartData::ReadHotChartData() {
  std::ifstream in(win::ToNativePath(GetFilePath()));
  if (!in) {
    Log(L"open file failed");
    return;
  }
  std::string text, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line;
  }
  ReadText(text);
}

void QuoteHotChartData::ReadText(const std::string& whole) {
  const size_t brace = whole.find('{');
  if (brace == std::string::npos) {
    Log(L"read file failed");
    return;
  }
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseCommentsFlag>(whole.data() + brace, whole.size() - brace);
  if (doc.HasParseError()) return;
  const rapidjson::Value* related = nullptr;
  if (doc.IsObject()) {
    const auto it = doc.FindMember("zhishuRelated");
    if (it != doc.MemberEnd()) related = &it->value;
  }
  if (!related || related->IsNull()) {
    Log(L"zhishuRelated error");
    return;
  }
  const bool hasElements = (related->IsArray() && !related->Empty()) || (related->IsObject() && related->MemberCount());
  if (!hasElements) {
    Log(L"zhishuRelated datas error");
    return;
  }
  auto add = [this](const rapidjson::Value& item) {
    if (!item.IsObject()) return false;  // an element of another kind ends the reading
    int market = 0, type = 0;
    std::wstring name;
    JsonGetInt(market, item, "market");  // a member of another type reads as missing
    JsonGetInt(type, item, "type");
    JsonGetWString(name, item, "relatedname");
    m_mapZhishuRelatedDatas[name].push_back({static_cast<uint8_t>(market), static_cast<uint8_t>(type)});
    return true;
  };
  if (related->IsArray()) {
    for (const auto& item : related->GetArray())
      if (!add(item)) break;
  } else {
    for (const auto& m : related->GetObject())
      if (!add(m.value)) break;
  }
}

}  // namespace DERURIR
