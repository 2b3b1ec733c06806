// Connecting through proxies: the scripted SOCKS4a and malformed proxies of the test peer, and real
// SOCKS5 (microsocks) and HTTP CONNECT (tinyproxy) servers when they are installed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "TickwireFixture.h"

extern char** environ;

using qpeer::Framing;
using qpeer::QuoteServer;
using qpeer::ScriptedProxy;

namespace {

TRANS_PROXY_INFO Proxy(int type, uint16_t port, const wchar_t* user = L"", const wchar_t* password = L"") {
  TRANS_PROXY_INFO p;
  p.nProxyType = type;
  wcscpy(p.szHost, L"127.0.0.1");
  p.nPort = port;
  wcscpy(p.szUser, user);
  wcscpy(p.szPassword, password);
  return p;
}

class ProxyTest : public TickwireTest {
 protected:
  void ExpectRequestAnswered(int channel) {
    const size_t before = owner->Count(WM_QUOTE_TRANS_DATA);
    trans->Send(qpeer::Request14(55, 1, 2, "via proxy").data(), 14 + 9, 55, 0, channel);
    ASSERT_TRUE(WaitData(before + 1));
    EXPECT_EQ(owner->Data().back().body, "via proxy");
  }
};

TEST_F(ProxyTest, Socks4aSendsTheNameAndKeepsBytesAfterTheReply) {
  QuoteServer server(Framing::Header17);
  std::string request;
  ScriptedProxy proxy([&](int fd) {
    // The first packet of the server right behind the grant, in the same write.
    return qpeer::GrantSocks4a(fd, &request, qpeer::Packet(60, "early"));
  });
  const TRANS_PROXY_INFO p = Proxy(2, proxy.Port());
  ConnectAndWait(L"localhost", server.Port(), 4, &p);
  ASSERT_TRUE(WaitData(1));
  EXPECT_EQ(owner->Data()[0].body, "early");
  std::string expected = {0x04, 0x01, static_cast<char>(server.Port() >> 8), static_cast<char>(server.Port() & 0xFF),
                          0, 0, 0, 1, 0};
  expected += std::string("localhost") + '\0';
  EXPECT_EQ(request, expected);
  ExpectRequestAnswered(4);
}

TEST_F(ProxyTest, SplitHttpReplyIsReadToTheEnd) {
  QuoteServer server(Framing::Header17);
  std::string request;
  ScriptedProxy proxy([&](int fd) -> uint16_t {
    if (!ScriptedProxy::ReadUntil(fd, request, '\n', 4096)) return 0;
    while (request.size() < 4 || request.compare(request.size() - 4, 4, "\r\n\r\n") != 0)
      if (!ScriptedProxy::ReadUntil(fd, request, '\n', 4096)) return 0;
    ScriptedProxy::WriteAll(fd, "HTTP/1.1 200 Connection established\r\n");
    ScriptedProxy::WriteAll(fd, "\r\n");
    return server.Port();
  });
  const TRANS_PROXY_INFO p = Proxy(1, proxy.Port(), L"user", L"pass");
  ConnectAndWait(L"127.0.0.1", server.Port(), 4, &p);
  ASSERT_EQ(owner->Errors(kQuoteConnectFailed), 0u);
  const std::string target = "127.0.0.1:" + std::to_string(server.Port());
  EXPECT_EQ(request, "CONNECT " + target + " HTTP/1.1\r\nHost: " + target +
                         "\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n");
  ExpectRequestAnswered(4);
}

// Proxies that refuse or answer nonsense: the connect fails with kind 0, once.
struct RefusalCase {
  const char* name;
  int type;
  std::function<void(int)> answer;
};

class ProxyRefusalTest : public TickwireTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ProxyRefusalTest, ConnectFails) {
  QuoteServer server(Framing::Header17);
  ScriptedProxy proxy([&](int fd) -> uint16_t {
    GetParam().answer(fd);
    return 0;
  });
  const TRANS_PROXY_INFO p = Proxy(GetParam().type, proxy.Port());
  trans->Connect(L"127.0.0.1", server.Port(), &p, 4);
  ASSERT_TRUE(WaitError(kQuoteConnectFailed));
  PumpPending();
  EXPECT_EQ(owner->answers.size(), 1u);
}

void ReadSome(int fd) {
  char buf[512];
  recv(fd, buf, sizeof buf, 0);
}

