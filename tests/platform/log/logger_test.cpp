#include "Lumberly/Logger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Lumberly::CLogger;

namespace {

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Lumberly::SetConsoleOutput(false);
    Lumberly::SetMemoryOutput(true);
    Lumberly::TakeMemoryRecords();
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Lumberly::SetMemoryOutput(false);
    Lumberly::SetFileOutput(nullptr);
    Lumberly::SetConsoleOutput(true);
    fs::remove_all(dir_);
  }
  // A logger name of this test's own, so tests do not see each other's settings.
  static std::wstring Name(const char* suffix) {
    return Wide(::testing::UnitTest::GetInstance()->current_test_info()->name()) + L"." + Wide(suffix);
  }
  std::wstring WidePath(const std::string& relative) const { return Wide((dir_ / relative).string()); }

  const fs::path dir_ = fs::temp_directory_path() / ("logger_test_" + std::to_string(getpid()));
};

TEST_F(LoggerTest, OneLoggerPerName) {
  CComPtr<CLogger> a = CLogger::GetLogger(Name("a").c_str());
  CComPtr<CLogger> again = CLogger::GetLogger(Name("a").c_str());
  CComPtr<CLogger> b = CLogger::GetLogger(Name("b").c_str());
  ASSERT_TRUE(a);
  EXPECT_EQ(a.p, again.p);
  EXPECT_NE(a.p, b.p);
  EXPECT_EQ(CLogger::GetLogger(nullptr).p, CLogger::GetLogger(L"").p);

  // Settings stay with the name after every holder is gone.
  a->SetLogLevel(40000);
  a.Release();
  again.Release();
  EXPECT_EQ(CLogger::GetLogger(Name("a").c_str())->WriteLogLine(L"dropped", 20000), 0);

  std::vector<CLogger*> seen(8);
  std::vector<std::thread> threads;
  const std::wstring shared = Name("shared");
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = CLogger::GetLogger(shared.c_str()).p; });
  for (auto& t : threads) t.join();
  for (CLogger* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST_F(LoggerTest, LevelFilterDropsLowerLines) {
  CComPtr<CLogger> log = CLogger::GetLogger(Name("x").c_str());
  const int levels[] = {10000, 20000, 30000, 40000};
  for (int level : levels) EXPECT_EQ(log->WriteLogLine(L"all", level), 1);
  log->SetLogLevel(30000);
  for (int level : levels) EXPECT_EQ(log->WriteLogLine(L"filtered", level), level >= 30000 ? 1 : 0);
  log->SetLogLevel(0);
  EXPECT_EQ(log->WriteLogLine(L"back", 10000), 1);
  EXPECT_EQ(log->WriteLogLine(nullptr, 40000), 0);

  std::vector<std::pair<int, std::wstring>> got;
  for (const auto& r : Lumberly::TakeMemoryRecords()) {
    EXPECT_EQ(r.logger, Name("x"));
    got.emplace_back(r.level, r.text);
  }
  const std::vector<std::pair<int, std::wstring>> want = {
      {10000, L"all"},      {20000, L"all"},      {30000, L"all"}, {40000, L"all"},
      {30000, L"filtered"}, {40000, L"filtered"}, {10000, L"back"}};
  EXPECT_EQ(got, want);
}

TEST_F(LoggerTest, DirectedFileHoldsUtf8LinesVerbatim) {
  const std::string file = (dir_ / "新建" / "deeper" / "trade.log").string();
  const std::wstring name = L"Style InitObject：" + Name("cn");
  CComPtr<CLogger> log = CLogger::GetLogger(name.c_str());
  ASSERT_TRUE(Lumberly::SetFileOutput(WidePath("shared.log").c_str()));
  ASSERT_EQ(log->DirectToFile((Wide(dir_.string()) + L"/新建/deeper/trade.log").c_str()), 1);

  log->WriteLogLine(L"多窗口功能已上线", 20000);
  log->WriteLogLine(L"%s {} %n {0} %d", 10000);
  log->WriteLogLine(L"warn", 30000);
  log->WriteLogLine(L"fail", 40000);

  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 4u);
  const std::string nameUtf8 = "[Style InitObject：" + std::string(
      ::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".cn]";
  const char* want[][2] = {{"[info]", "] 多窗口功能已上线"},
                           {"[debug]", "] %s {} %n {0} %d"},
                           {"[warning]", "] warn"},
                           {"[error]", "] fail"}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_NE(lines[i].find(want[i][0]), std::string::npos);
    EXPECT_NE(lines[i].find(nameUtf8), std::string::npos);
    EXPECT_TRUE(lines[i].ends_with(want[i][1]));
    EXPECT_TRUE(isdigit(static_cast<unsigned char>(lines[i][0])));  // time stamp first
  }
  // Directed lines stay out of the shared file.
  EXPECT_TRUE(ReadLines(dir_ / "shared.log").empty());
}

TEST_F(LoggerTest, FileOutputsAndTheirFailures) {
  CComPtr<CLogger> plain = CLogger::GetLogger(Name("plain").c_str());
  CComPtr<CLogger> first = CLogger::GetLogger(Name("first").c_str());
  CComPtr<CLogger> second = CLogger::GetLogger(Name("second").c_str());
  ASSERT_TRUE(Lumberly::SetFileOutput(WidePath("shared.log").c_str()));
  ASSERT_EQ(first->DirectToFile(WidePath("own.log").c_str()), 1);
  ASSERT_EQ(second->DirectToFile(WidePath("own.log").c_str()), 1);
  ASSERT_EQ(second->DirectToFile(WidePath("own.log").c_str()), 1);  // again: no change

  // A path below a regular file cannot be opened: nothing changes.
  std::ofstream(dir_ / "blocker") << "x";
  EXPECT_EQ(first->DirectToFile(WidePath("blocker/x.log").c_str()), 0);
  EXPECT_FALSE(Lumberly::SetFileOutput(WidePath("blocker/y.log").c_str()));

  plain->WriteLogLine(L"p1", 20000);
  first->WriteLogLine(L"f1", 20000);
  second->WriteLogLine(L"s1", 20000);
  first->WriteLogLine(L"f2", 20000);

  auto own = ReadLines(dir_ / "own.log");
  ASSERT_EQ(own.size(), 3u);
  EXPECT_TRUE(own[0].ends_with("f1"));
  EXPECT_TRUE(own[1].ends_with("s1"));
  EXPECT_TRUE(own[2].ends_with("f2"));
  auto shared = ReadLines(dir_ / "shared.log");
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_TRUE(shared[0].ends_with("p1"));

  // Back to the shared outputs; then no file at all.
  ASSERT_EQ(first->DirectToFile(nullptr), 1);
  first->WriteLogLine(L"f3", 20000);
  Lumberly::SetFileOutput(nullptr);
  plain->WriteLogLine(L"p2", 20000);
  shared = ReadLines(dir_ / "shared.log");
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_TRUE(shared[1].ends_with("f3"));
  EXPECT_EQ(ReadLines(dir_ / "own.log").size(), 3u);
  // Every line also reached memory, directed or not.
  EXPECT_EQ(Lumberly::TakeMemoryRecords().size(), 6u);

  // Windows-style paths are taken too.
  ASSERT_EQ(first->DirectToFile((Wide(dir_.string()) + L"\\Win\\style.log").c_str()), 1);
  first->WriteLogLine(L"w1", 20000);
  EXPECT_EQ(ReadLines(dir_ / "Win" / "style.log").size(), 1u);
}

TEST_F(LoggerTest, FileDeletedMeanwhileIsMadeAgain) {
  CComPtr<CLogger> log = CLogger::GetLogger(Name("x").c_str());
  ASSERT_EQ(log->DirectToFile(WidePath("gone.log").c_str()), 1);
  log->WriteLogLine(L"lost with the file", 20000);
  fs::remove(dir_ / "gone.log");
  ASSERT_EQ(log->DirectToFile(WidePath("gone.log").c_str()), 1);
  log->WriteLogLine(L"kept", 20000);
  const auto lines = ReadLines(dir_ / "gone.log");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with("] kept"));
}

