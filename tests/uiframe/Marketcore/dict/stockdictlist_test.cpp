#include <sqlite3.h>

#include "DictFixture.h"

using dicttest::Item;
using InternalDetails::CStockDictList;

namespace {

class StockDictListTest : public dicttest::DictTest {};

std::string ValidFile(uint16_t market, std::vector<StockDictFileItem> items) {
  return CStockDictList::EncodeFile(InternalDetails::ComputeHeader(market, 9, items), items);
}

TEST_F(StockDictListTest, FileLayoutIsFieldByFieldLittleEndian) {
  StockDictFileItem a = Item(113, 0x0102030405060708ULL, "cu2505", 0x11);
  a.type = -2;
  a.stockID = 0x0A0B0C0D;
  a.status = 30;
  a.exttype = 0xBEEF;
  const std::string f = ValidFile(113, {a});
  ASSERT_EQ(f.size(), 42u + 143u);
  const auto* b = reinterpret_cast<const unsigned char*>(f.data());
  const unsigned char lead[8] = {0xD6, 0x3C, 0x2B, 0x2A, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(b, lead, 8), 0);
  EXPECT_EQ(std::memcmp(b + f.size() - 8, lead, 8), 0);
  EXPECT_EQ(b[8] | b[9] << 8, 113);
  EXPECT_EQ(b[10], 9);         // header seqID
  EXPECT_EQ(b[18], 1);         // valid count
  EXPECT_EQ(b[22], 0x08);      // checksum = the interID
  EXPECT_EQ(b[30], 1);         // n
  const unsigned char* r = b + 34;
  EXPECT_EQ(r[0], 0x08);
  EXPECT_EQ(r[7], 0x01);
  EXPECT_EQ(r[8], 0x11);
  EXPECT_EQ(r[16], 1);
  EXPECT_EQ(r[17] | r[18] << 8, 113);
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 19), "cu2505");
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 51), "Ncu2505");
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 115), "pcu2505");
  EXPECT_EQ(r[131], 0xFE);
  EXPECT_EQ(r[132], 0xFF);
  EXPECT_EQ(r[135], 0x0D);
  EXPECT_EQ(r[139], 30);
  EXPECT_EQ(r[141] | r[142] << 8, 0xBEEF);
}

TEST_F(StockDictListTest, InvalidFilesAreRefused) {
  const std::string good = ValidFile(113, {Item(113, 1, "a"), Item(113, 2, "b")});
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string noEntries = ValidFile(113, {Item(113, 1, "a")});
  noEntries.erase(34, 143);
  noEntries[30] = 0;
  std::string badLead = good;
  badLead[0] = 0;
  std::string badLeadZero = good;
  badLeadZero[5] = 1;
  std::string badTrail = good;
  badTrail[good.size() - 8] = 0;
  std::string trailWord = good;
  trailWord[good.size() - 1] = 1;
  std::string hugeCount = good;
  hugeCount[30] = hugeCount[31] = hugeCount[32] = hugeCount[33] = static_cast<char>(0xFF);
  const Case cases[] = {{"empty", ""},
                        {"34 bytes", good.substr(0, 34)},
                        {"n is 0", noEntries},
                        {"one byte more", good + "x"},
                        {"one byte less", good.substr(0, good.size() - 1)},
                        {"leading mark", badLead},
                        {"leading zero word", badLeadZero},
                        {"trailing mark", badTrail},
                        {"trailing zero word", trailWord},
                        {"count beyond the file", hugeCount}};
  for (const Case& c : cases) {
    StockDictFileHeader h;
    std::vector<StockDictFileItem> items;
    EXPECT_FALSE(CStockDictList::DecodeFile(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), h,
                                            items))
        << c.what;
  }
  StockDictFileHeader h;
  std::vector<StockDictFileItem> items;
  ASSERT_TRUE(CStockDictList::DecodeFile(reinterpret_cast<const unsigned char*>(good.data()), good.size(), h, items));
  EXPECT_EQ(items.size(), 2u);
  EXPECT_EQ(h.validCount, 2u);
}

