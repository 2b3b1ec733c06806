// The packs of the trade connection, built by the transport and checked against the server side's
// own encoder (and the other way round), byte for byte.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "DealwireImpl.h"
#include "TradePack.h"
#include "TradeWire.h"

namespace {

using namespace dealwire;

const SessionKey kKey = {'A', '7', 0x91, 'q', 0x00, 0xFE, 'z', 0x10};
const tpeer::DesKey kPeerKey = {'A', '7', 0x91, 'q', 0x00, 0xFE, 'z', 0x10};

PackView View(const std::string& bytes) {
  return ReadPack(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

TEST(PacksTest, PlainPacksMatchTheirByteTables) {
  // Heartbeat: marker, type 15, pack id, zeros, trailer; 54 bytes.
  std::string heartbeat(54, '\0');
  heartbeat[0] = 0x64;
  heartbeat[1] = 0x0F;
  heartbeat[3] = 0x78;
  heartbeat[4] = 0x56;
  heartbeat[5] = 0x34;
  heartbeat[6] = 0x12;
  heartbeat[52] = 0x0D;
  heartbeat[53] = 0x0A;
  EXPECT_EQ(Hex(BuildPlainPack(kPackHeartbeat, 0x12345678)), Hex(heartbeat));

  // Public-key request: content 28 bytes (L = 0), size word and content size 28; 82 bytes.
  const std::string pk = BuildPlainPack(kPackPublicKey, 7);
  ASSERT_EQ(pk.size(), 82u);
  std::string expect(82, '\0');
  expect[0] = 0x64;
  expect[1] = 96;
  expect[3] = 7;
  expect[36] = 28;
  expect[40] = 28;
  expect[80] = 0x0D;
  expect[81] = 0x0A;
  EXPECT_EQ(Hex(pk), Hex(expect));

  // Handshake requests of a 1024- and a 2048-bit key's ciphertext length, and the peer's encoder.
  for (size_t len : {size_t{128}, size_t{256}}) {
    std::string cipher(len, '\0');
    for (size_t i = 0; i < len; ++i) cipher[i] = static_cast<char>(i * 7 + 3);
    const std::string hs = BuildPlainPack(kPackHandshake, -5, cipher);
    EXPECT_EQ(hs.size(), len + 28 + 54);
    EXPECT_EQ(Hex(hs), Hex(tpeer::Pack(97, -5, static_cast<int32_t>(len + 28), tpeer::KeyBlock(cipher))));
  }
}

TEST(PacksTest, BusinessRequestsMatchTheServerSidesEncoderAndOpenThere) {
  const std::string json = R"({"MessageID":"10001","Password":"x","UserID":"800001"})";
  const std::string big(5000, 'j');
  for (const std::string& body : {std::string("{"), json, big}) {
    SCOPED_TRACE(body.size());
    std::string pack;
    ASSERT_TRUE(BuildBusinessPack(0, body, kKey, &pack));
    EXPECT_EQ(Hex(pack), Hex(tpeer::ClientBusiness(0, body, kPeerKey)));
    tpeer::ClientPack cp;
    ASSERT_EQ(tpeer::TakeClientPack(pack, &cp), static_cast<long>(pack.size()));
    EXPECT_EQ(cp.marker, 100);
    EXPECT_EQ(cp.flag, 1);
    EXPECT_EQ(cp.sizeWord, static_cast<int32_t>(body.size() + 37));
    std::string opened;
    ASSERT_TRUE(tpeer::OpenClientBusiness(cp, kPeerKey, &opened));
    EXPECT_EQ(opened, body);
  }
}

TEST(PacksTest, CompressedBlockOfWholeBlocksGetsAFullPaddingBlock) {
  // Find a body whose compressed inner block is a multiple of 8 long.
  for (size_t n = 1; n < 400; ++n) {
    const std::string body(n, 'a');
    std::string inner(37, '\0');
    tpeer::PutLe32(inner, 33, static_cast<int32_t>(n + 37));
    inner += body;
    const std::string packed = tpeer::Deflate(inner);
    if (packed.size() % 8 != 0) continue;
    std::string pack;
    ASSERT_TRUE(BuildBusinessPack(1, body, kKey, &pack));
    const PackView v = View(pack);
    ASSERT_EQ(v.contentSize, packed.size() + 8);
    const std::string plain = tpeer::Des(false, kPeerKey, std::string(reinterpret_cast<const char*>(v.content), v.contentSize));
    EXPECT_EQ(plain.substr(packed.size()), std::string(8, '\x08'));
    return;
  }
  FAIL() << "no body gave a compressed block of whole DES blocks";
}

TEST(PacksTest, ServerPacksOpenAndBrokenOnesFail) {
  const std::string body = R"({"messageID":10001,"resultCode":0,"data":[]})";
  for (uint8_t type : {uint8_t{1}, uint8_t{2}}) {
    std::string opened;
    const std::string pack = tpeer::ServerBusiness(type, 42, body, kPeerKey);
    ASSERT_TRUE(OpenBusinessPack(View(pack), kKey, &opened));
    EXPECT_EQ(opened, body);
  }

  // A server pack of the given inner length word and size word.
  auto tampered = [&](int32_t lengthWord, int32_t sizeWord, const tpeer::DesKey& key = kPeerKey) {
    std::string inner(37, '\0');
    tpeer::PutLe32(inner, 33, lengthWord);
    inner += body;
    return tpeer::Pack(1, 42, sizeWord, tpeer::Des(true, key, tpeer::Deflate(inner)), 1);
  };
  const auto b = static_cast<int32_t>(body.size());
  ASSERT_TRUE([&] {
    std::string out;
    return OpenBusinessPack(View(tampered(b, b + 37)), kKey, &out) && out == body;
  }());
  const tpeer::DesKey otherKey = {1, 2, 3, 4, 5, 6, 7, 8};
  std::string notWhole = tampered(b, b + 37);
  notWhole.erase(50, 3);  // content no longer whole blocks
  tpeer::PutLe32(notWhole, 40, tpeer::GetLe32(notWhole.data() + 40) - 3);
  const struct {
    const char* name;
    std::string pack;
  } broken[] = {
      {"length word is inflated size - 36", tampered(b + 1, b + 37)},
      {"length word is the client's B + 37", tampered(b + 37, b + 37)},
      {"size word smaller than the inflated block", tampered(b, b + 36)},
      {"size word larger than the inflated block", tampered(b, b + 100)},
      {"size word negative", tampered(b, -1)},
      {"size word beyond the cap", tampered(b, 0x7FFFFFFF)},
      {"another key", tampered(b, b + 37, otherKey)},
      {"content not whole blocks", notWhole},
      {"no content", tpeer::Pack(1, 42, b + 37, {}, 1)},
      {"content not zlib", tpeer::Pack(1, 42, b + 37, tpeer::Des(true, kPeerKey, std::string(40, 'x')), 1)},
  };
  for (const auto& c : broken) {
    std::string out = "stale";
    EXPECT_FALSE(OpenBusinessPack(View(c.pack), kKey, &out)) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
  }
}

TEST(PacksTest, FrameCheckWaitsForWholePacksAndRefusesImpossibleSizes) {
  const std::string a = tpeer::Heartbeat(1);
  const std::string b = tpeer::PublicKeyAnswer(2, "QUJD");
  const std::string both = a + b;
  auto check = [](const std::string& s, size_t n, size_t* len) {
    return CheckFrame(reinterpret_cast<const uint8_t*>(s.data()), n, len);
  };
  size_t len = 0;
  EXPECT_EQ(check(both, 49, &len), Frame::Incomplete);
  EXPECT_EQ(check(b, b.size() - 1, &len), Frame::Incomplete);
  ASSERT_EQ(check(both, both.size(), &len), Frame::Complete);
  EXPECT_EQ(len, a.size());  // two coalesced packs are taken one after the other
  ASSERT_EQ(check(both.substr(len), both.size() - len, &len), Frame::Complete);
  EXPECT_EQ(len, b.size());

  std::string huge = tpeer::Heartbeat(1);
  tpeer::PutLe32(huge, 40, static_cast<int32_t>(GetPackLimits().maxContent + 1));
  EXPECT_EQ(check(huge, 50, &len), Frame::Bad);  // known bad from the header alone
  tpeer::PutLe32(huge, 40, -1);
  EXPECT_EQ(check(huge, 50, &len), Frame::Bad);
}

TEST(PacksTest, ReaderCutsTheSamePacksOutOfAnyReads) {
  const std::string stream = tpeer::PublicKeyAnswer(3, "QUJD") + tpeer::Heartbeat(0) +
                             tpeer::ServerBusiness(2, 9, std::string(3000, 'p'), kPeerKey) + tpeer::HandshakeAnswer(3, 0);
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{50}, size_t{53}, size_t{54}, stream.size()}) {
    SCOPED_TRACE(chunk);
    PackReader reader;
    std::vector<std::pair<int, std::string>> got;
    for (size_t at = 0; at < stream.size(); at += chunk) {
      std::string piece = stream.substr(at, chunk);
      reader.Append(piece);
      PackView v;
      while (reader.Next(&v) == Frame::Complete)
        got.emplace_back(v.type, std::string(reinterpret_cast<const char*>(v.content), v.contentSize));
    }
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].first, 96);
    EXPECT_EQ(got[1].first, 15);
    EXPECT_EQ(got[2].first, 2);
    EXPECT_EQ(got[3].first, 97);
    EXPECT_EQ(reader.Buffered(), 0u);
    const std::string third = tpeer::ServerBusiness(2, 9, std::string(3000, 'p'), kPeerKey);
    EXPECT_EQ(got[2].second, third.substr(50, third.size() - 54));
  }
}

