// The narrow INI record reader: parsing rules on one file with mixed line ends, and the process-wide
// cache that answers every load once a file yielded records (so the order of these tests matters).
#include <gtest/gtest.h>

#include "Marketcore/IniFile.h"
#include "TempTree.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  static inline mctest::TempTree* tree = nullptr;
  static void SetUpTestSuite() { tree = new mctest::TempTree; }
  static void TearDownTestSuite() {
    delete tree;
    tree = nullptr;
  }
  static std::wstring Path(const std::string& rel) { return (tree->root() / rel).wstring(); }
};

TEST_F(IniFileTest, A_MissingEmptyAndRecordlessFilesLeaveTheCacheEmpty) {
  EXPECT_EQ(CIniFile::ReadValue("des", "abs", Path("missing.ini")), "");
  std::list<IniRecord> records(1);
  tree->WriteFile("empty.ini", "");
  EXPECT_FALSE(CIniFile::LoadRecords(Path("empty.ini"), records));
  EXPECT_EQ(records.size(), 1u);  // untouched
  tree->WriteFile("comments.ini", "# only\n; comments\n");
  EXPECT_TRUE(CIniFile::LoadRecords(Path("comments.ini"), records));
  EXPECT_TRUE(records.empty());
}

TEST_F(IniFileTest, B_RecordsFollowTheLineRules) {
  tree->WriteFile("help.ini",
                  "# first comment\r\n"
                  "; second comment\r\n"
                  "[abs]\r\n"
                  "des=absolute value\n"
                  "usage = ABS(X)\n"
                  ";hidden=kept\n"
                  "k=v[1]\n"
                  "[open\n"
                  "x=1\n"
                  "loose line\n"
                  "# trailing comment\n");
  std::list<IniRecord> list;
  ASSERT_TRUE(CIniFile::LoadRecords(Path("help.ini"), list));
  const std::vector<IniRecord> r(list.begin(), list.end());
  ASSERT_EQ(r.size(), 8u);
  struct Expect {
    std::string comments;
    char commentChar;
    std::string section, key, value;
  };
  const Expect expected[] = {
      {"# first comment\n; second comment\n", ' ', "abs", "", ""},
      {"", ' ', "abs", "des", "absolute value"},
      {"", ' ', "abs", "usage ", " ABS(X)"},  // blanks around '=' are kept
      {"", ';', "abs", "hidden", "kept"},
      {"", ' ', "=v[1", "", "v[1"},  // '[' first makes it a section line, then '=' a key
      {"", ' ', "open", "", ""},  // no ']': the rest is the name
      {"", ' ', "open", "x", "1"},
      {"", ' ', "", "", ""},
  };
  for (size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i].comments, expected[i].comments);
    EXPECT_EQ(r[i].commentChar, expected[i].commentChar);
    EXPECT_EQ(r[i].section, expected[i].section);
    EXPECT_EQ(r[i].key, expected[i].key);
    EXPECT_EQ(r[i].value, expected[i].value);
  }
  EXPECT_EQ(CIniFile::ReadValue("des", "abs", Path("help.ini")), "absolute value");
  EXPECT_EQ(CIniFile::ReadValue("usage", "abs", Path("help.ini")), "");  // the key ends with a blank
  EXPECT_EQ(CIniFile::ReadValue("hidden", "abs", Path("help.ini")), "kept");
  EXPECT_EQ(CIniFile::ReadValue("DES", "abs", Path("help.ini")), "");  // case counts
  EXPECT_EQ(CIniFile::FindRecord("x", "open", Path("help.ini")).size(), 1u);
}

TEST_F(IniFileTest, C_OnceFilledTheCacheAnswersForAnyFile) {
  tree->WriteFile("other.ini", "[abs]\ndes=other\n");
  EXPECT_EQ(CIniFile::ReadValue("des", "abs", Path("other.ini")), "absolute value");
  EXPECT_EQ(CIniFile::ReadValue("des", "abs", Path("nothing-here.ini")), "absolute value");
}

}  // namespace