TEST_F(StockDictListTest, InvalidUserFileIsRestoredFromProgramCopy) {
  const std::string shipped = ValidFile(114, {Item(114, 7, "m2505"), Item(114, 8, "m2509")});
  Write(ProgramFile(114), shipped);
  for (const std::string& broken : {std::string(34, '\0'), shipped + "x", std::string("garbage")}) {
    Write(UserFile(114), broken);
    CStockDictList list(114);
    EXPECT_FALSE(list.LoadFromFile(false));  // this read failed, the restored content is held
    EXPECT_EQ(list.GetItems().size(), 2u);
    EXPECT_EQ(Read(UserFile(114)), shipped);
    ASSERT_NE(list.FindByCode("m2509"), nullptr);
    EXPECT_EQ(list.FindByCode("m2509")->interID, 8u);
  }
  // A missing user file is first copied from the program's and then read as valid.
  std::filesystem::remove(UserFile(114));
  CStockDictList list(114);
  EXPECT_TRUE(list.LoadFromFile(false));
  EXPECT_EQ(list.GetHeader().validCount, 2u);
}

TEST_F(StockDictListTest, InvalidFileWithoutProgramCopyLeavesAnEmptyList) {
  Write(UserFile(115), "junk");
  CStockDictList list(115);
  EXPECT_FALSE(list.LoadFromFile(false));
  EXPECT_TRUE(list.GetItems().empty());
  EXPECT_EQ(list.GetHeader().seqID, 0u);
  EXPECT_EQ(list.GetHeader().market, 115);
}

TEST_F(StockDictListTest, MergeAppendsOverwritesAndWithdraws) {
  CStockDictList list(113);
  list.MergeItems(5, {Item(113, 1, "cu2501"), Item(113, 2, "cu2502"), Item(113, 3, "cu2503")});
  EXPECT_EQ(list.GetHeader().checkSum, 6u);

  StockDictFileItem changed = Item(113, 2, "cu2502", 6);
  dictwire::CopyText(changed.name, sizeof changed.name, "changed");
  StockDictFileItem gone = Item(113, 3, "cu2503", 6, false);
  list.MergeItems(6, {changed, Item(113, 4, "cu2504", 6), gone});

  ASSERT_EQ(list.GetItems().size(), 4u);  // the withdrawn entry stays in memory
  EXPECT_STREQ(list.GetItems()[1].name, "changed");
  EXPECT_EQ(list.GetItems()[3].interID, 4u);
  EXPECT_EQ(list.GetHeader().seqID, 6u);
  EXPECT_EQ(list.GetHeader().validCount, 3u);
  EXPECT_EQ(list.GetHeader().checkSum, 1u + 2u + 4u);

  const std::string file = Read(UserFile(113));
  StockDictFileHeader h;
  std::vector<StockDictFileItem> onDisk;
  ASSERT_TRUE(CStockDictList::DecodeFile(reinterpret_cast<const unsigned char*>(file.data()), file.size(), h, onDisk));
  ASSERT_EQ(onDisk.size(), 3u);  // but not in the file
  for (const auto& it : onDisk) EXPECT_NE(it.interID, 3u);
  EXPECT_EQ(h.validCount, 3u);
}

TEST_F(StockDictListTest, ChecksumWrapsAround) {
  CStockDictList list(113);
  list.ReplaceItems(1, {Item(113, 0xFFFFFFFFFFFFFFFFULL, "a"), Item(113, 3, "b")});
  EXPECT_EQ(list.GetHeader().checkSum, 2u);
}

TEST_F(StockDictListTest, SharedCodeUnderTwoIdsStaysTwoEntries) {
  CStockDictList list(113);
  list.MergeItems(1, {Item(113, 1, "rb2505", 1, false), Item(113, 2, "rb2505")});
  ASSERT_EQ(list.GetItems().size(), 2u);
  ASSERT_NE(list.FindByCode("rb2505"), nullptr);
  EXPECT_EQ(list.FindByCode("rb2505")->interID, 2u);  // the live one
  EXPECT_EQ(list.Find(1, "rb2505")->valid, 0);
  EXPECT_EQ(list.Find(3, "rb2505"), nullptr);

  // Withdrawing the live one leaves the code pointing at an entry that exists.
  list.MergeItems(2, {Item(113, 2, "rb2505", 2, false)});
  ASSERT_NE(list.FindByCode("rb2505"), nullptr);

  // Codes too long to sit in the index slot are compared through the list, across the index growing.
  std::vector<StockDictFileItem> many;
  for (int i = 0; i < 100; ++i) many.push_back(Item(113, 100 + i, (std::string(26, 'L') + std::to_string(i)).c_str()));
  list.MergeItems(3, many);
  for (int i = 0; i < 100; ++i) {
    const StockDictFileItem* e = list.FindByCode(std::string(26, 'L') + std::to_string(i));
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->interID, 100u + i);
  }
  EXPECT_EQ(list.FindByCode(std::string(26, 'L') + "x"), nullptr);
}