TEST(PacksTest, KeyBlocksShorterThanTheyClaimAreRefused) {
  std::string text;
  int32_t status = 7;
  ASSERT_TRUE(ReadKeyText(View(tpeer::PublicKeyAnswer(1, "QUJD")), &text));
  EXPECT_EQ(text, "QUJD");
  ASSERT_TRUE(ReadHandshakeStatus(View(tpeer::HandshakeAnswer(1, 0)), &status));
  EXPECT_EQ(status, 0);

  std::string claimsMore = tpeer::KeyBlock("QUJD");
  tpeer::PutLe32(claimsMore, 0, 5);
  std::string negative = tpeer::KeyBlock("QUJD");
  tpeer::PutLe32(negative, 0, -4);
  for (const std::string& content : {std::string(27, '\0'), claimsMore, negative}) {
    const std::string pack = tpeer::Pack(96, 1, static_cast<int32_t>(content.size()), content);
    EXPECT_FALSE(ReadKeyText(View(pack), &text));
  }
  EXPECT_FALSE(ReadHandshakeStatus(View(tpeer::Pack(97, 1, 31, std::string(31, '\0'))), &status));
}

TEST(PacksTest, SessionKeyTextsAndTheFiller) {
  const struct {
    std::string text, key;
  } cases[] = {
      {"abcde", "abcdek3m"},
      {"", "k3m5w2r6"},
      {"0123456789AB", "01234567"},
      {std::string("ab\0cdefgh", 9), "abk3m5w2"},
  };
  for (const auto& c : cases) {
    const SessionKey k = SessionKeyFromText(c.text);
    EXPECT_EQ(std::string(k.begin(), k.end()), c.key) << c.text;
  }
}

