// Any bytes as an info-server answer or a downloaded skeleton: the first byte picks the MQ answer (every
// sub-type's parser runs over it), the futures-information answer, or a skeleton document (UTF-8).
#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/MineServerMgr.h"
#include "Marketcore/MinePackets.h"
#include "Marketcore/TextConv.h"

namespace {

volatile size_t g_sink = 0;
void Sink(size_t v) { g_sink = g_sink + v; }

void Touch(const mine::Records& r) {
  for (int32_t i = 0; i < r.count; ++i) Sink(r.at(static_cast<size_t>(i))[r.size - 1]);
}

void Answers(const char* body, int32_t length) {
  mine::Answer a;
  if (!mine::ParseAnswer(body, length, a)) return;
  if (a.payloadSize) Sink(a.payload[a.payloadSize - 1]);
  mine::Records r;
  if (mine::ParseCQCXTotals(a, r)) Touch(r);
  for (size_t size : {mine::kCQCXStockRecordSize, mine::kCQCXFundRecordSize}) {
    mine::CodeRecords c;
    if (mine::ParseCQCXCode(a, size, c)) Touch(c.records);
  }
  mine::FinancialOfCode f;
  if (mine::ParseFinancialCode(a, f)) Sink(f.record[348]);
  for (size_t size : {mine::kFinancialHSRecordSize, mine::kFinancialSBRecordSize}) {
    std::vector<uint8_t> fields;
    if (mine::ParseFinancialTables(a, size, fields, r)) Touch(r);
  }
  mine::NewsItems n;
  if (mine::ParseNewsItems(a, n) && n.bytes) Sink(n.records[n.bytes - 1]);
  if (mine::ParseNewsList(a, n)) Sink(n.records[mine::kNewsRecordCheckedSize - 1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // An exact-size copy, so any read past the body is caught.
  const std::vector<char> body(data + 1, data + size);
  const char* at = body.empty() ? nullptr : body.data();
  const auto length = static_cast<int32_t>(body.size());
  switch (data[0] % 3) {
    case 0:
      Answers(at, length);
      break;
    case 1: {
      mine::DerurirInfo d;
      if (mine::ParseDerurirInfo(at, length, d)) Touch(d.records);
      break;
    }
    default: {
      SERVER_GROUP_DEFINE group;
      MineServerMgr::ParseSkeletonCloudText(Utf8ToWString(std::string(body.begin(), body.end()).c_str()), group);
      Sink(group.hosts.size());
      break;
    }
  }
  return 0;
}
