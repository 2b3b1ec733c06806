#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Marketcore/ConfigRoot.h"
#include "Marketcore/FileHelpers.h"
#include "TempTree.h"

namespace {

namespace fs = std::filesystem;
using mctest::TempTree;

TEST(FileHelpers, FilePathOperations) {
  base::FilePath p;
  EXPECT_TRUE(p.empty());
  ASSERT_TRUE(p.AssignString(L"C:\\data\\rights"));
  EXPECT_TRUE(p.AddExtension(L".db"));
  EXPECT_STREQ(p.value(), L"C:\\data\\rights.db");
  EXPECT_FALSE(p.AddExtension(L".bak"));  // it has one
  EXPECT_TRUE(p.RemoveFileSpec());
  EXPECT_TRUE(p.Append(L"sub\\..\\x.ini"));
  EXPECT_STREQ(p.value(), L"C:\\data\\x.ini");
  EXPECT_FALSE(p.AssignString(std::wstring(MAX_PATH, L'a')));  // refused, not cut
  EXPECT_STREQ(p.value(), L"C:\\data\\x.ini");
  base::FilePath q;
  q.Assign(p);
  EXPECT_STREQ(q.value(), p.value());
  q.Clear();
  EXPECT_TRUE(q.empty());
}

TEST(FileHelpers, SpecialPaths) {
  TempTree tree;
  base::FilePath p;
  ASSERT_TRUE(GetSpecialPath(2, p));
  EXPECT_EQ(std::wstring(p.value()), GetExeDirectory());
  ASSERT_TRUE(GetSpecialPath(5, p));
  EXPECT_EQ(fs::path(p.value()).parent_path().wstring(), GetExeDirectory());
  ASSERT_TRUE(GetSpecialPath(112, p));
  EXPECT_EQ(std::wstring(p.value()), TempTree::Wide(tree.root() / "shell/home/Documents"));
  ASSERT_TRUE(GetSpecialPath(110, p));
  EXPECT_EQ(std::wstring(p.value()), TempTree::Wide(tree.root() / "shell/home/AppData/LocalLow"));
  EXPECT_TRUE(GetSpecialPath(1, p));
  EXPECT_TRUE(GetSpecialPath(4, p));
  base::FilePath untouched;
  untouched.AssignString(L"keep");
  EXPECT_FALSE(GetSpecialPath(7, untouched));
  EXPECT_FALSE(GetSpecialPath(101, untouched));  // no Windows folder here
  EXPECT_STREQ(untouched.value(), L"keep");
}

TEST(FileHelpers, SplitAndPick) {
  std::vector<std::wstring> parts = {L"old"};
  EXPECT_FALSE(SplitWString(parts, nullptr, L";"));
  EXPECT_FALSE(SplitWString(parts, L"a;b", nullptr));
  EXPECT_EQ(parts, std::vector<std::wstring>{L"old"});
  EXPECT_TRUE(SplitWString(parts, L";;a; b;;c=d;", L";="));
  EXPECT_EQ(parts, (std::vector<std::wstring>{L"a", L" b", L"c", L"d"}));
  EXPECT_TRUE(SplitWString(parts, L"", L";"));
  EXPECT_TRUE(parts.empty());
  EXPECT_TRUE(SplitWString(parts, L"确定, 取消", L","));
  EXPECT_EQ(GetStringAt(parts, 1), L" 取消");
  EXPECT_EQ(GetStringAt(parts, 2), L"");
  EXPECT_EQ(GetStringAt(parts, -1), L"");
  EXPECT_EQ(CombinePath(L"C:\\vz\\config", L"defaultpage.xml"), L"C:\\vz\\config\\defaultpage.xml");
  EXPECT_EQ(CombinePath(L"C:\\vz\\config\\", L"a.xml"), L"C:\\vz\\config\\a.xml");
}

TEST(FileHelpers, CreatingAndDeletingFolders) {
  TempTree tree;
  const std::wstring root = TempTree::Wide(tree.root());
  EXPECT_EQ(CreateFolderPath(L"relative\\dir"), ERROR_BAD_PATHNAME);
  EXPECT_EQ(CreateParentFolders(L"relative.txt"), ERROR_BAD_PATHNAME);
  EXPECT_EQ(CreateFolderPath((root + L"\\a\\b\\c").c_str()), 0);
  EXPECT_EQ(CreateFolderPath((root + L"\\a\\b\\c").c_str()), 0);  // existing: no error
  EXPECT_TRUE(fs::is_directory(tree.root() / "a/b/c"));
  EXPECT_EQ(CreateParentFolders((root + L"\\d\\e\\file.dat").c_str()), 0);
  EXPECT_TRUE(fs::is_directory(tree.root() / "d/e"));
  EXPECT_FALSE(fs::exists(tree.root() / "d/e/file.dat"));
  EXPECT_TRUE(CreateFolderOfPath((root + L"\\f\\g.txt").c_str()));
  EXPECT_EQ(CreateDirectoryForFile((root + L"\\h\\i.txt").c_str()), 0);
  tree.WriteFile("blocker", "x");
  EXPECT_NE(CreateFolderPath((root + L"\\blocker\\sub").c_str()), 0);

  tree.WriteFile("a/b/c/file.txt", "data");
  EXPECT_FALSE(DeletePath((root + L"\\a").c_str(), false));  // not empty
  EXPECT_TRUE(DeletePath((root + L"\\a\\b\\c\\file.txt").c_str(), false));
  EXPECT_TRUE(DeletePath((root + L"\\a\\b\\c\\file.txt").c_str(), false));  // already gone
  EXPECT_TRUE(DeletePath((root + L"\\a\\b\\c").c_str(), false));
  tree.WriteFile("d/e/x/y.txt", "data");
  tree.WriteFile("d/z.txt", "data");
  EXPECT_TRUE(DeleteFileOrFolder((root + L"\\d").c_str(), true));
  EXPECT_FALSE(fs::exists(tree.root() / "d"));
  // A link inside the tree to a folder outside it: the link goes, the folder and its file stay.
  tree.WriteFile("outside/keep.txt", "keep");
  tree.MakeDir("inside");
  fs::create_directory_symlink(tree.root() / "outside", tree.root() / "inside/link");
  EXPECT_TRUE(DeletePath((root + L"\\inside").c_str(), true));
  EXPECT_FALSE(fs::exists(tree.root() / "inside"));
  EXPECT_TRUE(fs::exists(tree.root() / "outside/keep.txt"));
  const auto ro = tree.WriteFile("ro.txt", "x");
  fs::permissions(ro, fs::perms::owner_read);
  EXPECT_TRUE(DeleteFileOrFolder(ro.wstring().c_str(), false));
  EXPECT_FALSE(DeletePath(nullptr, false));
  EXPECT_TRUE(DeletePath((root + L"\\missing\\deeper.txt").c_str(), false));
}

TEST(FileHelpers, TrimMatchRemove) {
  struct Case {
    const char* input;
    int positions;
    const char* output;
    int result;
  } cases[] = {{"  ab \n", 3, "ab", 3}, {"ab", 3, "ab", 0},     {" \t ", 3, "", 3},     {"", 3, "", 0},
               {"  ab ", 1, "ab ", 1},  {"  ab ", 2, "  ab", 2}, {" \t ", 1, "", 1}};
  for (const Case& c : cases) {
    std::string out = "junk";
    EXPECT_EQ(TrimString(c.input, c.positions, out), c.result) << '"' << c.input << '"' << c.positions;
    EXPECT_EQ(out, c.output);
  }
  std::string out;
  EXPECT_EQ(TrimChars("xxabx", "x", 3, out), 3);
  EXPECT_EQ(out, "ab");
  EXPECT_TRUE(EndsWith("Report.JSON", ".json", false));
  EXPECT_FALSE(EndsWith("Report.JSON", ".json", true));
  EXPECT_FALSE(EndsWith("a", "ab", false));
  EXPECT_TRUE(RemoveChars("a-b-c", "-", out));
  EXPECT_EQ(out, "abc");
  EXPECT_FALSE(RemoveChars("abc", "-", out));
  EXPECT_EQ(out, "abc");
  EXPECT_EQ(AsciiToWString("IF2306"), L"IF2306");
}

TEST(FileHelpers, PinyinInitials) {
  struct Case {
    const wchar_t* text;
    const wchar_t* initials;
  } cases[] = {{L"工商银行", L"GSYH"}, {L"重庆啤酒", L"CQPJ"}, {L"A 股", L"AG"},       {L"", L""},
               {L"  ", L""},         {L"西藏天路", L"XZTL"}, {L"行业指数", L"HYZS"}, {L"沪深300", L"HS300"},
               {L"亓", L"Q"}};  // a second-level character
  for (const Case& c : cases) EXPECT_EQ(std::wstring(GetPinyinInitials(c.text).GetString()), c.initials) << c.text;
  EXPECT_TRUE(GetPinyinInitials(nullptr).IsEmpty());
}

TEST(FileHelpers, PackedDecimalAndRandomRange) {
  const uint64_t packed = (uint64_t{2} << 56) | (uint64_t{12345} << 1) | 1;
  EXPECT_DOUBLE_EQ(PackedDecimalToDouble(packed), -123.45);
  EXPECT_DOUBLE_EQ(PackedDecimalToDouble(uint64_t{7} << 1), 7.0);
  RandomRange& r = RandomRange::GetInstance();
  EXPECT_EQ(&r, &RandomRange::GetInstance());
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Next(5, 0);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
  }
}