TEST(PacksTest, SessionKeyIsRandomAndDecipheredByTheServer) {
  std::string why;
  ASSERT_TRUE(DesAvailable(&why)) << why;
  for (int bits : {1024, 2048}) {
    SCOPED_TRACE(bits);
    tpeer::RsaKeyPair server(bits);
    SessionKey first{}, second{};
    std::string c1, c2, plain;
    ASSERT_EQ(MakeSessionKey(server.PublicBase64(), &first, &c1), KeyResult::Ok);
    ASSERT_EQ(MakeSessionKey(server.PublicBase64(), &second, &c2), KeyResult::Ok);
    EXPECT_EQ(c1.size(), static_cast<size_t>(bits / 8));
    ASSERT_TRUE(server.Decrypt(c1, &plain));
    EXPECT_EQ(plain, std::string(first.begin(), first.end()));
    EXPECT_NE(first, second);
    for (uint8_t byte : first) EXPECT_NE(byte, 0);
  }
  SessionKey key{};
  std::string cipher = "stale";
  EXPECT_EQ(MakeSessionKey("", &key, &cipher), KeyResult::NoPublicKey);
  EXPECT_EQ(MakeSessionKey("bm90IGEga2V5", &key, &cipher), KeyResult::EncryptFailed);
  EXPECT_TRUE(cipher.empty());
}

TEST(PacksTest, ProxyCredentialsGoOnlyToTheKindsThatAuthenticate) {
  auto info = [](int type, const wchar_t* user) {
    TRANS_PROXY_INFO p{};
    p.nProxyType = type;
    std::wcscpy(p.szHost, L"proxy.local");
    p.nPort = 0x10000 + 1080;  // only the low 16 bits count
    std::wcscpy(p.szUser, user);
    std::wcscpy(p.szPassword, L"pw");
    return p;
  };
  const struct {
    int type;
    const wchar_t* user;
    int32_t kind;
    bool credentials;
  } cases[] = {
      {1, L"u", kProxyHttp, true},    {1, L"", kProxyHttp, false},   {2, L"u", kProxySocks4a, false},
      {3, L"u", kProxySocks5, true},  {3, L"", kProxySocks5, false}, {0, L"u", kProxyNone, false},
      {4, L"u", kProxyNone, false},   {-1, L"u", kProxyNone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ProxySettings out;
    ASSERT_TRUE(MapProxy(info(c.type, c.user), &out));
    EXPECT_EQ(out.type, c.kind);
    EXPECT_EQ(out.useCredentials != 0, c.credentials);
    EXPECT_EQ(std::string(out.password), c.credentials ? "pw" : "");
    EXPECT_EQ(std::string(out.user), c.credentials ? "u" : "");
    if (c.kind != kProxyNone) {
      EXPECT_EQ(std::string(out.host), "proxy.local");
      EXPECT_EQ(out.port, 1080);
    }
  }
  // A host that does not fit the connect step is refused, never cut.
  TRANS_PROXY_INFO wide = info(3, L"u");
  std::wmemset(wide.szHost, L'\x4E2D', 200);  // 400 bytes in code page 936
  wide.szHost[200] = 0;
  ProxySettings out;
  EXPECT_FALSE(MapProxy(wide, &out));
}

}  // namespace