TEST_F(StockDictListTest, IndexFollowsDeletesAndReplaces) {
  CStockDictList list(113);
  std::vector<StockDictFileItem> items;
  for (int i = 0; i < 10; ++i) items.push_back(Item(113, 100 + i, ("c" + std::to_string(i)).c_str(), i % 2 ? 50 : 5));
  list.ReplaceItems(50, items);
  EXPECT_EQ(list.DelErrorMarketSeqID(60), 50u);  // nothing newer: nothing removed
  EXPECT_EQ(list.GetItems().size(), 10u);
  EXPECT_EQ(list.DelErrorMarketSeqID(10), 5u);
  ASSERT_EQ(list.GetItems().size(), 5u);
  for (const auto& it : list.GetItems()) {
    EXPECT_EQ(list.Find(it.interID, it.Code()), &it);
    EXPECT_EQ(list.FindByCode(it.Code()), &it);
  }
  EXPECT_EQ(list.FindByCode("c1"), nullptr);
  // A merge after the delete overwrites the right entry and appends the removed one anew.
  StockDictFileItem again = Item(113, 108, "c8", 11);
  dictwire::CopyText(again.name, sizeof again.name, "eight");
  list.MergeItems(11, {again, Item(113, 101, "c1", 11)});
  ASSERT_EQ(list.GetItems().size(), 6u);
  EXPECT_STREQ(list.GetItems()[4].name, "eight");
  EXPECT_EQ(list.FindByCode("c1"), &list.GetItems()[5]);

  // Replacing drops every earlier key.
  list.ReplaceItems(12, {Item(113, 900, "z")});
  EXPECT_EQ(list.Find(108, "c8"), nullptr);
  EXPECT_EQ(list.FindByCode("c8"), nullptr);
  EXPECT_NE(list.FindByCode("z"), nullptr);
}

TEST_F(StockDictListTest, EmptyListIsNeverWritten) {
  CStockDictList list(113);
  EXPECT_FALSE(list.SaveToFile(StockDictFileHeader{}, {}));
  EXPECT_FALSE(std::filesystem::exists(UserFile(113)));
}

TEST_F(StockDictListTest, DatabaseCopyKeepsEntriesSharingACode) {
  CStockDictList list(113);
  StockDictFileItem a = Item(113, 1, "rb2505");
  dictwire::CopyText(a.name, sizeof a.name, Utf8ToGbk("螺纹钢2505"));
  a.type = -3;
  list.ReplaceItems(77, {a, Item(113, 2, "rb2505", 1, false), Item(113, 3, "rb2510")});
  ASSERT_TRUE(list.SaveToDatabase());
  ASSERT_TRUE(list.SaveToDatabase());  // a second save replaces rows, it does not add them

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((user_ / "Data/Dict/113.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM StockTable", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 3);
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "SELECT name, type FROM StockTable WHERE interID=1", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "螺纹钢2505");
  EXPECT_EQ(sqlite3_column_int(st, 1), -3);
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "SELECT id, seqID, validCount, checkSum FROM MarketInfo", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 113);
  EXPECT_EQ(sqlite3_column_int(st, 1), 77);
  EXPECT_EQ(sqlite3_column_int(st, 2), 2);
  EXPECT_EQ(sqlite3_column_int(st, 3), 4);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(StockDictListTest, QuoteRecordsGetNamesAndStatus) {
  std::map<std::string, DictQuoteRecordUpdate> seen;
  GetDictHooks().updateQuoteRecord = [&](const MarketCode& c, const DictQuoteRecordUpdate& u) {
    seen[c.code] = u;
    return true;
  };
  CStockDictList list(113);
  list.ReplaceItems(1, {Item(113, 1, "a", 1, true, 1, 10), Item(113, 2, "b", 1, true, 1, 20),
                        Item(113, 3, "c", 1, true, 1, 30), Item(113, 4, "d", 1, false, 1, 10),
                        Item(113, 5, "e", 1, true, 1, 77)});
  list.UpdateQuoteListInfo();
  EXPECT_EQ(seen["a"].status, 1);
  EXPECT_EQ(seen["b"].status, 99);
  EXPECT_EQ(seen["c"].status, 2);
  EXPECT_EQ(seen["d"].status, 2);
  EXPECT_EQ(seen["e"].status, 1);
}

}  // namespace
