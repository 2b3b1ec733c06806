#include "HttpPeer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <sys/socket.h>

#include "TestCa.h"

namespace peers {

namespace {

std::vector<int>& ListenSockets() {
  static thread_local std::vector<int> sockets;
  return sockets;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string JsonEscape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string RawQuery(const httplib::Request& req) {
  const size_t q = req.target.find('?');
  return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

}  // namespace

HttpPeer::HttpPeer() = default;

HttpPeer::~HttpPeer() { Stop(); }

std::string HttpPeer::Gzip(const std::string& data) {
  z_stream zs{};
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, data.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string HttpPeer::GzipPayload() {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "gzip line " + std::to_string(i) + "\n";
  return text;
}

std::string HttpPeer::PatternBytes(size_t n) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>('a' + i % 26);
  return out;
}

bool HttpPeer::WaitStoppable(std::chrono::milliseconds delay) const {
  std::unique_lock<std::mutex> lock(m_mutex);
  return !m_changed.wait_for(lock, delay, [&] { return m_stopping; });
}

void HttpPeer::Install(httplib::Server& s) {
  // Many keep-alive connections at once (the benchmarks) must not wait for a free thread.
  s.new_task_queue = [] { return new httplib::ThreadPool(64); };
  s.set_tcp_nodelay(true);
  s.set_keep_alive_max_count(100000);
  s.set_keep_alive_timeout(1);  // idle clients hold a thread; a short wait keeps Stop quick
  // The library listens with a backlog of 5: a burst of connections would lose SYNs and wait a
  // second for the retry. Listening again on the bound socket raises the backlog.
  s.set_socket_options([](int sock) {
    httplib::default_socket_options(sock);
    ListenSockets().push_back(sock);
  });
  // After routing the body has been read; the answer is not sent yet.
  s.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.query = RawQuery(req);
    r.body = req.body;
    for (const auto& [name, value] : req.headers) r.headers[Lower(name)] = value;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_requests.push_back(std::move(r));
    }
    m_changed.notify_all();
  });
  s.Get("/plain", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello, loopback", "text/plain");
  });
  s.Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(Gzip(GzipPayload()), "text/plain");
  });
  s.Get("/gzip-corrupt", [](const httplib::Request&, httplib::Response& res) {
    std::string bytes = Gzip(GzipPayload());
    for (size_t i = 12; i < bytes.size() && i < 60; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    res.set_header("Content-Encoding", "gzip");
    res.set_content(bytes, "text/plain");
  });
  s.Get("/gzip-unlabelled", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(Gzip(GzipPayload()), "application/octet-stream");
  });
  s.Get("/gzip-mention", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Note", "gzip");
    res.set_content("plain text, not gzip", "text/plain");
  });
  s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
  s.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
    const int ms = req.has_param("ms") ? std::atoi(req.get_param_value("ms").c_str()) : 1000;
    WaitStoppable(std::chrono::milliseconds(ms));
    res.set_content("slow done", "text/plain");
  });
  s.Get("/drip", [this](const httplib::Request& req, httplib::Response& res) {
    const int ms = req.has_param("ms") ? std::atoi(req.get_param_value("ms").c_str()) : 50;
    res.set_chunked_content_provider("text/plain", [this, ms](size_t, httplib::DataSink& sink) {
      if (!sink.is_writable() || !WaitStoppable(std::chrono::milliseconds(ms))) {
        sink.done();
        return false;
      }
      return sink.write(".", 1);
    });
  });
  s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::atoi(req.matches[1].str().c_str());
    res.set_content("status " + req.matches[1].str(), "text/plain");
  });
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    std::string json = "{\"method\":\"" + JsonEscape(req.method) + "\",\"path\":\"" + JsonEscape(req.path) +
                       "\",\"query\":\"" + JsonEscape(RawQuery(req)) + "\",\"body\":\"" + JsonEscape(req.body) +
                       "\",\"headers\":{";
    bool first = true;
    for (const auto& [name, value] : req.headers) {
      if (!first) json += ",";
      first = false;
      json += "\"" + JsonEscape(Lower(name)) + "\":\"" + JsonEscape(value) + "\"";
    }
    json += "}}";
    res.set_content(json, "application/json");
  };
  s.Get("/echo", echo);
  s.Post("/echo", echo);
  s.Put("/echo", echo);
  s.Get("/cookie", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "session=abc123; Path=/; HttpOnly");
    res.set_header("Set-Cookie", "theme=dark");
    res.set_content("cookies set", "text/plain");
  });
  s.Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
    const size_t n = req.has_param("n") ? std::strtoull(req.get_param_value("n").c_str(), nullptr, 10) : 0;
    res.set_content(PatternBytes(n), "application/octet-stream");
  });
  s.Get("/json", [](const httplib::Request& req, httplib::Response& res) {
    const std::string i = req.has_param("i") ? std::to_string(std::atoi(req.get_param_value("i").c_str())) : "0";
    res.set_content("{\"code\":0,\"message\":\"ok\",\"data\":{\"i\":" + i + "}}", "application/json");
  });
  auto scripted = [this](const httplib::Request& req, httplib::Response& res) {
    ScriptedAnswer answer;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto it = m_scripts.find(req.path);
      if (it == m_scripts.end()) {
        res.status = 404;
        res.set_content("no route", "text/plain");
        return;
      }
      answer = it->second;
    }
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    res.set_content(answer.body, answer.contentType);
  };
  s.Get(R"(/.*)", scripted);
  s.Post(R"(/.*)", scripted);
}

