// Loopback HTTP(S) peer: fixed routes for the transfer tests and scripted routes for the web services,
// recording every request it receives. Listens on 127.0.0.1, ephemeral ports.
//
// Fixed routes:
//   /plain            "hello, loopback"
//   /gzip             a gzip body labelled Content-Encoding: gzip (inflates to GzipPayload())
//   /gzip-corrupt     damaged gzip bytes labelled Content-Encoding: gzip
//   /gzip-unlabelled  the gzip bytes of /gzip without Content-Encoding
//   /gzip-mention     a plain body whose headers mention gzip outside Content-Encoding
//   /empty            200 with no body
//   /slow?ms=N        answers "slow done" after N ms
//   /drip?ms=N        chunked, one byte every N ms until the client leaves or the peer stops
//   /status/404, /status/500
//   /echo             any method: JSON {"method","path","query","body","headers":{lower-case name: value}}
//   /cookie           two Set-Cookie headers: session=abc123, theme=dark
//   /bytes?n=N        N bytes of a repeating pattern (see PatternBytes)
//   /json?i=K         {"code":0,"message":"ok","data":{"i":K}}
// Any other path answers its scripted answer (Script), else 404.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace peers {

class TestCa;

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string query;  // the raw text after '?'
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string Header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
};

struct ScriptedAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
};

class HttpPeer {
 public:
  HttpPeer();
  ~HttpPeer();
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  // Starts the plain listener, and with `withTls` an HTTPS one whose certificate a fresh CA signed.
  // `port` 0 picks an ephemeral port.
  bool Start(bool withTls = false, int port = 0);
  void Stop();

  int Port() const { return m_port; }
  int TlsPort() const { return m_tlsPort; }
  std::string Url(const std::string& path) const;
  std::string TlsUrl(const std::string& path) const;
  const TestCa* Ca() const { return m_ca.get(); }

  void Script(const std::string& path, ScriptedAnswer answer);
  // Serves a published file and, at `digestPath`, the one-line text with its lower-case MD5 (the
  // configuration download service's pairs). Returns the digest.
  std::string ScriptFileWithDigest(const std::string& path, const std::string& digestPath, const std::string& body);
  static std::string Md5Hex(const std::string& bytes);
  std::vector<RecordedRequest> Recorded(const std::string& path) const;
  size_t RequestCount(const std::string& path) const;
  // Waits until `count` requests to `path` have arrived; false on the limit.
  bool WaitForRequests(const std::string& path, size_t count, std::chrono::milliseconds limit) const;

  static std::string Gzip(const std::string& data);
  static std::string GzipPayload();
  static std::string PatternBytes(size_t n);

 private:
  void Install(httplib::Server& server);
  bool WaitStoppable(std::chrono::milliseconds delay) const;

  std::unique_ptr<TestCa> m_ca;
  std::unique_ptr<httplib::Server> m_server;
  std::unique_ptr<httplib::Server> m_tlsServer;
  std::thread m_thread;
  std::thread m_tlsThread;
  int m_port = 0;
  int m_tlsPort = 0;

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  bool m_stopping = false;
  std::map<std::string, ScriptedAnswer> m_scripts;
  std::vector<RecordedRequest> m_requests;
};

}  // namespace peers
