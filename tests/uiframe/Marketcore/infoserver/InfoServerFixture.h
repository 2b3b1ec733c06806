// A private configuration root for the info-server lists and their update: skeleton files written into
// the user copy (and, for the start-up copy, into the program folder), the managers released between tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CenterFixture.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/MineServerMgr.h"
#include "Marketcore/NewMineServerUpdateMgr.h"
#include "Marketcore/QuoteServerMgr.h"
#include "win/path.h"

namespace infotest {

struct Host {
  std::string name;
  std::string addrs;
};

// A skeleton document with one server element of the given hosts.
inline std::string Skeleton(const std::vector<Host>& hosts, const std::string& md5 = "", const char* serverName = "资讯") {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<application md5=\"" + md5 + "\">\n";
  xml += "  <server type=\"14\" name=\"" + std::string(serverName) + "\">\n";
  int key = 0;
  for (const Host& h : hosts)
    xml += "    <host key=\"" + std::to_string(key++) + "\" name=\"" + h.name + "\" addrs=\"" + h.addrs +
           "\" power=\"1\"/>\n";
  xml += "  </server>\n</application>\n";
  return xml;
}

class InfoServerTest : public ctest::CenterTest {
 protected:
  InfoServerTest() { Release(); }
  ~InfoServerTest() override {
    Release();
    for (const auto& p : programFiles_) {
      std::error_code ec;
      std::filesystem::remove(p, ec);
    }
  }
  static void Release() {
    NewMineServerUpdateMgr::ReleaseInstance();
    MineServerMgr::ReleaseInstance();
    QuoteServerMgr::ReleaseInstance();
    GetMineServerHooks() = {};
  }

  std::filesystem::path UserPath(const std::wstring& name) const {
    return win::ToNativePath(NewMineServerUpdateMgr::LocalPath(name));
  }
  void WriteUser(const std::wstring& name, const std::string& bytes) const {
    const std::filesystem::path p = UserPath(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string ReadUser(const std::wstring& name) const {
    std::ifstream in(UserPath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool UserExists(const std::wstring& name) const { return std::filesystem::exists(UserPath(name)); }
  // The installation copy beside the program; removed after the test.
  void WriteProgram(const std::wstring& name, const std::string& bytes) {
    const std::filesystem::path p =
        win::ToNativePath(MarketInfoV2::MakeConfigFilePath(MineServerMgr::kSubFolder, name, true));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    programFiles_.push_back(p);
  }

  std::vector<std::filesystem::path> programFiles_;
};

}  // namespace infotest
