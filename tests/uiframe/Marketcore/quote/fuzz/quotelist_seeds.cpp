// Writes the seed corpus of fuzz_quote_lists: scripted answer runs packed by our own encoders.
#include <fstream>
#include <string>

#include "Marketcore/CovertMarket.h"
#include "QuoteListScript.h"
#include "quotelist_format.h"

using namespace qlscript;
using quotelistfuzz::Append;

namespace {

void Write(const std::string& dir, const std::string& name, const Bytes& run) {
  std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(run.data()),
                                                          static_cast<std::streamsize>(run.size()));
}

int32_t Key(const char* code, char market) { return CCovertMarket::ConvertMarketToInt(code, market); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  // 8110: a full market list, then a change, for both servers; a block list; a watch list.
  std::vector<domestic_derurir::CStdCacheQt> base{Quote("rb2410", 113, 3500, 100), Quote("hc2410", 113, 3300, 50)};
  std::vector<domestic_derurir::CStdCacheQt> next = base;
  next[1].nLast += 4;
  const Bytes full = ZdxFull(base, 513), change = ZdxChanges(next, base, {1}, 513);
  for (uint8_t server : {0, 1}) {
    Bytes run;
    Append(run, server, 0, Body8110(1, 0, 113, full));
    Append(run, server, 0, Body8110(0, 0, 113, change));
    Append(run, server, 2, Body8110Block(1, "MK0604", full));
    Append(run, server, 5, Body8110(1, 1, 0, full));
    Write(dir, "8110_" + std::to_string(server), run);
  }
  // Code sets and plates through the list codec.
  const int32_t a = Key("600000", 1), b = Key("000001", 0);
  const vrq::StockQtItem sa = Stock(a, 1000, 10), sb = Stock(b, 2000, 20);
  const Bytes stocks = StocksFull({sa, sb});
  const Bytes stockChange = StocksChanged({{sa, Stock(a, 1010, 11)}});
  const Bytes blocks = BlocksFull({Block(a, 500)});
  Bytes run;
  Append(run, 3, 18, BodyStream(5, 1, stocks));
  Append(run, 3, 18, BodyStream(5, 0, stockChange));
  Append(run, 3, 18, BodyStream(5, 2, {}));
  Append(run, 2, 1, Body718(6, 1, {1, 2}, stocks));
  Append(run, 4, 1, Body721(1, 1, 3000, stocks));
  Append(run, 5, 1, Body723(3000, stocks));
  Append(run, 5, 1, Body723(3001, stocks));
  Append(run, 6, 2, BodyStream(7, 1, blocks));
  Append(run, 7, 2, BodyStream(8, 1, blocks));
  Write(dir, "codesets", run);
  return 0;
}
