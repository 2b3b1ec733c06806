#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ConfigFixture.h"
#include "Marketcore/ContractAlias.h"
#include "Marketcore/TextConv.h"

namespace {

using InternalDetails::AliasInfo;
using InternalDetails::CAliasList;

AliasInfo Item(uint64_t id, uint64_t seq, const char* code, bool valid = true, uint16_t market = 113) {
  AliasInfo a;
  a.id = id;
  a.seqID = seq;
  a.extra = 0x1122334455667788ULL;
  a.valid = valid ? 1 : 0;
  a.market = market;
  std::strncpy(a.code, code, sizeof a.code - 1);
  std::snprintf(a.name, sizeof a.name, "name-%s", code);
  std::snprintf(a.spell, sizeof a.spell, "s%llu", static_cast<unsigned long long>(id));
  return a;
}

std::vector<uint64_t> Ids(const std::vector<AliasInfo>& items) {
  std::vector<uint64_t> ids;
  for (const AliasInfo& a : items) ids.push_back(a.id);
  return ids;
}

class ContractAliasTest : public ::testing::Test {
 protected:
  ContractAliasTest() {
    GetMarketcoreHooks().allSupportMarkets = [] { return std::vector<uint16_t>{113, 114}; };
  }
  ~ContractAliasTest() override { CContractAlias::ReleaseInstance(); }
  std::string File(uint16_t market) const { return root_.Read("Data/Alias/" + std::to_string(market) + ".dat"); }

  mctest::UserRoot root_;
};

TEST_F(ContractAliasTest, FileLayoutIsFieldByFieldLittleEndian) {
  CAliasList list(113);
  list.Replace(0x0102030405060708ULL, {Item(0xA1, 7, "rb2405")});
  const std::string f = File(113);
  ASSERT_EQ(f.size(), 42u + 143u);
  const auto* b = reinterpret_cast<const unsigned char*>(f.data());
  const unsigned char magic[8] = {0xD6, 0x3C, 0x2B, 0x2A, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(b, magic, 8), 0);
  EXPECT_EQ(b[8] | b[9] << 8, 113);                              // header market
  EXPECT_EQ(b[10], 0x08);                                         // seqID, low byte first
  EXPECT_EQ(b[17], 0x01);
  EXPECT_EQ(b[18], 1);                                            // count
  EXPECT_EQ(b[22], 0xA1);                                         // sum
  EXPECT_EQ(b[30], 1);                                            // n
  EXPECT_EQ(b[34], 0xA1);                                         // record id
  EXPECT_EQ(b[34 + 16], 0x88);                                    // extra
  EXPECT_EQ(b[34 + 24], 1);                                       // valid
  EXPECT_EQ(b[34 + 25] | b[34 + 26] << 8, 113);                   // market
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 34 + 27), "rb2405");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 34 + 59), "name-rb2405");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 34 + 123), "s161");
  EXPECT_EQ(std::memcmp(b + 34 + 143, magic, 8), 0);

  AliasFileHeader h;
  std::vector<AliasInfo> items;
  ASSERT_TRUE(CAliasList::ReadFile((root_.root() / "Data/Alias/113.dat").string(), h, items));
  EXPECT_EQ(h.seqID, 0x0102030405060708ULL);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].extra, 0x1122334455667788ULL);
  EXPECT_STREQ(items[0].name, "name-rb2405");
}

TEST_F(ContractAliasTest, InvalidFilesLoadAsAnEmptyList) {
  CAliasList writer(113);
  writer.Replace(5, {Item(1, 5, "a"), Item(2, 5, "b")});
  const std::string good = File(113);
  std::string wrongMagic = good;
  wrongMagic[wrongMagic.size() - 1] = 1;
  std::string zero = good.substr(0, 34) + good.substr(good.size() - 8);
  zero[30] = 0;
  for (const std::string& bad : {good + "x", good.substr(0, good.size() - 1), wrongMagic, zero, good.substr(0, 20)}) {
    root_.Write("Data/Alias/113.dat", bad);
    CAliasList list(113);
    EXPECT_FALSE(list.Load());
    std::vector<AliasInfo> items;
    list.GetItems(items);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(list.GetHeader().seqID, 0u);
    EXPECT_EQ(list.GetHeader().market, 113);
  }
  root_.Write("Data/Alias/113.dat", good);
  CAliasList list(113);
  EXPECT_TRUE(list.Load());
  EXPECT_EQ(list.GetHeader().count, 2u);
}

TEST_F(ContractAliasTest, MergeWithdrawsUpdatesAndAppends) {
  CAliasList list(113);
  list.Replace(10, {Item(1, 10, "a"), Item(2, 10, "b"), Item(3, 10, "c")});
  AliasInfo renamed = Item(2, 11, "b");
  std::strcpy(renamed.name, "renamed");
  list.Merge(12, {Item(1, 12, "a", false), renamed, Item(4, 12, "d")});

  std::vector<AliasInfo> items;
  list.GetItems(items);
  EXPECT_EQ(Ids(items), (std::vector<uint64_t>{1, 2, 3, 4}));  // the withdrawn entry stays in memory
  EXPECT_EQ(items[0].valid, 0);
  EXPECT_STREQ(items[1].name, "renamed");
  const AliasFileHeader h = list.GetHeader();
  EXPECT_EQ(h.seqID, 12u);
  EXPECT_EQ(h.count, 3u);
  EXPECT_EQ(h.sum, 2u + 3u + 4u);

  // The file holds the entries in force only; a reload agrees.
  CAliasList reloaded(113);
  ASSERT_TRUE(reloaded.Load());
  reloaded.GetItems(items);
  EXPECT_EQ(Ids(items), (std::vector<uint64_t>{2, 3, 4}));
  EXPECT_EQ(reloaded.GetHeader().count, 3u);
}

