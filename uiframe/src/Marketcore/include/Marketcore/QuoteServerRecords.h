// The records that describe quote servers: the kinds of server list, one address, the list of a kind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum SERVER_TYPE_DEFINE : int32_t {
  SERVER_TYPE_QUOTE = 1,
  SERVER_TYPE_GSS = 2,
  SERVER_TYPE_HISTORY = 3,
  SERVER_TYPE_MINE = 4,
  SERVER_TYPE_MSG = 5,
  SERVER_TYPE_TREND = 7,
  SERVER_TYPE_DERURIR = 8,
  SERVER_TYPE_EXTEND = 9,
  SERVER_TYPE_DICT = 10,
  SERVER_TYPE_DERURIR_LEVEL2 = 88,
  SERVER_TYPE_NEW_MINE = 99,
};

struct QuoteServerAddrInfo {
  std::string name;  // code page 936
  std::string host;
  int32_t port = 0;
  int32_t weight = 0;
  bool operator==(const QuoteServerAddrInfo&) const = default;
};

struct QuoteServerAddrList {
  int32_t selIndex = 0;
  std::vector<QuoteServerAddrInfo> serAddr;
  std::map<std::wstring, std::vector<QuoteServerAddrInfo>> nameAddrs;
};

// The one empty record every failed lookup returns a reference to.
const QuoteServerAddrInfo& EmptyQuoteServerAddr();
