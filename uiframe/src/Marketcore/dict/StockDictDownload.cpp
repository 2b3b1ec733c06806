#include "Marketcore/dict/StockDictDownload.h"

#include <rapidjson/document.h>

#include <cstdlib>

#include "Marketcore/Digests.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/dict/StockUtil.h"

namespace {

// Body text in an error message: from the system's ANSI code page, cut so a hostile line cannot
// flood the log.
CString LineText(const std::string& line) {
  return CString(AnsiToWString(line.data(), static_cast<int>(std::min<size_t>(line.size(), 512))).c_str());
}

int Int(const rapidjson::Value& v, const char* key) {
  auto it = v.FindMember(key);
  return it != v.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

std::string Text(const rapidjson::Value& v, const char* key) {
  auto it = v.FindMember(key);
  return it != v.MemberEnd() && it->value.IsString() ? Utf8ToGbk(it->value.GetString()) : std::string();
}

}  // namespace

CString ParseStockDictData(const char* data, size_t length, StockDictResult& out) {
  out = StockDictResult{};
  std::vector<std::string> lines;
  StockUtil::split(lines, std::string(data ? data : "", data ? length : 0), '\n');
  std::vector<std::string> head;
  StockUtil::split(head, lines[0], ',');
  // A header without its checksum field is refused like any other malformed header.
  if (head.size() < 3) return CString(L"[StockDictDownload]数据解析错误，数据版本信息解析错误。") + LineText(lines[0]);
  out.version.count = std::atoi(head[0].c_str());
  out.version.version = std::atoi(head[1].c_str());
  out.version.md5 = head[2];
  if (lines.back().empty()) lines.pop_back();
  if (static_cast<int64_t>(lines.size()) - 1 != out.version.count)
    return CString(L"[StockDictDownload]数据解析错误，数据总行数不匹配。") + LineText(lines[0]);
  out.rows.reserve(lines.size() - 1);
  std::vector<std::string> f;
  for (size_t i = 1; i < lines.size(); ++i) {
    f.clear();
    StockUtil::split(f, lines[i], ',');
    std::string name;
    // A name that is not Base64 is refused with the row rather than stored as garbage.
    if (f.size() < 10 || (!f[3].empty() && !Base64Decode(f[3], name))) {
      CString text;
      text.Format(L"[StockDictDownload]数据解析错误, 行号:%d, 内容:%s", static_cast<int>(i), LineText(lines[i]).GetString());
      return text;
    }
    stock_dict_t row;
    row.market = std::atoi(f[0].c_str());
    row.code = f[1];
    row.key = f[2];
    row.name = name;
    row.shortType = std::atoi(f[4].c_str());
    row.status = std::atoi(f[5].c_str());
    row.flag = std::atoi(f[7].c_str());
    row.bigType = std::atoi(f[8].c_str());
    row.pinyin = f[9];
    out.rows.push_back(std::move(row));
  }
  return CString();
}

CString ParseStockAssistData(const char* data, size_t length, StockAssistResult& out) {
  out = StockAssistResult{};
  rapidjson::Document doc;
  doc.Parse(data ? data : "", data ? length : 0);
  if (doc.HasParseError() || !doc.IsObject()) return CString(L"[StockInfoDownload]辅表数据转换生成错误！");
  out.md5 = Text(doc, "md5");
  out.size = Int(doc, "size");
  out.version = Int(doc, "ver");
  auto list = doc.FindMember("list");
  if (list == doc.MemberEnd() || list->value.IsNull()) return CString(L"[StockInfoDownload]辅表无数据更新");
  if (!list->value.IsArray() || static_cast<int64_t>(list->value.Size()) != out.size) return CString();
  for (const auto& e : list->value.GetArray()) {
    if (!e.IsObject()) continue;
    stock_assist_t a;
    a.market = Int(e, "m");
    a.code = Text(e, "c");
    a.id = Text(e, "id");
    auto mf = e.FindMember("mf");
    if (mf != e.MemberEnd() && mf->value.IsObject()) {
      a.mc = Text(mf->value, "mc");
      a.mt = Int(mf->value, "mt");
    }
    out.items.push_back(std::move(a));
  }
  return CString();
}

StockDictDownload::~StockDictDownload() {
  Stop();
  WaitForEnd(0xFFFFFFFFu);
}

void StockDictDownload::InitDataBeforeStart() {
  SetTimeout(300000);
  dict = StockDictResult{};
  assist = StockAssistResult{};
}

CString StockDictDownload::BuildResult(const char* data, unsigned length) {
  if (data == nullptr || length == 0) return CString(L"[StockInfoDownload]辅表接收网络数据错误！");
  return m_type == REQ_STOCK_DICT ? ParseStockDictData(data, length, dict) : ParseStockAssistData(data, length, assist);
}