TEST_F(LoggerTest, ConcurrentWritersKeepLinesWhole) {
  constexpr int kThreads = 8;
  constexpr int kLines = 400;
  ASSERT_EQ(CLogger::GetLogger(Name("w").c_str())->DirectToFile(WidePath("many.log").c_str()), 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, name = Name("w")] {
      for (int i = 0; i < kLines; ++i) {
        // Each writer takes and drops its holder per line, as the frame does.
        const std::wstring text = L"writer " + std::to_wstring(t) + L" line " + std::to_wstring(i) + L" 行";
        CLogger::GetLogger(name.c_str())->WriteLogLine(text.c_str(), 20000);
        if (i == kLines / 2) CLogger::GetLogger(name.c_str())->SetLogLevel(0);
      }
    });
  }
  for (auto& t : threads) t.join();

  const auto lines = ReadLines(dir_ / "many.log");
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  std::set<std::string> texts;
  for (const auto& line : lines) {
    const size_t at = line.find("] writer ");
    ASSERT_NE(at, std::string::npos) << line;
    ASSERT_TRUE(line.ends_with(" 行")) << line;
    texts.insert(line.substr(at));
  }
  EXPECT_EQ(texts.size(), lines.size());
  EXPECT_EQ(Lumberly::TakeMemoryRecords().size(), lines.size());
}

}  // namespace
