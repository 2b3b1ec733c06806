// A private configuration root for the trade server manager: skeleton and login files written under its
// trade folder, the manager and its hooks reset between tests, and the trade log read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CenterFixture.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeServerManager.h"
#include "win/codepage.h"
#include "win/path.h"

namespace tradetest {

class TradeServerTest : public ctest::CenterTest {
 protected:
  TradeServerTest() { Reset(); }
  ~TradeServerTest() override {
    Reset();
    for (const auto& p : programFiles_) {
      std::error_code ec;
      std::filesystem::remove(p, ec);
    }
  }
  static void Reset() {
    CTradeServerManager::ReleaseInstance();
    GetTradeServerManagerHooks() = {};
    GetTradeProxySettings() = {};
  }
  static CTradeServerManager* M() { return CTradeServerManager::GetInstance(); }

  static std::filesystem::path Native(const std::wstring& path) { return win::ToNativePath(path); }
  static void Write(const std::wstring& path, const std::string& bytes) {
    const std::filesystem::path p = Native(path);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string Read(const std::wstring& path) {
    std::ifstream in(Native(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void WriteProgram(const std::string& bytes) {
    Write(CTradeServerManager::InstallSkeletonPath(), bytes);
    programFiles_.push_back(Native(CTradeServerManager::InstallSkeletonPath()));
  }
  // The trade log as wide text (it is written in code page 936).
  static std::wstring Log() {
    return win::MultiByteToWide(Read(CTradeLog::GetInstance()->CurrentPath()), 936);
  }

  std::vector<std::filesystem::path> programFiles_;
};

// A skeleton document: `server` holds the given element texts.
inline std::string Skeleton(const std::string& serverBody, const std::string& root = "application") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">\n<config/>\n<server>\n" + serverBody +
         "</server>\n</" + root + ">\n";
}

inline std::string Element(const std::string& name, const std::vector<std::string>& hosts) {
  std::string xml = "<" + name + ">";
  for (const std::string& h : hosts) xml += "<host " + h + "/>";
  return xml + "</" + name + ">\n";
}

// Every named HTTP element with one host, and the trade host list; `skip` leaves one element out.
inline std::string FullServer(const std::wstring& skip = L"", bool tradeHosts = true) {
  std::string body;
  for (int t = 0; t < CTradeServerManager::kHttpTypeCount; ++t) {
    const std::wstring name = CTradeServerManager::HttpElementName(t);
    if (name.empty() || name == skip) continue;
    const std::string n = win::WideToMultiByte(name, CP_UTF8);
    if (t == 0)
      body += Element(n, tradeHosts ? std::vector<std::string>{"name=\"a\" ip=\"10.0.0.1\" port=\"7001\""}
                                    : std::vector<std::string>{});
    else
      body += Element(n, {"name=\"" + n + "\" root=\"https://h/\" locate=\"x\""});
  }
  return body;
}

}  // namespace tradetest
