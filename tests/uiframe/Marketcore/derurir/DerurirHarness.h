// The protocol engine between a captured send road and hand-fed answers: a logged-on account whose
// requests are kept as parsed JSON, and answers handed in as the trade session would.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Marketcore/TradeAnswers.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/PacedSender.h"

struct SentRequest {
  uint16_t funcNo = 0;
  int requestId = 0;
  uintptr_t window = 0;
  std::string json;
  rapidjson::Document doc;
  std::string S(const char* key) const {
    auto it = doc.FindMember(key);
    return it != doc.MemberEnd() && it->value.IsString() ? it->value.GetString() : "<none>";
  }
  int64_t I(const char* key) const {
    auto it = doc.FindMember(key);
    return it != doc.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : -999999;
  }
  bool Has(const char* key) const { return doc.HasMember(key); }
  // The keys in the order written.
  std::vector<std::string> Keys() const {
    std::vector<std::string> out;
    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) out.push_back(m->name.GetString());
    return out;
  }
};

class DerurirHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    DERURIR::GetDerurirHooks() = DERURIR::DerurirHooks{};
    auto& h = DERURIR::GetDerurirHooks();
    user.account = L"800001";
    user.brokerId = "7070";
    user.frontId = 1;
    user.sessionId = 7;
    user.session = &user;
    h.findUser = [this](const wchar_t* account, DERURIR::DerurirUser& out) {
      if (!online) return false;
      if (account != nullptr && user.account != account) return false;
      out = user;
      return true;
    };
    h.sessionAccount = [this](const TradeUserInfo*) { return user.account; };
    h.sendTradeRequest = [this](const DERURIR::DerurirUser&, uintptr_t window, const std::string& bytes,
                                uint16_t funcNo, int requestId, int kind) {
      EXPECT_EQ(kind, 2);
      sent.emplace_back();
      SentRequest& s = sent.back();
      s.funcNo = funcNo;
      s.requestId = requestId;
      s.window = window;
      s.json = bytes;
      s.doc.Parse(bytes.c_str());
      return 1;
    };
    h.pcInfo = [] { return std::string("PCINFO"); };
    h.tradeVersion = [](bool) { return std::wstring(L"1.2.3"); };
    h.pushRequestMsg = [this](int, RequestBase* r) {
      queued.emplace_back(r);
      return 1;
    };
    DERURIR::DerurirInterface::ReleaseInstance();
    CDerurirContract::ReleaseInstance();
    engine = DERURIR::DerurirInterface::GetInstance();
  }
  void TearDown() override {
    DERURIR::DerurirInterface::ReleaseInstance();
    CDerurirContract::ReleaseInstance();
    DERURIR::GetDerurirHooks() = DERURIR::DerurirHooks{};
  }

  // One gateway message through the engine's parser, as the trade session hands it in.
  RspInfo Feed(const std::string& json, int requestId = 0) {
    tagTradeRequestResponse r;
    r.user = reinterpret_cast<TradeUserInfo*>(&user);
    r.data = json.data();
    r.length = static_cast<uint32_t>(json.size());
    r.requestId = requestId;
    RspInfo info;
    lastResult = engine->ParseDerurirData(&r, info);
    return info;
  }
  // {"messageID":id,"resultCode":0,"Message":"","data":[records]}
  RspInfo FeedData(int id, const std::string& records, int resultCode = 0) {
    return Feed("{\"messageID\":" + std::to_string(id) + ",\"resultCode\":" + std::to_string(resultCode) +
                ",\"Message\":\"\",\"data\":[" + records + "]}");
  }
  // A few contracts: a SHFE and a DCE future, a DCE option in trade form.
  void LoadContracts() {
    FeedData(30013,
             R"({"InstrumentID":"rb2505","ExchangeID":"SHFE","ProductID":"rb","ProductClass":49,"VolumeMultiple":10,"PriceTick":1,"Precision":0,"QVInstumentID":"rb2505"},)"
             R"({"InstrumentID":"m2505","ExchangeID":"DCE","ProductID":"m","ProductClass":49,"VolumeMultiple":10,"PriceTick":1,"Precision":0,"QVInstumentID":"m2505"},)"
             R"({"InstrumentID":"i2505","ExchangeID":"DCE","ProductID":"i","ProductClass":49,"VolumeMultiple":100,"PriceTick":0.5,"Precision":1,"QVInstumentID":"i2505"})");
    FeedData(30025,
             R"({"InstrumentID":"m2505-C-2900","ExchangeID":"DCE","ProductID":"m_o","ProductClass":50,"VolumeMultiple":10,"PriceTick":0.5,"Precision":1})");
  }
  const SentRequest& Last() const { return sent.back(); }

  DERURIR::DerurirUser user;
  bool online = true;
  std::vector<SentRequest> sent;
  std::vector<std::unique_ptr<RequestBase>> queued;
  DERURIR::DerurirInterface* engine = nullptr;
  int lastResult = 0;
};