TEST_F(ContractAliasTest, HeaderCountMayBeSmallerThanTheRecords) {
  CAliasList list(113);
  list.Replace(3, {Item(1, 3, "a"), Item(2, 3, "b", false)});  // withdrawn records are written by a replace
  CAliasList reloaded(113);
  ASSERT_TRUE(reloaded.Load());
  std::vector<AliasInfo> items;
  reloaded.GetItems(items);
  EXPECT_EQ(items.size(), 2u);
  EXPECT_EQ(reloaded.GetHeader().count, 1u);
  // The index covers both records: merging the withdrawn key again overwrites it in place.
  reloaded.Merge(4, {Item(2, 4, "b")});
  reloaded.GetItems(items);
  EXPECT_EQ(items.size(), 2u);
  EXPECT_EQ(reloaded.GetHeader().count, 2u);
}

TEST_F(ContractAliasTest, RejectedSequenceEntriesAreRemoved) {
  CAliasList list(113);
  list.Replace(9, {Item(1, 5, "a"), Item(2, 9, "b"), Item(3, 7, "c")});
  EXPECT_EQ(list.DelErrorMarketSeqID(9), 9u);  // nothing newer: nothing removed
  EXPECT_EQ(list.DelErrorMarketSeqID(6), 5u);
  std::vector<AliasInfo> items;
  list.GetItems(items);
  EXPECT_EQ(Ids(items), (std::vector<uint64_t>{1}));
  // The rebuilt index still finds the remaining entry.
  list.Merge(10, {Item(1, 10, "a")});
  list.GetItems(items);
  EXPECT_EQ(items.size(), 1u);
  EXPECT_EQ(list.DelErrorMarketSeqID(0), 0u);
}

TEST_F(ContractAliasTest, TableReportsAndUpdatesPerMarket) {
  CContractAlias* table = CContractAlias::GetInstance();
  std::vector<MarketAliasCheckInfo> infos;
  table->GetMarketAliasCheckInfo(infos);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].market, 113);
  EXPECT_EQ(infos[0].seqID + infos[0].count + infos[0].sum, 0u);

  table->UpdateAliasItemAndIndex(20, 113, {Item(5, 20, "x"), Item(6, 20, "y")});
  table->UpdateAliasItemAndIndex(21, 113, {Item(7, 21, "z")});          // merged
  table->UpdateAliasItemAndIndex(3, 200, {Item(8, 3, "w", true, 200)});  // a market outside the list
  ASSERT_NE(table->GetMarketAliasList(200), nullptr);
  infos.clear();
  table->GetMarketAliasCheckInfo(infos);
  EXPECT_EQ(infos[0].seqID, 21u);
  EXPECT_EQ(infos[0].count, 3u);
  EXPECT_EQ(infos[0].sum, 18u);
  EXPECT_EQ(infos.size(), 2u);  // only the supported markets are reported

  CContractAlias::ReleaseInstance();
  table = CContractAlias::GetInstance();
  std::vector<AliasInfo> items;
  table->GetMarketAliasList(113)->GetItems(items);
  EXPECT_EQ(Ids(items), (std::vector<uint64_t>{5, 6, 7}));
  EXPECT_EQ(table->GetMarketAliasList(200), nullptr);  // loaded only for supported markets
}

TEST_F(ContractAliasTest, EmptyListsAreNotSaved) {
  CAliasList list(114);
  list.Replace(1, {});
  EXPECT_FALSE(std::filesystem::exists(root_.root() / "Data/Alias/114.dat"));
  EXPECT_FALSE(list.Save(AliasFileHeader{}, {}));
}

}  // namespace

namespace {

std::u16string Field(const char16_t* text) { return std::u16string(text); }

TEST_F(ContractAliasTest, KeyboardItemsForTheAliasesInForce) {
  GetMarketcoreHooks().allSupportMarkets = [] { return std::vector<uint16_t>{114, 90, 113}; };
  CContractAlias* aliases = CContractAlias::GetInstance();
  AliasInfo longName = Item(3, 3, "i2409", true, 114);
  const std::string chinese = WideToGbk(std::wstring(40, L'铁').c_str());
  std::strncpy(longName.name, chinese.c_str(), sizeof longName.name - 1);
  aliases->UpdateAliasItemAndIndex(5, 113, {Item(1, 1, "rb2405"), Item(2, 2, "rb2410", false)});
  aliases->UpdateAliasItemAndIndex(5, 114, {longName});
  aliases->UpdateAliasItemAndIndex(5, 90, {Item(9, 1, "sc2405", true, 90)});

  std::vector<KeyboardItemInfo> items(1);  // an item already there stays first
  aliases->GenHotkeyItem(items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].first, -1);
  const KeyboardItemInfo& rb = items[1];  // market 113 before 114; the withdrawn alias and market 90 left out
  EXPECT_EQ(Field(rb.code), u"rb2405");
  EXPECT_EQ(Field(rb.name), u"name-rb2405");
  EXPECT_EQ(Field(rb.spell), u"s1");
  EXPECT_EQ(rb.first, 113 * 256);
  EXPECT_EQ(rb.second, 1);
  EXPECT_EQ(rb.third, 256);
  EXPECT_EQ(rb.market, 113);
  EXPECT_EQ(rb.last, 0);
  ASSERT_TRUE(rb.param);
  EXPECT_EQ(Field(rb.param->m_data.code), u"rb2405");
  EXPECT_FALSE(rb.param->m_data.param);
  EXPECT_EQ(std::u16string(items[2].name).size(), 32u);  // cut to the field, terminated
  EXPECT_EQ(items[2].name[0], u'铁');
}

}  // namespace
