#include "DictFixture.h"

using dicttest::Item;

class StockDictCenterTestAccess {
 public:
  static void Merge(uint64_t seq, uint16_t market, const std::vector<StockDictFileItem>& items) {
    StockDictCenter::GetInstance()->UpdateStockDictItemAndIndex(seq, market, items);
  }
  static void MainContract(int kind, const std::vector<MarketCode>& a, const std::vector<MarketCode>& b) {
    StockDictCenter::GetInstance()->UpdateMainContract(kind, a, b);
  }
};

namespace {

class StockDictCenterTest : public dicttest::DictTest {};

TEST_F(StockDictCenterTest, StartUpLoadsTheShippedFilesAndRestoresAnInvalidOne) {
  GetDictFolders().program = std::filesystem::path(VZ_BIN_DIR).wstring();
  Write(UserFile(114), "not a dictionary file");
  StockDictCenter* center = StockDictCenter::GetInstance();
  std::vector<MarketDictCheckInfo> infos;
  center->GetStockDictCheckInfo(infos);
  for (const auto& i : infos) {
    const bool demo = i.market == 113 || i.market == 114 || i.market == 115 || i.market == 220;
    EXPECT_EQ(i.count >= 84u, demo) << i.market;  // twelve months of each demo variety
  }
  const StockDictFileItem* rb = center->FindItem(113, "rb2505");
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(GbkToWString(rb->name), L"螺纹钢2505");
  EXPECT_STREQ(rb->pinyin, "LWG2505");
  ASSERT_NE(center->FindItem(115, "SR505"), nullptr);
  EXPECT_EQ(GbkToWString(center->FindItem(115, "SR505")->name), L"白糖505");
  ASSERT_NE(center->FindItem(114, "m2509"), nullptr);  // restored from the shipped copy
  EXPECT_EQ(center->FindItem(114, rb->interID, "m2509"), nullptr);
  EXPECT_EQ(Read(UserFile(114)), Read(std::filesystem::path(VZ_BIN_DIR) / "Data/Dict/114.dat"));
}

TEST_F(StockDictCenterTest, CheckInfoCoversTheSupportedMarketsInOrder) {
  StockDictCenterTestAccess::Merge(9, 999, {Item(999, 1, "x")});  // outside the supported markets
  std::vector<MarketDictCheckInfo> infos;
  StockDictCenter::GetInstance()->GetStockDictCheckInfo(infos);
  ASSERT_EQ(infos.size(), 47u);
  for (size_t i = 0; i < infos.size(); ++i) {
    EXPECT_EQ(infos[i].market, GetAllSupportMarket()[i]);
    EXPECT_EQ(infos[i].seqID, 0u);
    EXPECT_EQ(infos[i].count, 0u);
    EXPECT_EQ(infos[i].sum, 0u);
  }
  EXPECT_TRUE(std::filesystem::exists(UserFile(999)));
  EXPECT_NE(StockDictCenter::GetInstance()->FindItem(999, "x"), nullptr);
}

TEST_F(StockDictCenterTest, ConversionToTradeNames) {
  StockDictFileItem longName = Item(113, 9, "cu2505", 1, true, 1, 10, 17);
  dictwire::CopyText(longName.name, sizeof longName.name, std::string(60, 'n'));
  longName.exttype = 0xFFFF;
  StockDictCenterTestAccess::Merge(1, 0, {Item(0, 1, "000004", 1, true, 4), Item(0, 2, "000005", 1, true, 5)});
  StockDictCenterTestAccess::Merge(1, 113, {longName, Item(113, 10, "gone", 1, false),
                                            Item(113, 11, "halt", 1, true, 1, 20, 17),
                                            Item(113, 12, "f16", 1, true, 1, 10, 16)});
  std::unique_ptr<std::vector<tagTradeStockName>> names(StockDictCenter::GetInstance()->Convert2OldStockDict());
  ASSERT_EQ(names->size(), 4u);
  const tagTradeStockName& s = (*names)[0];
  EXPECT_EQ(static_cast<int>(s.market), 0);
  EXPECT_STREQ(s.code, "000005");
  const tagTradeStockName& cu = (*names)[1];
  EXPECT_EQ(std::strlen(cu.name), 31u);
  EXPECT_EQ(cu.status, 1);
  EXPECT_EQ(cu.classByte, 1);
  EXPECT_EQ(cu.flag, 17);
  EXPECT_EQ(static_cast<int>(cu.bigType), 0xFFFF);
  EXPECT_EQ((*names)[2].status, 99);
  EXPECT_EQ((*names)[2].classByte, 0);
  EXPECT_EQ((*names)[3].classByte, 3);
}

TEST_F(StockDictCenterTest, KeyboardItemsSkipMarket90AndFlag1AndMakeMissingInitials) {
  StockDictFileItem noPinyin = Item(113, 3, "ag2506");
  dictwire::CopyText(noPinyin.name, sizeof noPinyin.name, Utf8ToGbk("沪银2506"));
  noPinyin.pinyin[0] = 0;
  StockDictCenterTestAccess::Merge(1, 90, {Item(90, 1, "skip")});
  StockDictCenterTestAccess::Merge(1, 113, {Item(113, 1, "f1", 1, true, 1, 10, 1), Item(113, 2, "w", 1, false),
                                            noPinyin});
  std::vector<DictKeyboardItem> items;
  GetDictHooks().registerKeyboardItems = [&](const std::vector<DictKeyboardItem>& v) { items = v; };
  StockDictCenter::GetInstance()->Regiest2SmartKeyborad();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(std::wstring(items[0].code), L"w");  // withdrawn entries are offered too
  EXPECT_EQ(items[0].typeWord, 113u * 256u);
  EXPECT_EQ(std::wstring(items[1].name), L"沪银2506");
  EXPECT_EQ(std::wstring(items[1].pinyin), L"HY2506");
}

TEST_F(StockDictCenterTest, MainContracts) {
  std::map<std::string, int> marks;
  GetDictHooks().setMainContractMark = [&](const MarketCode& c, uint8_t m) { marks[c.code] = m; };
  StockDictCenter* center = StockDictCenter::GetInstance();
  const MarketCode x(113, "rb2505"), y(113, "rbM"), z(113, "rb2510");
  StockDictCenterTestAccess::MainContract(1, {x, z, x}, {y, y});  // unequal lengths: nothing
  EXPECT_TRUE(marks.empty());
  StockDictCenterTestAccess::MainContract(1, {x}, {y});
  MarketCode out;
  ASSERT_TRUE(center->FindRealMainContract(out, x));
  EXPECT_EQ(out, y);
  ASSERT_TRUE(center->FindInitMainContract(out, y));
  EXPECT_EQ(out, x);
  EXPECT_EQ(center->GetMainContractTypeFlag(y), kMainT1S);
  EXPECT_EQ(center->GetMainContractTypeFlag(x), kMainT1F);
  EXPECT_TRUE(center->IsMainContinous(y));
  EXPECT_FALSE(center->IsMainContract(x));
  EXPECT_EQ(marks["rbM"], 3);
  EXPECT_EQ(marks["rb2505"], 1);
  StockDictCenterTestAccess::MainContract(2, {x}, {z});
  EXPECT_TRUE(center->IsMainContract(x));
  // An empty answer of kind 1 empties its tables and resets the marks of its first codes.
  StockDictCenterTestAccess::MainContract(1, {}, {});
  EXPECT_FALSE(center->FindInitMainContract(out, y));
  EXPECT_EQ(marks["rb2505"], 0);
  EXPECT_EQ(center->GetMainContractTypeFlag(x), kMainT2F);
  StockDictCenterTestAccess::MainContract(2, {}, {});
}

}  // namespace
