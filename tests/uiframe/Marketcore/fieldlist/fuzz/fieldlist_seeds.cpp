// Writes the seed corpus of fuzz_field_lists: scripted answer runs built by our own encoders.
#include <fstream>
#include <string>

#include "FieldListScript.h"
#include "QuoteListScript.h"
#include "fieldlist_format.h"

using namespace flscript;
using fieldlistfuzz::Append;

namespace {

void Write(const std::string& dir, const std::string& name, const Bytes& run) {
  std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(run.data()),
                                                          static_cast<std::streamsize>(run.size()));
}

domestic_derurir::CStdCacheQt Option(const char* code, int32_t last, double strike, uint8_t call) {
  domestic_derurir::CStdCacheQt r = qlscript::Quote(code, 140, last, 10);
  r.byKind = 2;
  r.dExt90 = strike;
  r.dwExt94 = 20241207;
  r.byExt104 = call;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  // 8510: a chain and its change on kind 22 (tag 1025) and sub-kind 2 (1026), types (1027), no chain.
  const std::vector<domestic_derurir::CStdCacheQt> chain = {Option("m2501-C-3000", 120, 3000, 1),
                                                            Option("m2501-P-3000", 80, 3000, 0)};
  std::vector<domestic_derurir::CStdCacheQt> next = chain;
  next[1].nLast += 3;
  const Bytes full = qlscript::ZdxFull(chain, 513), change = qlscript::ZdxChanges(next, chain, {1}, 513);
  Bytes run;
  Append(run, 0, 0, Body8510Kind22(1, full));
  Append(run, 0, 0, Body8510Kind22(0, change));
  Append(run, 5, 1, Body8510Chain(1, full));
  Append(run, 5, 1, Body8510Chain(0, change));
  Append(run, 0, 2, Body8510Types(1, {{1, "C"}, {2, "P"}}));
  Append(run, 0, 1, Body8510NoChain(1));
  Write(dir, "8510", run);
  // 8543: plain and MS answers, an empty one.
  run.clear();
  Append(run, 1, 3, Body8543(0x600, {{140, "DCE|m2501", "", 7, 20241207, 1}, {220, "CFFEX|IO2501", "CFFEX|IF2501", 9, 1, 2}}));
  Append(run, 1, 0, Body8543(0x600, {}));
  Write(dir, "8543", run);
  // 8539: packed and plain files of the three stores.
  run.clear();
  Append(run, 2, 0, Body8539(5, "filter", Cat({U16(3), Bytes(300, 'a')}), true));
  Append(run, 2, 0, Body8539(4, "index", Cat({U16(2), Bytes{1, 2, 3}}), false));
  Append(run, 2, 0, Body8539(8, "variety", Cat({U16(1), Bytes(40, 'v')}), true));
  Write(dir, "8539", run);
  // 8545 and 8546: records over the whole field-id table.
  Bytes depth;
  for (int i = 0; i < 10; ++i) depth = Cat({depth, U32(100 + i), U32(i)});
  const std::vector<Field> fields = {
      {72, U8(2)},         {11, U32(12345)},   {40, U32(7)},       {41, depth},          {56, I32(536870922)},
      {62, U32(1073741829)}, {63, U32(5)},     {70, I32(-3)},      {71, I32(-4)},        {73, U8(1)},
      {150, U64(9)},       {151, Bytes(40, 1)}, {152, U64(1)},     {164, I32(-9)},       {165, Text16("abc")},
      {167, Text16("long text")}, {172, U8(1)}, {178, U64(77)},    {192, U16(3)},        {58, U32(0)},
      {61, U8(0)},         {191, U16(0)}};
  run.clear();
  Append(run, 3, 4, Body8545({Record(113, "rb2410", fields), Record(113, "", fields)}));
  Append(run, 4, 0, Body8546(1, {Record(113, "hc2410", fields)}));
  Append(run, 4, 0, Body8546Shared({72, 11, 12, 165}, {{113, "rb2410", {U8(0), U32(1), U32(2), Text16("x")}},
                                                       {114, "m2501", {U8(1), U32(3), U32(4), Text16("y")}}}));
  Write(dir, "fields", run);
  return 0;
}