namespace {

// stop() before the listening loop has begun would be lost, so Start returns only once it runs.
void AwaitRunning(const httplib::Server& server) {
  for (int sock : ListenSockets()) ::listen(sock, 1024);
  ListenSockets().clear();
  while (!server.is_running()) std::this_thread::yield();
}

}  // namespace

bool HttpPeer::Start(bool withTls, int port) {
  m_server = std::make_unique<httplib::Server>();
  Install(*m_server);
  m_port = port == 0 ? m_server->bind_to_any_port("127.0.0.1") : (m_server->bind_to_port("127.0.0.1", port) ? port : -1);
  if (m_port <= 0) return false;
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  AwaitRunning(*m_server);
  if (withTls) {
    m_ca = std::make_unique<TestCa>();
    if (!m_ca->ok()) return false;
    m_tlsServer = std::make_unique<httplib::SSLServer>(m_ca->ServerCert(), m_ca->ServerKey());
    Install(*m_tlsServer);
    m_tlsPort = m_tlsServer->bind_to_any_port("127.0.0.1");
    if (m_tlsPort <= 0) return false;
    m_tlsThread = std::thread([this] { m_tlsServer->listen_after_bind(); });
    AwaitRunning(*m_tlsServer);
  }
  return true;
}

void HttpPeer::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  if (m_server) m_server->stop();
  if (m_tlsServer) m_tlsServer->stop();
  if (m_thread.joinable()) m_thread.join();
  if (m_tlsThread.joinable()) m_tlsThread.join();
  m_server.reset();
  m_tlsServer.reset();
}

std::string HttpPeer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string HttpPeer::TlsUrl(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(m_tlsPort) + path;
}

void HttpPeer::Script(const std::string& path, ScriptedAnswer answer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_scripts[path] = std::move(answer);
}

std::string HttpPeer::Md5Hex(const std::string& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < len; ++i) {
    hex.push_back(kHex[md[i] >> 4]);
    hex.push_back(kHex[md[i] & 15]);
  }
  return hex;
}

std::string HttpPeer::ScriptFileWithDigest(const std::string& path, const std::string& digestPath,
                                           const std::string& body) {
  const std::string digest = Md5Hex(body);
  Script(path, ScriptedAnswer{200, body, "text/plain", {}});
  Script(digestPath, ScriptedAnswer{200, digest + "\r\n", "text/plain", {}});
  return digest;
}

std::vector<RecordedRequest> HttpPeer::Recorded(const std::string& path) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<RecordedRequest> out;
  for (const RecordedRequest& r : m_requests) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

size_t HttpPeer::RequestCount(const std::string& path) const { return Recorded(path).size(); }

bool HttpPeer::WaitForRequests(const std::string& path, size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_changed.wait_for(lock, limit, [&] {
    return std::count_if(m_requests.begin(), m_requests.end(), [&](const RecordedRequest& r) {
             return r.path == path;
           }) >= static_cast<long>(count);
  });
}

}  // namespace peers
