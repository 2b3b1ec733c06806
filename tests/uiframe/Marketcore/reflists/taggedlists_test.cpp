// The MD5-tagged data file and the two lists kept in it: the list filter data and the market variety data,
// in a private configuration root.
#include <gtest/gtest.h>

#include <filesystem>

#include "ConfigFixture.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/refdata/ListFilterData.h"
#include "Marketcore/refdata/MarketPrefix.h"
#include "Marketcore/refdata/MarketVarietyData.h"
#include "Marketcore/refdata/TaggedDataFile.h"
#include "RefListEncoders.h"

namespace {

using namespace reflists;

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

class TaggedTest : public ::testing::Test {
 protected:
  TaggedTest() {
    ListFilterDataMgr::ReleaseInstance();
    MarketVarietyData::ReleaseInstance();
    GetListFilterNeighbours().updateMainContract = [this](const std::set<MarketCode>& a, const std::set<MarketCode>& b) {
      main_ = {a, b};
      ++handed_;
    };
    GetListFilterNeighbours().updateMainContinuousContract = [this](const std::set<MarketCode>& a,
                                                                    const std::set<MarketCode>& b) {
      continuous_ = {a, b};
    };
  }
  ~TaggedTest() override {
    ListFilterDataMgr::ReleaseInstance();
    MarketVarietyData::ReleaseInstance();
    GetListFilterNeighbours() = {};
  }
  std::wstring Path(const std::string& rel) const { return (root_.root() / rel).wstring(); }

