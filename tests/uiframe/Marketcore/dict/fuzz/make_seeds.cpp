// Writes seeds for fuzz_dict from our own encoders: selector byte, then the encoded answer or file.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzParsers.h"
#include "Marketcore/TextConv.h"

namespace {

StockDictFileItem Entry(uint16_t market, uint64_t id, const char* code, const char* utf8Name) {
  StockDictFileItem e;
  e.market = market;
  e.interID = id;
  e.seqID = id + 100;
  e.valid = 1;
  dictwire::CopyText(e.code, sizeof e.code, code);
  dictwire::CopyText(e.name, sizeof e.name, Utf8ToGbk(utf8Name));
  dictwire::CopyText(e.pinyin, sizeof e.pinyin, "PY");
  e.type = 1;
  e.status = 10;
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  int n = 0;
  auto put = [&](uint8_t selector, const std::vector<unsigned char>& bytes) {
    std::ofstream f(dir / ("seed" + std::to_string(n++)), std::ios::binary);
    f.put(static_cast<char>(selector));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  dictpkt::DictAnswer a;
  for (uint32_t f : dictpkt::DictFieldIds()) a.fields.push_back(static_cast<uint8_t>(f));
  a.blocks.push_back({113, 0, 7, 2, {Entry(113, 1, "rb2505", "螺纹钢2505"), Entry(113, 2, "cu2505", "沪铜2505")}});
  a.blocks.push_back({114, 1, 3, 0, {}});
  put(kDictAnswer, dictpkt::EncodeDictAnswer(a));
  a.resultType = 3;
  a.fields = {1, 5, 10, 6};
  put(kDictAnswer, dictpkt::EncodeDictAnswer(a));

  dictpkt::AliasAnswer alias;
  for (uint32_t f : dictpkt::AliasFieldIds()) alias.fields.push_back(static_cast<uint8_t>(f));
  InternalDetails::AliasInfo info;
  info.id = 5, info.valid = 1, info.market = 113;
  std::strcpy(info.code, "rb2505");
  alias.blocks.push_back({113, 0, 4, 1, {info}});
  put(kAliasAnswer, dictpkt::EncodeAliasAnswer(alias));

  std::vector<unsigned char> a105{0, 2, 1, 5, 0};
  for (int i = 0; i < 8; ++i) a105.push_back(static_cast<unsigned char>(i));
  a105.insert(a105.end(), 8, 0);
  a105.insert(a105.end(), {1, 0, 0, 0});
  a105.insert(a105.end(), {9, 0, 0, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c'});
  put(kAnswer105, a105);

  std::vector<dictpkt::Item719> items(2);
  items[0].kind = 2, items[0].md5 = "0123456789abcdef0123456789abcdef", items[0].unpackedLength = 4;
  items[0].packed = {0x78, 0x9c, 0x63, 0x60, 0x60, 0x60, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01};
  items[1].kind = 1, items[1].packed = {1, 2, 3};
  put(kAnswer719, dictpkt::Encode719(items));

  put(kAnswer8132, dictpkt::Encode8132(1, {{113, "rb2505"}, {114, "m2505"}}, {{113, "rbM"}, {114, "mM"}}));

  std::vector<StockDictFileItem> entries{Entry(115, 1, "SR505", "白糖505"), Entry(115, 2, "CF505", "棉花505")};
  const std::string file =
      InternalDetails::CStockDictList::EncodeFile(InternalDetails::ComputeHeader(115, 9, entries), entries);
  put(kMarketFile, std::vector<unsigned char>(file.begin(), file.end()));
  const std::string table = "2,6,m\n113,rb2505,k1,6J665Y6557mi,1,1,x,0,0,LWG\n114,m2505,k2,,1,1,x,0,0,DP\n";
  put(kDownloadTable, std::vector<unsigned char>(table.begin(), table.end()));
  CQCXDataStock ev;
  ev.eventKey = 1, ev.valid = 1, ev.exDate = 20240105, ev.eventType = 3, ev.bonusPer10 = 10;
  const std::string events = cqcx::EncodeFile(MarketCode(0, "000001"), std::vector<CQCXDataStock>{ev, ev});
  put(kEventFile, std::vector<unsigned char>(events.begin(), events.end()));
  std::vector<unsigned char> plate{1, 0, 0, 0};
  const unsigned char fixed[43] = {0, 0, 0, 0, 7, 0, 0, 0, 2, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0x35, 0xD7, 0x34, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0};
  plate.insert(plate.end(), fixed, fixed + 43);
  const unsigned char member[17] = {'6', '0', '0', '0', '0', '1'};
  plate.insert(plate.end(), member, member + 16);
  plate.push_back(1);
  put(kPlateAnswer, plate);
  return 0;
}
