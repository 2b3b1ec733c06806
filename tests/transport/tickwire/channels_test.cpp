// Channels 4-14 against the loopback server: connect, answers, errors, switch requests, closes and
// hostile framing.
#include <fstream>
#include <sstream>

#include "TickwireFixture.h"
#include "win/codepage.h"

using qpeer::Framing;
using qpeer::QuoteServer;

namespace {

struct ChannelCase {
  int channel;
  bool mdsWp;        // linkSerial and headerWord published
  bool reserveFrom6; // reserveVal from header bytes 6-9
  bool errorIdInReserve;
  int heartPackId;
  bool switchGivesKind4;  // else the heartbeat answer with the switch bit is published or dropped
  bool heartPublished;
};

const ChannelCase kChannels[] = {
    {4, false, false, false, 753, true, true},     {5, true, false, false, 8002, true, true},
    {6, false, false, false, 1050, true, true},    {7, false, false, true, 0, false, false},
    {8, true, false, false, 8002, true, true},     {9, false, true, false, 4005, true, true},
    {10, false, false, false, 103, false, false},  {11, true, false, false, 8002, true, true},
    {12, false, false, false, 1050, true, true},   {13, false, false, false, 5302, false, true},
    {14, false, true, false, 4101, true, true},
};

class PacketChannelTest : public TickwireTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(PacketChannelTest, ConnectAnswersErrorsAndSwitch) {
  const ChannelCase c = GetParam();
  QuoteServer server(Framing::Header17);
  const int serial = ConnectAndWait(L"127.0.0.1", server.Port(), c.channel);
  const Answer* conn = owner->Last(WM_QUOTE_TRANS_CONNECTED);
  ASSERT_NE(conn, nullptr);
  EXPECT_EQ(conn->channel, c.channel);
  EXPECT_EQ(conn->linkId, 0);
  EXPECT_GE(conn->connectMs, 0);

  // Plain and compressed answers (the server compresses echoes of 64 bytes or more).
  const std::string small = "abc", large(5000, 'q');
  ASSERT_NE(trans->Send(qpeer::Request14(77, 0x1111, 0x2222, small).data(), 14 + 3, 77, 5, c.channel), nullptr);
  ASSERT_NE(trans->Send(qpeer::Request14(78, 0x3333, 0x4444, large).data(), 14 + 5000, 78, 6, c.channel), nullptr);
  ASSERT_TRUE(WaitData(2));
  auto data = owner->Data();
  EXPECT_EQ(data[0].body, small);
  EXPECT_EQ(data[0].packId, 77);
  EXPECT_EQ(data[0].channel, c.channel);
  EXPECT_EQ(data[0].reserveVal, c.reserveFrom6 ? 0x1111 : 0x2222);
  EXPECT_EQ(data[0].headerWord, c.mdsWp ? 0x1111 : 0);
  EXPECT_EQ(data[0].linkSerial, c.mdsWp ? serial : 0);
  EXPECT_EQ(data[0].elapsed, 0);
  EXPECT_EQ(data[1].body, large);
  EXPECT_EQ(data[1].packId, 78);

  // An error packet is reported and the link stays up.
  auto session = server.LastSession();
  const std::string text = c.channel == 9 || c.channel == 14 ? "\xe8\xa1\x8c\xe6\x83\x85" : "\xd0\xd0\xc7\xe9";  // 行情
  session->Send(qpeer::ErrorPacket(90, 321, text, 0x55));
  ASSERT_TRUE(WaitError(kQuoteServerError));
  const Answer* err = owner->Last(WM_QUOTE_TRANS_ERROR);
  EXPECT_EQ(err->text, L"行情");
  EXPECT_EQ(err->packId, 90);
  EXPECT_EQ(err->reserveVal, c.errorIdInReserve ? 321 : 0x55);
  EXPECT_EQ(err->errorId, c.errorIdInReserve ? 0 : 321);
  EXPECT_EQ(err->linkSerial, serial);  // every kind: the owner drops notices of an engine it replaced