  mctest::UserRoot root_;
  std::pair<std::set<MarketCode>, std::set<MarketCode>> main_, continuous_;
  int handed_ = 0;
};

TEST_F(TaggedTest, TheFileReaderTakesOnlyWellFormedFiles) {
  const Bytes data = {1, 2, 3};
  const std::string good = Str(TaggedFile(2, "abc", data));
  int32_t count = 0;
  std::string digest, out;
  root_.Write("f.dat", good);
  ASSERT_TRUE(tagged_file::Load(Path("f.dat"), count, digest, out));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(digest, "abc");
  EXPECT_EQ(out, "\x01\x02\x03");

  const auto patched = [&](size_t at, uint32_t v) {
    std::string s = good;
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  struct Bad {
    const char* why;
    std::string bytes;
  } bad[] = {
      {"count 0", Str(TaggedFile(0, "abc", data))},
      {"negative count", Str(TaggedFile(-1, "abc", data))},
      {"empty digest", Str(TaggedFile(1, "", data))},
      {"no data", Str(TaggedFile(1, "abc", {}))},
      {"negative digest length", patched(8, 0xFFFFFFF0u)},
      {"digest length beyond the file", patched(8, 0x7FFFFFFFu)},
      {"negative data length", patched(15, 0x80000000u)},
      {"data length beyond the file", patched(15, 0x7FFFFFFFu)},
      {"first magic", patched(0, 0x01343C46)},
      {"last magic", patched(good.size() - 4, 0)},
      {"one byte longer", good + '\0'},
      {"one byte shorter", good.substr(0, good.size() - 1)},
      {"shorter than 24 bytes", good.substr(0, 23)},
  };
  for (const Bad& b : bad) {
    root_.Write("f.dat", b.bytes);
    EXPECT_FALSE(tagged_file::Load(Path("f.dat"), count, digest, out)) << b.why;
  }
  EXPECT_FALSE(tagged_file::Load(Path("missing.dat"), count, digest, out));
}

// ---- list filter data ----

TEST_F(TaggedTest, ListFilterParseBuildsGroupsAndHandsTheFourSetsOn) {
  const Bytes payload = ListFilterPayload({
      {7,
       {{"main", "\xe4\xb8\xbb\xe5\x8a\x9b",  // UTF-8 of a two-character title
         {{113, "rb2405", 9, 3}, {113, "hc2405", 0, 4}, {114, "m2405", 0, 1}, {114, "y2405", 0, 2},
          {115, "SR405", 0, 0}, {115, "TA405", 0, 5}, {113, "ABCDEFGHIJKLMNOP", 0, 3}}}}},
      {8, {}},
  });
  ListFilterDataMgr* m = ListFilterDataMgr::GetInstance();
  ASSERT_TRUE(m->ParseData(2, reinterpret_cast<const char*>(payload.data()), static_cast<int>(payload.size())));
  ASSERT_EQ(m->GetGroups().size(), 2u);
  const ListFilterDataMgr::Item& item = m->GetGroups()[0].items.at(0);
  EXPECT_EQ(item.name, "main");
  EXPECT_EQ(item.title, Utf8ToGbk("\xe4\xb8\xbb\xe5\x8a\x9b"));
  EXPECT_EQ(item.title.size(), 4u);
  EXPECT_EQ(item.entries.size(), 7u);  // types 0 and 5 stay in their item
  EXPECT_EQ(item.entries[0].value, 9);
  EXPECT_EQ(main_.first, (std::set<MarketCode>{{113, "rb2405"}, {113, "ABCDEFGHIJKLMNOP"}}));
  EXPECT_EQ(main_.second, (std::set<MarketCode>{{113, "hc2405"}}));
  EXPECT_EQ(continuous_.first, (std::set<MarketCode>{{114, "m2405"}}));
  EXPECT_EQ(continuous_.second, (std::set<MarketCode>{{114, "y2405"}}));
  EXPECT_EQ(handed_, 1);

  // A cut payload changes nothing and hands nothing on.
  Bytes cut = payload;
  cut.resize(cut.size() - 5);
  EXPECT_FALSE(m->ParseData(2, reinterpret_cast<const char*>(cut.data()), static_cast<int>(cut.size())));
  EXPECT_FALSE(m->ParseData(3, reinterpret_cast<const char*>(payload.data()), static_cast<int>(payload.size())));
  EXPECT_FALSE(m->ParseData(1, nullptr, 4));
  EXPECT_FALSE(m->ParseData(1, reinterpret_cast<const char*>(payload.data()), 0));
  EXPECT_EQ(m->GetGroups().size(), 2u);
  EXPECT_EQ(handed_, 1);
  // Count 0: no groups, and four empty sets handed on.
  EXPECT_TRUE(m->ParseData(0, reinterpret_cast<const char*>(payload.data()), 1));
  EXPECT_TRUE(m->GetGroups().empty());
  EXPECT_TRUE(main_.first.empty());
  EXPECT_EQ(handed_, 2);
}

TEST_F(TaggedTest, ListFilterStoresAnswersButKeepsTheDigestLoadedAtCreation) {
  const Bytes first = ListFilterPayload({{1, {{"a", "b", {{113, "rb2405", 0, 3}}}}}});
  root_.Write("Data/listfilter.dat", Str(TaggedFile(1, "d1", first)));
  ListFilterDataMgr* m = ListFilterDataMgr::GetInstance();
  EXPECT_EQ(m->GetDataMd5(), "d1");
  EXPECT_EQ(main_.first, (std::set<MarketCode>{{113, "rb2405"}}));

  const Bytes second = ListFilterPayload({{1, {{"a", "b", {{114, "m2405", 0, 3}}}}}, {2, {}}});
  m->DoSaveData("d2", 2, reinterpret_cast<const char*>(second.data()), static_cast<int>(second.size()));
  EXPECT_EQ(m->GetDataMd5(), "d1");
  EXPECT_EQ(main_.first, (std::set<MarketCode>{{114, "m2405"}}));
  EXPECT_EQ(root_.Read("Data/listfilter.dat"), Str(TaggedFile(2, "d2", second)));

  // An empty digest: in use, not stored. A cut answer: neither.
  const Bytes third = ListFilterPayload({{1, {}}});
  m->DoSaveData("", 1, reinterpret_cast<const char*>(third.data()), static_cast<int>(third.size()));
  EXPECT_EQ(m->GetGroups().size(), 1u);
  m->DoSaveData("d4", 2, reinterpret_cast<const char*>(third.data()), static_cast<int>(third.size()));
  EXPECT_EQ(root_.Read("Data/listfilter.dat"), Str(TaggedFile(2, "d2", second)));

  ListFilterDataMgr::ReleaseInstance();
  EXPECT_EQ(ListFilterDataMgr::GetInstance()->GetDataMd5(), "d2");
  EXPECT_EQ(ListFilterDataMgr::GetInstance()->GetGroups().size(), 2u);
}

TEST_F(TaggedTest, AListFilterAnswerWithNoGroupsIsStoredButRefusedAtTheNextStart) {
  const Bytes none = {0};
  ListFilterDataMgr::GetInstance()->DoSaveData("d0", 0, reinterpret_cast<const char*>(none.data()), 1);
  EXPECT_EQ(root_.Read("Data/listfilter.dat"), Str(TaggedFile(0, "d0", none)));
  ListFilterDataMgr::ReleaseInstance();
  EXPECT_EQ(ListFilterDataMgr::GetInstance()->GetDataMd5(), "");
  EXPECT_TRUE(ListFilterDataMgr::GetInstance()->GetGroups().empty());
}

// ---- market variety data ----

TEST_F(TaggedTest, VarietyParseCutsCodeAndNameToTheirFields) {
  std::string name70;
  for (int i = 0; i < 35; ++i) name70 += "\xe9\x93\x9c";  // a character of two bytes in code page 936
  const Bytes payload = MarketVarietyPayload({
      {151, {{3, 9, std::string(40, 'c'), name70}, {4, 0, "au", "x"}}},
      {140, {}},
      {151, {{5, 0, "second", "y"}}},
  });
  MarketVarietyData* v = MarketVarietyData::GetInstance();
  ASSERT_TRUE(v->ParseData("dig", 3, reinterpret_cast<const char*>(payload.data()), static_cast<int>(payload.size())));
  EXPECT_EQ(v->GetDataMd5(), "dig");
  const MarketVarietyInfo& shfe = v->GetVarietyList(151);  // the first of two entries
  ASSERT_EQ(shfe.varieties.size(), 2u);
  EXPECT_EQ(shfe.varieties[0].type, 3);
  EXPECT_EQ(shfe.varieties[0].second, 9);
  EXPECT_EQ(std::string(shfe.varieties[0].code), std::string(31, 'c'));
  EXPECT_EQ(std::string(shfe.varieties[0].name), Utf8ToGbk(name70.c_str()).substr(0, 63));
  EXPECT_EQ(v->GetVarietyList(140).varieties.size(), 0u);
  EXPECT_EQ(v->GetVarietyList(140).market, 140);
  EXPECT_EQ(v->GetVarietyList(8).market, 0);  // the shared empty entry

  const auto list = v->GetMarketVarietyList({140, 8, 151, 140});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].market, 140);
  EXPECT_EQ(list[1].varieties.size(), 2u);
  EXPECT_EQ(list[2].market, 140);

