#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Marketcore/SQLiteWrapper.h"

namespace {

// Runs `f` and returns the exception it throws (code -1 when it throws none).
template <class F>
std::pair<int, std::string> Thrown(F f) {
  try {
    f();
  } catch (const CppSQLite3Exception& e) {
    return {e.errorCode(), e.errorMessage()};
  }
  return {-1, ""};
}

class SQLiteWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.Open(":memory:");
    db_.RunUpdate(
        "create table codes(market int, code text primary key, price real);"
        "insert into codes values(1, 'IF2306', 3900.5);"
        "insert into codes values(2, 'au2312', null);"
        "create view codesview as select * from codes;");
  }
  CppSQLite3DB db_;
};

TEST_F(SQLiteWrapperTest, ScalarQueriesAndTables) {
  EXPECT_EQ(db_.RunScalarQuery("select count(*) from codes"), 2);
  EXPECT_EQ(db_.RunScalarQuery("select price from codes where market=2", -9), -9);
  EXPECT_EQ(Thrown([&] { db_.RunScalarQuery("select market from codes where market=7"); }),
            std::make_pair(1000, std::string("CPPSQLITE_ERROR[1000]: Invalid scalar query")));
  EXPECT_EQ(Thrown([&] { db_.RunScalarQuery("select nothing from nowhere"); }).first, 1);

  CppSQLite3Table t = db_.LoadTable("select market, code, price from codes order by market");
  EXPECT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.ColumnCount(), 3);
  EXPECT_STREQ(t.ColumnName(1), "code");
  EXPECT_STREQ(t.ColumnText("code"), "IF2306");
  EXPECT_DOUBLE_EQ(t.ColumnDouble("price", -1), 3900.5);
  t.SelectRow(1);
  EXPECT_EQ(t.ColumnInt(0, -1), 2);
  EXPECT_EQ(t.ColumnText(2), nullptr);
  EXPECT_EQ(t.ColumnInt("price", -3), -3);
  EXPECT_STREQ(t.ColumnTextOr("price", "none"), "none");
  EXPECT_EQ(Thrown([&] { t.SelectRow(2); }).second, "CPPSQLITE_ERROR[1000]: Invalid row index requested");
  EXPECT_EQ(Thrown([&] { t.ColumnText(3); }).second, "CPPSQLITE_ERROR[1000]: Invalid field index requested");
  EXPECT_EQ(Thrown([&] { t.ColumnText("Code"); }).second, "CPPSQLITE_ERROR[1000]: Invalid field name requested");
  CppSQLite3Table empty;
  EXPECT_EQ(Thrown([&] { empty.RowCount(); }).second, "CPPSQLITE_ERROR[1000]: Null Results pointer");
  empty = db_.LoadTable("select code from codes where market=9");
  EXPECT_EQ(empty.RowCount(), 0);
  EXPECT_EQ(Thrown([&] { empty.ColumnText(0); }).first, 1000);  // no row to read
}

TEST_F(SQLiteWrapperTest, ConstraintFailureThenTheStatementRunsAgain) {
  CppSQLite3Statement st = db_.PrepareStatement("insert into codes values(?, ?, ?)");
  st.BindValue(3, 1.5);
  st.BindValue(1, 5);
  st.BindValue(2, "IF2306");  // duplicate key
  const auto e = Thrown([&] { st.RunUpdate(); });
  EXPECT_EQ(e.first, 19);
  EXPECT_EQ(e.second.rfind("SQLITE_CONSTRAINT[19]: ", 0), 0u) << e.second;
  st.BindValue(2, "IC2306");
  EXPECT_EQ(st.RunUpdate(), 1);
  EXPECT_EQ(db_.RunScalarQuery("select market from codes where code='IC2306'"), 5);
  EXPECT_EQ(Thrown([&] { st.BindValue(9, 1); }).second, "SQLITE_RANGE[25]: Error binding int param");
  CppSQLite3Statement none;
  EXPECT_EQ(Thrown([&] { none.RunUpdate(); }).second, "CPPSQLITE_ERROR[1000]: Database not open");
}

TEST_F(SQLiteWrapperTest, HasTableBindsTheName) {
  EXPECT_TRUE(db_.HasTable("codes"));
  EXPECT_FALSE(db_.HasTable("codesview"));  // a view is not a table
  EXPECT_FALSE(db_.HasTable("missing"));
  EXPECT_FALSE(db_.HasTable("x' or '1'='1"));
  EXPECT_FALSE(db_.HasTable(std::string(300, 'n').c_str()));
  EXPECT_FALSE(db_.HasTable(nullptr));
}

TEST(SQLiteWrapper, ClosedDatabaseAndErrorNames) {
  CppSQLite3DB db;
  EXPECT_EQ(Thrown([&] { db.RunUpdate("select 1"); }).second, "CPPSQLITE_ERROR[1000]: Database not open");
  EXPECT_EQ(Thrown([&] { db.HasTable("t"); }).first, 1000);
  db.Close();  // closing a closed database is nothing
  EXPECT_EQ(Thrown([&] { db.Open("/nonexistent-folder/x/y.db"); }).first, 14);
  EXPECT_EQ(Thrown([&] { db.RunUpdate("select 1"); }).first, 1000);  // a failed open leaves it closed
  EXPECT_STREQ(CppSQLite3Exception::errorCodeAsString(101), "SQLITE_DONE");
  EXPECT_STREQ(CppSQLite3Exception::errorCodeAsString(26), "UNKNOWN_ERROR");
  const CppSQLite3Exception e(5, "busy");
  CppSQLite3Exception copy(e);
  copy = CppSQLite3Exception(1, nullptr);
  EXPECT_STREQ(copy.errorMessage(), "SQLITE_ERROR[1]: ");
  EXPECT_STREQ(CppSQLite3Exception(e).errorMessage(), "SQLITE_BUSY[5]: busy");
}

TEST(SQLiteWrapper, DestroyingADatabaseWhoseCloseFailsDoesNotThrow) {
  auto db = std::make_unique<CppSQLite3DB>();
  db->Open(":memory:");
  CppSQLite3Statement st = db->PrepareStatement("select 1");
  EXPECT_EQ(Thrown([&] { db->Close(); }).second, "CPPSQLITE_ERROR[1000]: Unable to close database");
  EXPECT_NO_THROW(db.reset());
}

}  // namespace
