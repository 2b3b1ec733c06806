#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Marketcore/watchlist/KLineSetStore.h"
#include "WatchFixture.h"

namespace {

using namespace wltest;

const auto L1 = static_cast<KLineLocation>(1);
const auto M2 = static_cast<KLineMultiType>(2);
const auto P5 = static_cast<KLineMenuSelectType>(5);

class KLineSetTest : public WatchTest {
 protected:
  KLineSetTest() { SQLiteDataManager::ReleaseInstance(); }
  ~KLineSetTest() override {
    SQLiteDataManager::ReleaseInstance();
    SQLiteDataManager::ScalePercentSource() = nullptr;
  }
  fs::path Db() const { return Root() / "config/user/KLineSetInfo"; }
};

TEST_F(KLineSetTest, PeriodsAndWidthsSurviveARestartAtTheirScale) {
  SQLiteDataManager::ScalePercentSource() = [] { return 150; };
  SQLiteDataManager* store = SQLiteDataManager::GetInstance();
  store->AddKLineInfoPeriod(0, L1, M2, 3, P5, 60);
  double width = 0;
  KLineMenuSelectType menu{};
  int period = 0;
  EXPECT_FALSE(store->GetKLineInfoWidth(0, L1, M2, 3, width));
  EXPECT_TRUE(store->GetKLineInfoPeriod(0, L1, M2, 3, menu, period));
  store->AddKLineInfoWidth(1, L1, M2, 3, 12.5);
  EXPECT_FALSE(store->GetKLineInfoPeriod(1, L1, M2, 3, menu, period));
  EXPECT_EQ(period, -1);
  EXPECT_EQ(static_cast<int>(menu), 0);
  store->AddKLineInfoWidth(100, L1, M2, 3, 4.0);
  EXPECT_FALSE(store->GetKLineInfoWidth(100, L1, M2, 3, width));
  store->SaveKLineSetInfo();

  SQLiteDataManager::ReleaseInstance();
  store = SQLiteDataManager::GetInstance();
  ASSERT_TRUE(store->GetKLineInfoWidth(1, L1, M2, 3, width));
  EXPECT_NEAR(width, 12.5, 1e-4);
  ASSERT_TRUE(store->GetKLineInfoPeriod(0, L1, M2, 3, menu, period));
  EXPECT_EQ(period, 60);
  EXPECT_EQ(menu, P5);
  SQLiteDataManager::ScalePercentSource() = [] { return 100; };
  SQLiteDataManager::ReleaseInstance();
  ASSERT_TRUE(SQLiteDataManager::GetInstance()->GetKLineInfoWidth(1, L1, M2, 3, width));
  EXPECT_NEAR(width, 12.5 / 1.5, 1e-4);
}

TEST_F(KLineSetTest, NothingChangedTouchesNoFileAndAFailedSaveKeepsTheChanges) {
  SQLiteDataManager* store = SQLiteDataManager::GetInstance();
  store->SaveKLineSetInfo();
  EXPECT_FALSE(fs::exists(Db()));
  store->AddKLineInfoPeriod(0, L1, M2, 0, P5, 15);
  // A read-only file: the transaction fails, nothing is lost from memory.
  store->SaveKLineSetInfo();
  ASSERT_TRUE(fs::exists(Db()));
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "delete from KLineSet; create trigger no_insert before insert on KLineSet begin select raise(abort, 'locked'); end;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  store->AddKLineInfoWidth(0, L1, M2, 1, 9.0);
  store->SaveKLineSetInfo();
  ASSERT_EQ(sqlite3_open(Db().c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "drop trigger no_insert;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  store->SaveKLineSetInfo();
  SQLiteDataManager::ReleaseInstance();
  double width = 0;
  EXPECT_TRUE(SQLiteDataManager::GetInstance()->GetKLineInfoWidth(0, L1, M2, 1, width));
  EXPECT_DOUBLE_EQ(width, 9.0);
}

}  // namespace
