// The demo trade server's instrument (30013) and option (30025) log-on queries: the contracts of the demo
// quote market's varieties file, expanded the way the shipped dictionary is, and a few options on each
// variety's main month.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <sstream>

#include "DemoTrade.h"

namespace tpeer {

namespace {

const char* Exchange(int market) {
  switch (market) {
    case 113: return "SHFE";
    case 114: return "DCE";
    case 115: return "CZCE";
    case 220: return "CFFEX";
    default: return "";
  }
}

void Text(rapidjson::Writer<rapidjson::StringBuffer>& w, const char* key, const std::string& value) {
  w.Key(key);
  w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void Int(rapidjson::Writer<rapidjson::StringBuffer>& w, const char* key, int value) {
  w.Key(key);
  w.Int(value);
}

}  // namespace

bool DemoTrade::LoadVarieties(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::vector<DemoInstrument> list;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string part; std::getline(ss, part, ',');) f.push_back(part);
    if (f.size() < 5) continue;
    const int market = std::atoi(f[0].c_str());
    const int digits = std::atoi(f[4].c_str());
    for (int month = 1; month <= 12; ++month) {
      char yymm[8];
      std::snprintf(yymm, sizeof yymm, digits == 3 ? "5%02d" : "25%02d", month);
      DemoInstrument i;
      i.id = f[1] + yymm;
      i.exchange = Exchange(market);
      i.product = f[1];
      i.name = f[2] + yymm;
      i.month = month;
      i.main = month == 5;
      list.push_back(i);
    }
  }
  std::lock_guard lock(m_);
  instruments_ = std::move(list);
  return true;
}

void DemoTrade::SetInstruments(std::vector<DemoInstrument> list) {
  std::lock_guard lock(m_);
  instruments_ = std::move(list);
}

// Called with m_ held.
std::string DemoTrade::InstrumentAnswer(int id) const {
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  w.StartObject();
  Int(w, "messageID", id);
  Int(w, "resultCode", 0);
  Text(w, "Message", "");
  w.Key("data");
  w.StartArray();
  const auto item = [&](const DemoInstrument& i, const std::string& code, int productClass, int optionType,
                        double strike) {
    w.StartObject();
    Text(w, "InstrumentID", code);
    Text(w, "ExchangeID", i.exchange);
    Text(w, "InstrumentName", optionType ? code : i.name);
    Text(w, "ProductID", optionType ? i.product + "_o" : i.product);
    Int(w, "ProductClass", productClass);
    Int(w, "DeliveryYear", 2025);
    Int(w, "DeliveryMonth", i.month);
    Int(w, "MaxMarketOrderVolume", 500);
    Int(w, "MinMarketOrderVolume", 1);
    Int(w, "MaxLimitOrderVolume", 1000);
    Int(w, "MinLimitOrderVolume", 1);
    Int(w, "VolumeMultiple", 10);
    w.Key("PriceTick");
    w.Double(1.0);
    Int(w, "IsTrading", 1);
    w.Key("LongMarginRatio");
    w.Double(0.1);
    w.Key("ShortMarginRatio");
    w.Double(0.1);
    Text(w, "UnderlyingInstrID", optionType ? i.id : std::string());
    w.Key("StrikePrice");
    w.Double(strike);
    Int(w, "OptionsType", optionType);
    Int(w, "Precision", 0);
    w.EndObject();
  };
  for (const DemoInstrument& i : instruments_) {
    if (id == 30013) {
      item(i, i.id, '1', 0, 0.0);
    } else if (i.main) {
      // Calls ('1') and puts ('2') at three strikes.
      for (int k = 0; k < 3; ++k)
        for (int type : {'1', '2'}) {
          const int strike = 1000 * (k + 1);
          item(i, i.id + (type == '1' ? "-C-" : "-P-") + std::to_string(strike), '2', type, strike);
        }
    }
  }
  w.EndArray();
  w.EndObject();
  return sb.GetString();
}

}  // namespace tpeer
