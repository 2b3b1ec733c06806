// The loopback wire: records field by field, frames out of a stream cut anywhere, and hostile bytes.
#include <gtest/gtest.h>

#include "ctpapi/CtpWire.h"

namespace {

using ctpwire::Frame;
using ctpwire::FrameReader;
using ctpwire::Kind;

TEST(CtpWire, RecordsRoundTripFieldByFieldAndTextsStayTerminated) {
  CThostFtdcInstrumentField in{};
  CtpSetText(in.InstrumentID, "m2605-C-3000");
  CtpSetText(in.InstrumentName, "\xb6\xb9\xc6\xc9");  // code page 936 bytes pass unchanged
  in.VolumeMultiple = 10;
  in.PriceTick = 0.5;
  in.OptionsType = '1';
  in.StrikePrice = 3000;
  const std::vector<uint8_t> bytes = ctpwire::EncodeRecord(in);
  EXPECT_EQ(bytes.size(), ctpwire::WireSize<CThostFtdcInstrumentField>());
  CThostFtdcInstrumentField out;
  ASSERT_TRUE(ctpwire::DecodeRecord(bytes.data(), bytes.size(), out));
  EXPECT_EQ(CtpFieldText(out.InstrumentID), "m2605-C-3000");
  EXPECT_EQ(CtpFieldText(out.InstrumentName), "\xb6\xb9\xc6\xc9");
  EXPECT_EQ(out.VolumeMultiple, 10);
  EXPECT_EQ(out.PriceTick, 0.5);
  EXPECT_EQ(out.OptionsType, '1');
  // A text that fills its whole width arrives cut by one byte, never unterminated.
  std::vector<uint8_t> full = bytes;
  std::fill(full.begin(), full.begin() + CTP_INSTRUMENT, static_cast<uint8_t>('x'));
  ASSERT_TRUE(ctpwire::DecodeRecord(full.data(), full.size(), out));
  EXPECT_EQ(CtpFieldText(out.InstrumentID), std::string(CTP_INSTRUMENT - 1, 'x'));
  // One byte short or long is not this record.
  EXPECT_FALSE(ctpwire::DecodeRecord(bytes.data(), bytes.size() - 1, out));
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(ctpwire::DecodeRecord(longer.data(), longer.size(), out));
  // CtpSetText cuts to leave the zero.
  CThostFtdcRspInfoField info{};
  CtpSetText(info.ErrorMsg, std::string(200, 'a'));
  EXPECT_EQ(CtpFieldText(info.ErrorMsg).size(), static_cast<size_t>(CTP_MESSAGE - 1));
}

TEST(CtpWire, FramesComeOutOfAStreamFedByteByByte) {
  CThostFtdcRspInfoField info{};
  info.ErrorID = 3;
  CThostFtdcRspUserLoginField login{};
  CtpSetText(login.TradingDay, "20261218");
  login.SessionID = 77;
  std::vector<uint8_t> stream = ctpwire::Encode(Kind::RspUserLogin, 41, true, &info, &login);
  const std::vector<uint8_t> empty =
      ctpwire::Encode<CThostFtdcInstrumentField>(Kind::RspQryInstrument, 42, false, nullptr, nullptr);
  stream.insert(stream.end(), empty.begin(), empty.end());
  FrameReader reader;
  std::vector<Frame> frames;
  for (uint8_t b : stream) {
    reader.Feed(&b, 1);
    Frame f;
    while (reader.Next(f) == FrameReader::Result::Frame) frames.push_back(f);
  }
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].kind, Kind::RspUserLogin);
  EXPECT_EQ(frames[0].requestId, 41);
  EXPECT_TRUE(frames[0].last);
  ASSERT_TRUE(frames[0].hasInfo);
  EXPECT_EQ(frames[0].info.ErrorID, 3);
  CThostFtdcRspUserLoginField got;
  ASSERT_TRUE(ctpwire::DecodeRecord(frames[0].record.data(), frames[0].record.size(), got));
  EXPECT_EQ(got.SessionID, 77);
  EXPECT_EQ(frames[1].kind, Kind::RspQryInstrument);
  EXPECT_FALSE(frames[1].last);
  EXPECT_FALSE(frames[1].hasRecord);
  EXPECT_FALSE(frames[1].hasInfo);
}

TEST(CtpWire, HostileFramesBreakTheStream) {
  const std::vector<uint8_t> good = ctpwire::Encode<CThostFtdcRspInfoField>(Kind::RspError, 1, true, nullptr, nullptr);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"length past the limit", {0x01, 0x00, 0x01, 0x00, 1, 0, 0, 0, 0, 0, 1}},
      {"length too short", {0x02, 0, 0, 0, 1, 0}},
      {"unknown kind", {7, 0, 0, 0, 0xFF, 0x7F, 0, 0, 0, 0, 1}},
      {"kind zero", {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"error record cut short", {9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0}},
      {"bytes without a record flag", {8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 9}},
  };
  for (const Case& c : cases) {
    FrameReader reader;
    reader.Feed(c.bytes.data(), c.bytes.size());
    Frame f;
    EXPECT_EQ(reader.Next(f), FrameReader::Result::Broken) << c.name;
    // Nothing after a break is trusted, not even a good frame.
    reader.Feed(good.data(), good.size());
    EXPECT_EQ(reader.Next(f), FrameReader::Result::Broken) << c.name;
  }
  FrameReader cut;
  cut.Feed(good.data(), good.size() - 1);
  Frame f;
  EXPECT_EQ(cut.Next(f), FrameReader::Result::NeedMore);
}

}  // namespace