const RefusalCase kRefusals[] = {
    {"Socks4Rejected", 2,
     [](int fd) {
       ReadSome(fd);
       ScriptedProxy::WriteAll(fd, std::string("\x00\x5B\0\0\0\0\0\0", 8));
     }},
    {"Socks4ShortThenClose", 2,
     [](int fd) {
       ReadSome(fd);
       ScriptedProxy::WriteAll(fd, std::string("\x00\x5A", 2));
       shutdown(fd, SHUT_RDWR);
     }},
    {"Socks5NoAcceptableMethod", 3,
     [](int fd) {
       std::string req;
       ScriptedProxy::ReadExact(fd, req, 3);
       ScriptedProxy::WriteAll(fd, "\x05\xFF");
       std::string connect;
       ScriptedProxy::ReadExact(fd, connect, 10);  // the connect request still comes
       ScriptedProxy::WriteAll(fd, std::string("\x05\x01\x00\x01\0\0\0\0\0\0", 10));
     }},
    {"HttpForbidden", 1,
     [](int fd) {
       ReadSome(fd);
       ScriptedProxy::WriteAll(fd, "HTTP/1.1 403 Forbidden\r\n\r\n");
     }},
    {"HttpNotHttp", 1,
     [](int fd) {
       ReadSome(fd);
       ScriptedProxy::WriteAll(fd, "SSH-2.0 hello\r\n\r\n");
     }},
    {"HttpEndless", 1,
     [](int fd) {
       ReadSome(fd);
       ScriptedProxy::WriteAll(fd, "HTTP/1.1 200 OK\r\n" + std::string(9000, 'h'));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProxyRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A real proxy program started on a free loopback port; skipped when it is not installed.
class ProxyProcess {
 public:
  ProxyProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
  }
  ~ProxyProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Running() const { return pid_ > 0; }

 private:
  pid_t pid_ = 0;
};

uint16_t FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// Waits (real time, bounded) until something listens on the port.
bool WaitListening(uint16_t port) {
  for (int i = 0; i < 6000; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (ok) return true;
    usleep(10000);  // a program starting up: there is nothing to wait on
  }
  return false;
}

TEST_F(ProxyTest, Socks5WithPasswordThroughMicrosocks) {
  if (access("/usr/bin/microsocks", X_OK) != 0) GTEST_SKIP() << "microsocks is not installed";
  const uint16_t port = FreePort();
  ProxyProcess ms({"/usr/bin/microsocks", "-i", "127.0.0.1", "-p", std::to_string(port), "-u", "quote", "-P",
                   "secret"});
  ASSERT_TRUE(ms.Running());
  ASSERT_TRUE(WaitListening(port));
  QuoteServer server(Framing::Header17);
  TRANS_PROXY_INFO p = Proxy(3, port, L"quote", L"wrong");
  trans->Connect(L"127.0.0.1", server.Port(), &p, 5);
  ASSERT_TRUE(WaitError(kQuoteConnectFailed));
  p = Proxy(3, port, L"quote", L"secret");
  ConnectAndWait(L"127.0.0.1", server.Port(), 5, &p);
  EXPECT_EQ(owner->Count(WM_QUOTE_TRANS_CONNECTED), 1u);
  ExpectRequestAnswered(5);
}

TEST_F(ProxyTest, HttpConnectThroughTinyproxy) {
  if (access("/usr/bin/tinyproxy", X_OK) != 0) GTEST_SKIP() << "tinyproxy is not installed";
  const uint16_t port = FreePort();
  char dir[] = "/tmp/tickwire-tinyproxy-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string conf = std::string(dir) + "/tinyproxy.conf";
  std::ofstream(conf) << "Port " << port << "\nListen 127.0.0.1\nTimeout 60\nAllow 127.0.0.1\n"
                      << "LogLevel Critical\nMaxClients 10\n";
  {
    ProxyProcess tp({"/usr/bin/tinyproxy", "-d", "-c", conf});
    ASSERT_TRUE(tp.Running());
    ASSERT_TRUE(WaitListening(port));
    QuoteServer server(Framing::Header17);
    const TRANS_PROXY_INFO p = Proxy(1, port);
    ConnectAndWait(L"127.0.0.1", server.Port(), 4, &p);
    ASSERT_EQ(owner->Count(WM_QUOTE_TRANS_CONNECTED), 1u);
    ExpectRequestAnswered(4);
    IQuoteTransOper::DestroyQuoteTransOper(trans);
    trans = IQuoteTransOper::CreateQuoteTransOper();
  }
  std::remove(conf.c_str());
  rmdir(dir);
}

}  // namespace
