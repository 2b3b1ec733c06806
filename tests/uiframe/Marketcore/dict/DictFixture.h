// Private user and program folders for the dictionary's files, fresh singletons and hooks per test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/StockDictCenter.h"
#include "TempTree.h"

namespace dicttest {

inline StockDictFileItem Item(uint16_t market, uint64_t interID, const char* code, uint64_t seq = 1,
                              bool valid = true, int16_t type = 1, uint16_t status = 10, int16_t flag = 0) {
  StockDictFileItem it;
  it.market = market;
  it.interID = interID;
  it.seqID = seq;
  it.valid = valid ? 1 : 0;
  dictwire::CopyText(it.code, sizeof it.code, code);
  dictwire::CopyText(it.name, sizeof it.name, std::string("N") + code);
  dictwire::CopyText(it.pinyin, sizeof it.pinyin, std::string("p") + code);
  it.type = type;
  it.flag = flag;
  it.status = status;
  return it;
}

class DictTest : public ::testing::Test {
 protected:
  DictTest() {
    user_ = tree_.MakeDir("user");
    program_ = tree_.MakeDir("program");
    GetDictFolders() = DictFolders{user_.wstring(), program_.wstring()};
    GetDictHooks() = DictHooks{};
  }
  ~DictTest() override {
    StockDictCenter::ReleaseInstance();
    GetDictFolders() = DictFolders{};
    GetDictHooks() = DictHooks{};
    ConfigCopyHelper::ReleaseInstance();
  }
  std::filesystem::path UserFile(uint16_t m) const { return user_ / "Data/Dict" / (std::to_string(m) + ".dat"); }
  std::filesystem::path ProgramFile(uint16_t m) const {
    return program_ / "Data/Dict" / (std::to_string(m) + ".dat");
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void Write(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }

  mctest::TempTree tree_;
  std::filesystem::path user_;
  std::filesystem::path program_;
};

}  // namespace dicttest