  // A heartbeat answer asking to switch server.
  if (c.heartPackId) {
    const size_t dataBefore = owner->Count(WM_QUOTE_TRANS_DATA);
    session->Send(qpeer::HeartbeatAnswer(c.heartPackId, true, 9));
    session->Send(qpeer::Packet(79, "after"));
    ASSERT_TRUE(PumpUntil([&] { return owner->Data().size() > dataBefore && owner->Data().back().packId == 79; }));
    EXPECT_EQ(owner->Errors(kQuoteSwitchServer), c.switchGivesKind4 ? 1u : 0u);
    const bool published = !c.switchGivesKind4 && c.heartPublished;
    EXPECT_EQ(owner->Count(WM_QUOTE_TRANS_DATA), dataBefore + (published ? 2 : 1));
    if (c.switchGivesKind4) {
      const Answer* sw = owner->Last(WM_QUOTE_TRANS_ERROR);
      EXPECT_EQ(sw->text, L"error for switch server from heartpack");
      EXPECT_EQ(sw->packId, c.heartPackId);
    }
  }
  EXPECT_EQ(owner->Errors(kQuoteConnectionLost), 0u);

  // The server closing the link: one kind 1 with an empty text; a new link works.
  session->Close();
  ASSERT_TRUE(WaitError(kQuoteConnectionLost));
  EXPECT_EQ(owner->Last(WM_QUOTE_TRANS_ERROR)->text, L"");
  ConnectAndWait(L"127.0.0.1", server.Port(), c.channel);
  EXPECT_EQ(owner->Count(WM_QUOTE_TRANS_CONNECTED), 2u);
  const size_t before = owner->Count(WM_QUOTE_TRANS_DATA);
  trans->Send(qpeer::Request14(80, 1, 2, "x").data(), 15, 80, 0, c.channel);
  ASSERT_TRUE(WaitData(before + 1));
  EXPECT_EQ(owner->Errors(kQuoteConnectionLost), 1u);
}

INSTANTIATE_TEST_SUITE_P(AllPacketChannels, PacketChannelTest, ::testing::ValuesIn(kChannels),
                         [](const auto& info) { return "Channel" + std::to_string(info.param.channel); });

TEST_F(TickwireTest, RefusedConnectReportsKindZeroOnce) {
  uint16_t port;
  { QuoteServer closed(Framing::Header17); port = closed.Port(); }
  trans->Connect(L"127.0.0.1", port, nullptr, 4);
  ASSERT_TRUE(WaitError(kQuoteConnectFailed));
  PumpPending();
  EXPECT_EQ(owner->answers.size(), 1u);
  const Answer* e = owner->Last(WM_QUOTE_TRANS_ERROR);
  EXPECT_EQ(e->text, L"connect failed");
  EXPECT_EQ(e->reserveVal, 0);
  EXPECT_EQ(e->channel, 4);
  // An unresolvable name fails the same way rather than leaving the owner waiting.
  trans->Connect(L"no-such-host.invalid", 80, nullptr, 4);
  ASSERT_TRUE(WaitError(kQuoteConnectFailed, 2));
}

TEST_F(TickwireTest, RefusedCallsAndSerials) {
  EXPECT_EQ(trans->Send("x", 1, 1, 1, 4), nullptr);  // no engine yet
  EXPECT_EQ(trans->Connect(L"127.0.0.1", 1, nullptr, 0), -1);
  EXPECT_EQ(trans->Connect(L"127.0.0.1", 1, nullptr, 15), -1);
  EXPECT_EQ(trans->Connect(std::wstring(255, L'a'), 1, nullptr, 4), -1);
  EXPECT_EQ(trans->Send("x", 1, 1, 1, 15), nullptr);
  trans->Cancel(nullptr, 99);
  trans->Disconnect(0);
  EXPECT_EQ(IQuoteTransOper::CreateQuoteTransOper(), trans);

  // Each MdsWp channel keeps the serial of its own engine.
  QuoteServer server(Framing::Header17);
  const int s5 = trans->Connect(L"127.0.0.1", server.Port(), nullptr, 5);
  const int s8 = trans->Connect(L"127.0.0.1", server.Port(), nullptr, 8);
  EXPECT_EQ(s8, s5 + 1);
  // Both connected before channel 5 connects again: a connect still under way would be replaced, not
  // reported twice.
  ASSERT_TRUE(PumpUntil([&] { return owner->Count(WM_QUOTE_TRANS_CONNECTED) >= 2; }));
  EXPECT_EQ(trans->Connect(L"127.0.0.1", server.Port(), nullptr, 5), s5);
  ASSERT_TRUE(PumpUntil([&] { return owner->Count(WM_QUOTE_TRANS_CONNECTED) >= 3; }));
}

TEST_F(TickwireTest, CreateFromTwoThreadsGivesOneObject) {
  IQuoteTransOper::DestroyQuoteTransOper(trans);
  IQuoteTransOper* a = nullptr;
  IQuoteTransOper* b = nullptr;
  std::thread t1([&] { a = IQuoteTransOper::CreateQuoteTransOper(); });
  std::thread t2([&] { b = IQuoteTransOper::CreateQuoteTransOper(); });
  t1.join();
  t2.join();
  EXPECT_EQ(a, b);
  trans = a;
  trans->RegisterWindow(owner->m_hWnd);
}

TEST_F(TickwireTest, SplitAndCoalescedWritesDeliverInOrder) {
  QuoteServer server(Framing::Header17);
  ConnectAndWait(L"127.0.0.1", server.Port(), 4);
  auto s = server.LastSession();
  std::string two = qpeer::Packet(1, "first") + qpeer::Packet(2, std::string(3000, 'z'), {0, 7, true, 1});
  s->Send(two);
  s->SendSplit(qpeer::Packet(3, std::string(100, 'y'), {0, 8, true, 1}), 1);
  // An empty normal packet is not published, the one behind it is.
  s->Send(qpeer::Packet(4, "") + qpeer::Packet(5, "five"));
  ASSERT_TRUE(WaitData(4));
  auto d = owner->Data();
  EXPECT_EQ(d[0].packId, 1);
  EXPECT_EQ(d[1].packId, 2);
  EXPECT_EQ(d[1].body, std::string(3000, 'z'));
  EXPECT_EQ(d[2].body, std::string(100, 'y'));
  EXPECT_EQ(d[2].reserveVal, 8);
  EXPECT_EQ(d[3].packId, 5);
  EXPECT_EQ(owner->Errors(kQuoteConnectionLost), 0u);
}

// Packets cut anywhere (inside headers, bodies and compressed streams, and across more than one read)
// arrive whole and in order, an error packet among them.
TEST_F(TickwireTest, PacketsCutAnywhereArriveWhole) {
  QuoteServer server(Framing::Header17);
  ConnectAndWait(L"127.0.0.1", server.Port(), 4);
  auto s = server.LastSession();
  std::vector<std::string> bodies;
  std::string stream;
  for (size_t size : {1u, 16u, 17u, 300u, 5000u, 70000u, 2u, 150000u, 40u}) {
    std::string body;
    for (size_t i = 0; i < size; ++i) body.push_back(static_cast<char>('a' + (i * 7 + size) % 23));
    const bool compressed = size % 2 == 0;
    stream += qpeer::Packet(static_cast<int>(100 + bodies.size()), body, {0, 1, compressed, 1});
    bodies.push_back(body);
    if (size == 300u) stream += qpeer::ErrorPacket(77, 5, "busy");
  }
  size_t at = 0;
  for (size_t cut : {5u, 9u, 17u, 18u, 35u, 100u, 333u, 4000u, 70001u, 120000u, 200000u}) {
    const size_t end = std::min(cut * 2 + at / 2, stream.size());
    if (end <= at) continue;
    s->Send(stream.substr(at, end - at));
    at = end;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // lets the engine take a piece alone
  }
  s->Send(stream.substr(at));
  ASSERT_TRUE(WaitData(bodies.size()));
  auto d = owner->Data();
  ASSERT_EQ(d.size(), bodies.size());
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i].packId, static_cast<int>(100 + i));
    EXPECT_TRUE(d[i].body == bodies[i]) << i;
  }
  EXPECT_EQ(owner->Errors(kQuoteServerError), 1u);
  EXPECT_EQ(owner->Errors(kQuoteConnectionLost), 0u);
}

