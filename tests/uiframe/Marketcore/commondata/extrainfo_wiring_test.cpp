// The extra-information files of answer 8539, handed to the quote center's dispatch with the module's
// reference-list hooks installed, reach the index component table, the list filter data and the market
// variety data, and each keeps its file for the next start.
#include <filesystem>

#include "CommonDataFixture.h"
#include "Marketcore/IndexComponentData.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/OptionFieldHooks.h"
#include "Marketcore/refdata/ListFilterData.h"
#include "Marketcore/refdata/MarketVarietyData.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "Marketcore/refdata/RefListHooks.h"
#include "Marketcore/TextConv.h"
#include "reflists/RefListEncoders.h"
#include "win/path.h"

namespace {

using namespace cdtest;

// An uncompressed 8539 body: file type, valid flag, the 33-byte name (the digest), not packed, then the
// 16-bit count and the store's data.
Bytes Body8539(uint8_t type, const std::string& digest, uint16_t count, const Bytes& data) {
  Bytes b = {type, 1};
  PutText(b, digest, 33);
  b.push_back(0);
  Put(b, count, 2);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

void ReleaseStores() {
  IndexComponentData::ReleaseInstance();
  ListFilterDataMgr::ReleaseInstance();
  MarketVarietyData::ReleaseInstance();
}

class ExtraInfoWiringTest : public CommonDataTest {
 protected:
  ExtraInfoWiringTest() {
    ReleaseStores();
    GetOptionFieldHooks() = {};
    GetListFilterNeighbours().updateMainContract = [this](const std::set<MarketCode>& first,
                                                          const std::set<MarketCode>&) { mains_ = first; };
    InstallRefListHooks();
  }
  ~ExtraInfoWiringTest() override {
    ReleaseStores();
    GetOptionFieldHooks() = {};
    GetListFilterNeighbours() = {};
    GetRefDataHooks().marketVarietyList = nullptr;
    GetMarketRuleNeighbours().leadingListSize = nullptr;
    GetMarketRuleNeighbours().leadingListHas = nullptr;
    std::error_code ignored;
    std::filesystem::remove(win::ToNativePath(IndexComponentData::GetFilePath()), ignored);
  }
  static bool Exists(const std::wstring& path) { return std::filesystem::exists(win::ToNativePath(path)); }

  std::set<MarketCode> mains_;
};

TEST_F(ExtraInfoWiringTest, EachFileTypeReachesItsStoreAndItsFile) {
  const IndexRecord copper{159, "cuFI", {{113, "cu2409"}, {113, "cu2410"}}};
  const Bytes filter = reflists::ListFilterPayload({{1, {{"main", "x", {{113, "rb2405", 0, 3}}}}}});
  const Bytes varieties = reflists::MarketVarietyPayload({{151, {{3, 9, "cu", "\xe9\x93\x9c"}}}});

  Answer(8, 8539, 1100, Body8539(4, "IDX0123", 1, ComponentBlock({copper})));
  Answer(8, 8539, 1101, Body8539(5, "FLT4567", 1, filter));
  Answer(8, 8539, 1102, Body8539(8, "VAR89AB", 1, varieties));

  EXPECT_EQ(IndexComponentData::GetInstance()->GetIndexComponentCodeList(MarketCode(159, "cuFI")),
            (std::vector<MarketCode>{{113, "cu2409"}, {113, "cu2410"}}));
  const std::vector<ListFilterDataMgr::Group>& groups = ListFilterDataMgr::GetInstance()->GetGroups();
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].items.size(), 1u);
  EXPECT_EQ(groups[0].items[0].name, "main");
  EXPECT_EQ(mains_, (std::set<MarketCode>{{113, "rb2405"}})) << "the main contracts handed on";
  MarketVarietyData* variety = MarketVarietyData::GetInstance();
  EXPECT_EQ(variety->GetDataMd5(), "VAR89AB");
  const MarketVarietyInfo& shfe = variety->GetVarietyList(151);
  ASSERT_EQ(shfe.varieties.size(), 1u);
  EXPECT_STREQ(shfe.varieties[0].code, "cu");
  EXPECT_EQ(std::string(shfe.varieties[0].name), Utf8ToGbk("\xe9\x93\x9c"));
  // The option data reads the varieties through the reference hooks the same installer fills.
  ASSERT_TRUE(GetRefDataHooks().marketVarietyList);
  EXPECT_EQ(GetRefDataHooks().marketVarietyList(151).size(), 1u);

  // The next start has all three from their files, with the digests the server sent.
  ASSERT_TRUE(Exists(IndexComponentData::GetFilePath()));
  ASSERT_TRUE(Exists(ListFilterDataMgr::GetStoreFileName()));
  ASSERT_TRUE(Exists(MarketVarietyData::GetStoreFileName(false)));
  ReleaseStores();
  EXPECT_EQ(IndexComponentData::GetInstance()->GetDataMd5(), "IDX0123");
  EXPECT_EQ(IndexComponentData::GetInstance()->GetIndexComponentCodeList(MarketCode(159, "cuFI")).size(), 2u);
  EXPECT_EQ(ListFilterDataMgr::GetInstance()->GetDataMd5(), "FLT4567");
  EXPECT_EQ(ListFilterDataMgr::GetInstance()->GetGroups().size(), 1u);
  EXPECT_EQ(MarketVarietyData::GetInstance()->GetDataMd5(), "VAR89AB");
  EXPECT_EQ(MarketVarietyData::GetInstance()->GetVarietyList(151).varieties.size(), 1u);
}

TEST_F(ExtraInfoWiringTest, ABadFileLeavesItsStoreAndTheOthersAsTheyWere) {
  const Bytes varieties = reflists::MarketVarietyPayload({{151, {{3, 9, "cu", "x"}}}});
  Answer(8, 8539, 1100, Body8539(8, "GOOD", 1, varieties));
  // Two markets announced, one carried; and a component block whose index lists nothing.
  Answer(8, 8539, 1101, Body8539(8, "BAD", 2, varieties));
  Answer(8, 8539, 1102, Body8539(4, "BAD", 1, ComponentBlock({{159, "agFI", {}}})));
  EXPECT_EQ(MarketVarietyData::GetInstance()->GetDataMd5(), "GOOD");
  EXPECT_EQ(MarketVarietyData::GetInstance()->GetVarietyList(151).varieties.size(), 1u);
  EXPECT_FALSE(Exists(IndexComponentData::GetFilePath()));
  EXPECT_TRUE(ListFilterDataMgr::GetInstance()->GetGroups().empty());
}

TEST_F(ExtraInfoWiringTest, HooksAlreadySetAreKept) {
  int calls = 0;
  GetOptionFieldHooks().saveListFilterData = [&calls](const std::string&, int32_t, const char*, int32_t) { ++calls; };
  InstallRefListHooks();
  Answer(8, 8539, 1100, Body8539(5, "F", 1, reflists::ListFilterPayload({{1, {}}})));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ListFilterDataMgr::GetInstance()->GetGroups().empty());
}

}  // namespace
