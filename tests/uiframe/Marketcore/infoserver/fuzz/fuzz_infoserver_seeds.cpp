// Writes info-server answers and skeleton documents made by our own encoders into the corpus folder given
// as the only argument: a leading byte (0: MQ answer, 1: futures information, 2: skeleton), then the bytes.
#include <fstream>
#include <string>
#include <vector>

#include "Marketcore/MinePackets.h"

namespace {

std::vector<uint8_t> Records(int count, size_t size) {
  mine::Payload p;
  p.I32(count);
  std::vector<uint8_t> out = p.Bytes();
  out.insert(out.end(), static_cast<size_t>(count) * size, 0x31);
  return out;
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int n = 0;
  const auto write = [&](uint8_t kind, std::vector<uint8_t> bytes) {
    bytes.insert(bytes.begin(), kind);
    std::ofstream(std::string(argv[1]) + "/seed_" + std::to_string(n++), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const std::vector<uint8_t> code = mine::Payload().Code("600000").U8(1).Bytes();
  const std::vector<uint8_t> list = mine::Payload().List({1, 2, 3}).Bytes();
  write(0, mine::EncodeAnswer(mine::kSubCQCXTotals, 2, Records(2, mine::kCQCXStockRecordSize)));
  write(0, mine::EncodeAnswer(mine::kSubCQCXStock, 2, Join(Join(code, list), Records(2, mine::kCQCXStockRecordSize))));
  write(0, mine::EncodeAnswer(mine::kSubCQCXFund, 2, Join(Join(code, list), Records(1, mine::kCQCXFundRecordSize))));
  std::vector<uint8_t> gg = Join(Join(code, mine::Payload().U8(1).Bytes()), list);
  gg.insert(gg.end(), mine::kFinancialHSRecordSize, 0x22);
  write(0, mine::EncodeAnswer(mine::kSubFinancialCode, 2, gg));
  write(0, mine::EncodeAnswer(mine::kSubFinancialHS, 0, Join(list, Records(2, mine::kFinancialHSRecordSize))));
  write(0, mine::EncodeAnswer(mine::kSubFinancialSB, 2, Join(list, Records(2, mine::kFinancialSBRecordSize))));
  mine::Payload news;
  news.I32(2).I32(1).U8(0).U64(5);
  std::vector<uint8_t> record = news.Bytes();
  record.insert(record.end(), 100, 'n');
  record = Join(record, mine::Payload().I32(20240102).I32(93000000).I32(20240102).I32(93000).Bytes());
  record.insert(record.end(), 16, 0);
  write(0, mine::EncodeAnswer(mine::kSubNewsList, 2, record));
  write(0, mine::EncodeAnswer(mine::kSubNewsDigest, 2,
                              mine::Payload().I32(3).I32(1).U8(0).U64(9).U16(2).U8('a').U8('b').I32(7).Bytes()));
  std::vector<uint8_t> info = mine::Payload().U8(3).U8(113).Bytes();
  info.insert(info.end(), 17, 0);
  write(1, mine::EncodeAnswer(mine::kSubDerurirInfo, 2, Join(info, Records(2, mine::kDerurirInfoRecordSize))));
  const std::string skeleton =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><application md5=\"0123456789abcdef0123456789abcdef\">"
      "<server type=\"14\" name=\"资讯\"><host key=\"0\" name=\"A;B\" addrs=\"1:192.0.2.1:80;3:192.0.2.2:81;\" "
      "power=\"1\"/></server></application>";
  write(2, std::vector<uint8_t>(skeleton.begin(), skeleton.end()));
  return 0;
}
