// Opening files by the terminal's flag set, the Windows version class, this library's own file and
// folder, and a query's ownership of its statement.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Marketcore/FileHelpers.h"
#include "Marketcore/SQLiteWrapper.h"
#include "TempTree.h"
#include "win/file.h"

namespace {

TEST(OpenPlatformFile, CreationModesAccessAndErrors) {
  mctest::TempTree tree;
  const std::wstring path = (tree.root() / "f.bin").wstring();
  bool created = false;
  int error = 7;
  EXPECT_EQ(OpenPlatformFile(path.c_str(), 1 | 16, &created, &error), INVALID_HANDLE_VALUE);
  EXPECT_EQ(error, -4);  // missing
  EXPECT_EQ(OpenPlatformFile(path.c_str(), 16, &created, &error), nullptr);  // no creation mode: nothing

  HANDLE file = OpenPlatformFile(path.c_str(), 4 | 16 | 32, &created, &error);  // open-always, new
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(created);
  EXPECT_EQ(error, 0);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "abc", 3, &written, nullptr));
  CloseHandle(file);
  file = OpenPlatformFile(path.c_str(), 4 | 16, &created, &error);  // open-always, existing
  EXPECT_FALSE(created);
  LARGE_INTEGER size{};
  EXPECT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 3);
  char buffer[4] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, buffer, 3, &read, nullptr));
  EXPECT_STREQ(buffer, "abc");
  CloseHandle(file);

  EXPECT_EQ(OpenPlatformFile(path.c_str(), 2 | 32, &created, &error), INVALID_HANDLE_VALUE);
  EXPECT_EQ(error, -3);  // create-new over an existing file
  created = false;
  file = OpenPlatformFile(path.c_str(), 8 | 32 | 2048, &created, &error);  // create-always, delete-on-close
  EXPECT_TRUE(created);
  CloseHandle(file);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(OpenPlatformFile((tree.root() / "no/such/dir/f").wstring().c_str(), 8 | 32, nullptr, &error),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(error, -4);
}

TEST(GetSpecialPath, ThisLibrarysOwnFileAndFolder) {
  base::FilePath file, folder, exe;
  ASSERT_TRUE(GetSpecialPath(6, file));
  ASSERT_TRUE(GetSpecialPath(3, folder));
  ASSERT_TRUE(GetSpecialPath(5, exe));
  const std::filesystem::path library(file.value());
  EXPECT_EQ(library.filename(), "libMarketcore.so");  // not the test program
  EXPECT_EQ(std::filesystem::path(folder.value()), library.parent_path());
  EXPECT_NE(std::wstring(exe.value()), std::wstring(file.value()));
  EXPECT_FALSE(GetSpecialPath(7, file));
}

TEST(GetWinVersion, TheDesktopSystemTheTerminalTargets) {
  EXPECT_EQ(GetWinVersion(), 7);  // major 10 is above 6
  base::FilePath low;
  mctest::TempTree tree;
  EXPECT_TRUE(GetSpecialPath(110, low));  // allowed from version class 4 on
  EXPECT_EQ(std::filesystem::path(low.value()).filename(), "LocalLow");
}

TEST(CppSQLite3Query, FinalisesTheStatementItOwns) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "select 1, 2", -1, &stmt, nullptr), SQLITE_OK);
  {
    CppSQLite3Query query(db, stmt, false, true);
    EXPECT_EQ(query.ColumnCount(), 2);
    EXPECT_FALSE(query.Eof());
    CppSQLite3Query moved(std::move(query));
    EXPECT_EQ(moved.ColumnCount(), 2);
    EXPECT_TRUE(query.Eof());  // NOLINT: the moved-from query holds nothing
  }
  EXPECT_EQ(sqlite3_next_stmt(db, nullptr), nullptr);  // finalised once
  ASSERT_EQ(sqlite3_prepare_v2(db, "select 1", -1, &stmt, nullptr), SQLITE_OK);
  { CppSQLite3Query borrowed(db, stmt, true, false); }
  EXPECT_EQ(sqlite3_next_stmt(db, nullptr), stmt);  // not owned: left alone
  sqlite3_finalize(stmt);
  EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

}  // namespace