TEST(FileHelpers, DateTimes) {
  const COleDateTime zero = GetZeroDateTime();
  EXPECT_EQ(DateTimeToDateNumber(zero), 18991230);
  EXPECT_EQ(ParseDateTimeText("2020-2-30 10:00:00", "%d-%d-%d %d:%d:%d"), zero);
  EXPECT_EQ(ParseDateTimeText("2021-3-4", "%d-%d-%d %d:%d:%d"), zero);
  EXPECT_EQ(ParseDateTimeText(nullptr, "%d-%d-%d %d:%d:%d"), zero);
  const COleDateTime dt = ParseDateTimeText("2021-3-4 9:05:07", "%d-%d-%d %d:%d:%d");
  EXPECT_EQ(DateTimeToDateNumber(dt), 20210304);
  EXPECT_EQ(DateTimeToTimeNumber(dt), 90507);
  EXPECT_EQ(ParseDateTimeTextW(L"2021-3-4 9:05:07", L"%d-%d-%d %d:%d:%d"), dt);
  EXPECT_EQ(DateTimeToTimeNumber(ParseTimeText("23:59:58", "%d:%d:%d")), 235958);
  EXPECT_EQ(ParseTimeText("25:00:00", "%d:%d:%d"), zero);
  COleDateTime bad;
  bad.SetStatus(COleDateTime::invalid);
  EXPECT_EQ(DateTimeToDateNumber(bad), -10101);
  EXPECT_EQ(ParseTime64Text(L"2021-3-4", L"%d-%d-%d %d:%d:%d"), MakeTime64(20210304, 0));
  EXPECT_EQ(ParseTime64Text(L"2021-3-4 1:02:03", L"%d-%d-%d %d:%d:%d") - MakeTime64(20210304, 0), 3723);
  EXPECT_EQ(ParseTime64Text(L"2021-3", L"%d-%d-%d %d:%d:%d"), 0);
  EXPECT_EQ(ParseTime64Text(nullptr, L"%d"), 0);
}

}  // namespace
