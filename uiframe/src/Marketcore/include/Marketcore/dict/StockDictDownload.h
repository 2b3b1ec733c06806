// The HTTP request of the SQLite dictionary: the increment (a text table of changed rows with a header
// of count, version and checksum) or the assistant JSON table. The parsers are pure functions over the
// body; BuildResult runs them on the transfer's thread and the module reads the results after the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/AsyncHttpBase.h"

struct stock_dict_t {
  std::string key;
  int32_t market = 0;
  std::string code;
  std::string name;  // UTF-8
  int32_t shortType = 0;
  int32_t status = 0;
  int32_t flag = 0;
  std::string pinyin;
  int32_t bigType = 0;
};

struct stock_dict_version_info_t {
  int32_t version = 0;
  int32_t count = 0;
  std::string md5;
};

struct stock_assist_t {
  int32_t market = 0;
  std::string code;
  std::string id;
  std::string mc;
  int32_t mt = 0;
};

struct StockDictResult {
  std::vector<stock_dict_t> rows;
  stock_dict_version_info_t version;
};

struct StockAssistResult {
  std::vector<stock_assist_t> items;
  int32_t version = 0;
  int32_t size = 0;
  std::string md5;
};

// Empty on success, else the error text.
CString ParseStockDictData(const char* data, size_t length, StockDictResult& out);
CString ParseStockAssistData(const char* data, size_t length, StockAssistResult& out);

class StockDictDownload : public AsyncHttpBase {
 public:
  enum ReqType { REQ_STOCK_DICT = 0, REQ_STOCK_ASSIST = 1 };

  explicit StockDictDownload(int type) : m_type(type) {}
  ~StockDictDownload() override;
  int GetReqType() const { return m_type; }
  void InitDataBeforeStart() override;
  CString BuildResult(const char* data, unsigned length) override;

  StockDictResult dict;
  StockAssistResult assist;

 private:
  int m_type;
};
