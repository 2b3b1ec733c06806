// Writes frames of our own encoder into the corpus folder given as the only argument: a login answer
// with an error record, an instrument, a depth record and a run of three frames in one file.
#include <fstream>
#include <string>
#include <vector>

#include "ctpapi/CtpWire.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int n = 0;
  const auto write = [&](const std::vector<uint8_t>& bytes) {
    std::ofstream(std::string(argv[1]) + "/frame_" + std::to_string(n++), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  CThostFtdcRspInfoField info{};
  info.ErrorID = 3;
  CtpSetText(info.ErrorMsg, "\xb2\xbb\xba\xcf\xb7\xa8");
  CThostFtdcRspUserLoginField login{};
  CtpSetText(login.TradingDay, "20261218");
  login.FrontID = 1;
  login.SessionID = 77;
  write(ctpwire::Encode(ctpwire::Kind::RspUserLogin, 4, true, &info, &login));
  CThostFtdcInstrumentField instrument{};
  CtpSetText(instrument.InstrumentID, "rb2605");
  CtpSetText(instrument.ExchangeID, "SHFE");
  instrument.VolumeMultiple = 10;
  instrument.PriceTick = 1;
  const std::vector<uint8_t> one = ctpwire::Encode(ctpwire::Kind::RspQryInstrument, 9, false, nullptr, &instrument);
  write(one);
  CThostFtdcDepthMarketDataField depth{};
  CtpSetText(depth.InstrumentID, "rb2605");
  depth.LastPrice = 3500;
  depth.Volume = 12;
  const std::vector<uint8_t> md = ctpwire::Encode(ctpwire::Kind::MdRtnDepthMarketData, 0, true, nullptr, &depth);
  write(md);
  std::vector<uint8_t> run = one;
  run.insert(run.end(), md.begin(), md.end());
  const std::vector<uint8_t> empty = ctpwire::Encode<CThostFtdcInstrumentField>(ctpwire::Kind::RspQryInstrument, 9, true,
                                                                                 nullptr, nullptr);
  run.insert(run.end(), empty.begin(), empty.end());
  write(run);
  return 0;
}
