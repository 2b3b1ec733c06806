// A private folder tree per test, with the registry store and the shell folders redirected into it, so
// nothing a test does reaches the user's own settings.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace mctest {

class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mc_test_XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    root_ = pattern;
    setenv("VZ_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
    setenv("VZ_SHELL_ROOT", (root_ / "shell").c_str(), 1);
  }
  ~TempTree() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path MakeDir(const std::string& rel) const {
    std::filesystem::create_directories(root_ / rel);
    return root_ / rel;
  }
  std::filesystem::path WriteFile(const std::string& rel, const std::string& bytes) const {
    const auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::wstring Wide(const std::filesystem::path& p) { return p.wstring(); }

 private:
  std::filesystem::path root_;
};

inline std::filesystem::path Fixture(const std::string& rel) {
  return std::filesystem::path(VZ_SOURCE_DIR) / "tests/uiframe/Marketcore/fixtures" / rel;
}

}  // namespace mctest
