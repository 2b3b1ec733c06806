#include "Marketcore/ReqHttpToJson.h"

namespace {

constexpr wchar_t kNoData[] = L"接收网络数据错误！";
constexpr wchar_t kNotJson[] = L"数据转换生成错误！";

}  // namespace

ReqHttpToJson::ReqHttpToJson() : m_pResult(std::make_unique<rapidjson::Document>()) {}

ReqHttpToJson::~ReqHttpToJson() {
  Stop();
  WaitForEnd(0xFFFFFFFFu);
}

void ReqHttpToJson::InitDataBeforeStart() { m_strRaw.clear(); }

CString ReqHttpToJson::BuildResult(const char* data, unsigned length) {
  if (data == nullptr) return kNoData;
  m_strRaw.assign(data, length);
  // Parsed aside, so a failed parse leaves the previous document as it was.
  rapidjson::Document parsed;
  parsed.Parse(m_strRaw.data(), m_strRaw.size());
  if (parsed.HasParseError()) return kNotJson;
  m_pResult->Swap(parsed);
  return CString();
}

rapidjson::Document* ReqHttpToJson::ExtractResult() {
  rapidjson::Document* out = m_pResult.release();
  m_pResult = std::make_unique<rapidjson::Document>();
  m_strRaw.clear();
  return out;
}