  Bytes cut = payload;
  cut.pop_back();
  EXPECT_FALSE(v->ParseData("new", 3, reinterpret_cast<const char*>(cut.data()), static_cast<int>(cut.size())));
  EXPECT_FALSE(v->ParseData("new", 1, nullptr, 0));
  EXPECT_EQ(v->GetDataMd5(), "dig");
  EXPECT_EQ(v->GetVarietyList(151).varieties.size(), 2u);
}

TEST_F(TaggedTest, VarietySaveReplacesTheDigestAndAnEmptyAnswerFallsBackToTheProgramFolderNextTime) {
  const Bytes payload = MarketVarietyPayload({{151, {{3, 0, "cu", "x"}}}});
  MarketVarietyData* v = MarketVarietyData::GetInstance();
  EXPECT_EQ(v->GetDataMd5(), "");
  v->DoSaveData("d1", 1, reinterpret_cast<const char*>(payload.data()), static_cast<int>(payload.size()));
  EXPECT_EQ(v->GetDataMd5(), "d1");
  EXPECT_EQ(root_.Read("quote/marketvariety.dat"), Str(TaggedFile(1, "d1", payload)));
  MarketVarietyData::ReleaseInstance();
  EXPECT_EQ(MarketVarietyData::GetInstance()->GetVarietyList(151).varieties.size(), 1u);
  EXPECT_EQ(MarketVarietyData::GetInstance()->GetDataMd5(), "d1");

  const Bytes none = {0};
  MarketVarietyData::GetInstance()->DoSaveData("d0", 0, reinterpret_cast<const char*>(none.data()), 1);
  EXPECT_TRUE(MarketVarietyData::GetInstance()->GetVarietyList(151).varieties.empty());
  EXPECT_EQ(root_.Read("quote/marketvariety.dat"), Str(TaggedFile(0, "d0", none)));
  MarketVarietyData::ReleaseInstance();
  EXPECT_EQ(MarketVarietyData::GetInstance()->GetDataMd5(), "");  // the program folder holds no copy

  // A truncated answer is neither used nor stored.
  MarketVarietyData::GetInstance()->DoSaveData("d2", 2, reinterpret_cast<const char*>(payload.data()),
                                               static_cast<int>(payload.size()));
  EXPECT_EQ(MarketVarietyData::GetInstance()->GetDataMd5(), "");
  EXPECT_EQ(root_.Read("quote/marketvariety.dat"), Str(TaggedFile(0, "d0", none)));
}

// ---- market prefix table ----

TEST(MarketPrefixTest, PrefixesByMarket) {
  struct Case {
    uint8_t market;
    const char* plain;
    const char* barred;
  } cases[] = {{0, "SZ", "SZ"},       {1, "SH", "SH"},         {7, "SF", "SF"},     {8, "SF", "SF"},
               {90, "BI", "BI"},      {103, "COBOT", "COBOT|"}, {113, "SHFE", "SHFE|"}, {139, "HKUSDCNHOP", "HKUSDCNHOP|"},
               {221, "CFFEXOPTION", "CFFEXOPTION|"}, {246, "SGXDT", "SGXDT|"}, {2, "", ""}, {117, "", ""},
               {220, "", ""},         {255, "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetMarketPrefix(c.market, false), c.plain) << int(c.market);
    EXPECT_EQ(GetMarketPrefix(c.market, true), c.barred) << int(c.market);
  }
}

}  // namespace