// Bytes no server should send: each closes the link once, and a new link works afterwards.
struct HostileCase {
  const char* name;
  std::function<void(qpeer::Session&)> send;
};

std::string WithLength(std::string packet, uint32_t n) {
  for (int i = 0; i < 4; ++i) packet[i] = static_cast<char>(n >> (8 * i));
  return packet;
}

std::string CompressedWithLength(int32_t c) {
  std::string p = qpeer::Packet(6, "payload payload payload", {0, 0, true, 1});
  for (int i = 0; i < 4; ++i) p[17 + 4 + i] = static_cast<char>(static_cast<uint32_t>(c) >> (8 * i));
  return p;
}

class HostileFramingTest : public TickwireTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFramingTest, ClosesOnceAndRecovers) {
  SetQuotePacketLimits(1 << 20, 1 << 20);
  QuoteServer server(Framing::Header17);
  ConnectAndWait(L"127.0.0.1", server.Port(), 4);
  GetParam().send(*server.LastSession());
  ASSERT_TRUE(WaitError(kQuoteConnectionLost));
  ConnectAndWait(L"127.0.0.1", server.Port(), 4);
  trans->Send(qpeer::Request14(81, 0, 1, "ok").data(), 16, 81, 0, 4);
  ASSERT_TRUE(PumpUntil([&] { return !owner->Data().empty() && owner->Data().back().packId == 81; }));
  EXPECT_EQ(owner->Errors(kQuoteConnectionLost), 1u);
  SetQuotePacketLimits(64u << 20, 64u << 20);
}

const HostileCase kHostile[] = {
    {"NegativeLength", [](qpeer::Session& s) { s.Send(WithLength(qpeer::Packet(6, "abcd"), 0xFFFFFFF0u)); }},
    {"LengthOverCap", [](qpeer::Session& s) { s.Send(WithLength(qpeer::Packet(6, "abcd"), 2u << 20)); }},
    {"CompressedLengthPastBody", [](qpeer::Session& s) { s.Send(CompressedWithLength(1000)); }},
    {"NegativeCompressedLength", [](qpeer::Session& s) { s.Send(CompressedWithLength(-5)); }},
    {"CompressedBodyTooShort",
     [](qpeer::Session& s) {
       std::string p = qpeer::Packet(6, "abc");
       p[12] = 1;
       s.Send(p);
     }},
    {"CorruptZlib",
     [](qpeer::Session& s) {
       std::string p = qpeer::Packet(6, std::string(500, 'a'), {0, 0, true, 1});
       for (size_t i = 17 + 10; i < p.size(); ++i) p[i] = static_cast<char>(p[i] ^ 0x5A);
       s.Send(p);
     }},
    {"TruncatedZlib",
     [](qpeer::Session& s) {
       std::string z = qpeer::Compress(std::string(5000, 'b'));
       z.resize(z.size() / 2);
       std::string body(8, '\0');
       for (int i = 0; i < 4; ++i) body[4 + i] = static_cast<char>(z.size() >> (8 * i));
       std::string p = qpeer::Packet(6, body + z);
       p[12] = 1;
       s.Send(p);
     }},
    {"InflationBomb", [](qpeer::Session& s) { s.Send(qpeer::Packet(6, std::string(8u << 20, '\0'), {0, 0, true, 1})); }},
    {"CloseMidPacket",
     [](qpeer::Session& s) {
       s.Send(qpeer::Packet(6, std::string(100, 'c')).substr(0, 40));
       s.Close();
     }},
    {"Reset", [](qpeer::Session& s) { s.Reset(); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileFramingTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TickwireTest, LogLinesGoToTheTransportLog) {
  QuoteServer server(Framing::Header17);
  ConnectAndWait(L"127.0.0.1", server.Port(), 4);
  trans->Send(qpeer::Request14(82, 0, 1, "log").data(), 17, 82, 0, 4);
  ASSERT_TRUE(WaitData(1));
  // A line longer than the engines' short-line buffer is written whole all the same.
  const std::string longText = "long:" + std::string(3000, 'q') + ":end";
  server.LastSession()->Send(qpeer::ErrorPacket(91, 7, longText));
  ASSERT_TRUE(WaitError(kQuoteServerError));
  auto logText = [] {
    std::ifstream in(std::string(VZ_BIN_DIR) + "/log/QuoteTransOper.log", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };
  // Error lines are in the file before the owner hears of the error.
  EXPECT_NE(logText().find("error id:7, error msg:" + longText + "\r\n"), std::string::npos);
  // Lines that are not plain ASCII are written in code page 936.
  server.LastSession()->Send(qpeer::ErrorPacket(92, 8, "\xd0\xd0\xc7\xe9"));  // 行情
  ASSERT_TRUE(WaitError(kQuoteServerError, 2));
  IQuoteTransOper::DestroyQuoteTransOper(trans);
  trans = nullptr;
  const std::string text = logText();  // the rest is written when the transport is released
  const std::string port = std::to_string(server.Port());
  EXPECT_NE(text.find("-[INNER]]("), std::string::npos);
  EXPECT_NE(text.find("):connect 127.0.0.1:" + port + " success\r\n"), std::string::npos);
  EXPECT_NE(text.find("):begin connect 127.0.0.1:" + port + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("-CQuoteMsgDatas](") , std::string::npos);
  EXPECT_NE(text.find("error id:7, error msg:" + longText + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("error id:8, error msg:\xd0\xd0\xc7\xe9\r\n"), std::string::npos);
  trans = IQuoteTransOper::CreateQuoteTransOper();
}

}  // namespace
