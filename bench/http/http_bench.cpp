// The HTTP base against plain libcurl easy transfers of the same loopback URLs, in the same run:
// 1,000 small JSON answers one after another, and one 10 MB body. The base should stay within 1.5x of
// libcurl for the small answers and within 10% for the large body.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "HttpPeer.h"
#include "Marketcore/Download.h"
#include "Marketcore/ReqHttpToJson.h"
#include "win/message.h"

namespace {

constexpr int kSmallAnswers = 1000;
constexpr size_t kLargeBody = 10u << 20;

peers::HttpPeer& Peer() {
  static peers::HttpPeer* peer = [] {
    auto* p = new peers::HttpPeer();
    p->Start();
    return p;
  }();
  return *peer;
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

struct Done {
  bool done = false;
  void On(int) { done = true; }
};

// One transfer through the base, completed from this thread's loop as the services see it.
template <class Request>
bool RunOnce(Request& request, Done& done, const std::wstring& url) {
  done.done = false;
  if (!request.Start(url.c_str(), 1)) return false;
  MSG msg;
  while (!done.done && GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  return request.GetErrorMessage().IsEmpty();
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

bool CurlOnce(CURL* easy, const std::string& url, std::string& body) {
  body.clear();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  return curl_easy_perform(easy) == CURLE_OK;
}

void BM_Base_SmallJson(benchmark::State& state) {
  ReqHttpToJson request;
  Done done;
  request.OnWorkEnd += vex::delegate<void(int)>(&done, &Done::On);
  std::vector<std::wstring> urls;
  for (int i = 0; i < kSmallAnswers; ++i) urls.push_back(Wide(Peer().Url("/json?i=" + std::to_string(i))));
  for (auto _ : state) {
    for (const std::wstring& url : urls) {
      if (!RunOnce(request, done, url)) state.SkipWithError("transfer failed");
      delete request.ExtractResult();
    }
  }
  state.SetItemsProcessed(state.iterations() * kSmallAnswers);
}
BENCHMARK(BM_Base_SmallJson)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Curl_SmallJson(benchmark::State& state) {
  CURL* easy = curl_easy_init();
  std::vector<std::string> urls;
  for (int i = 0; i < kSmallAnswers; ++i) urls.push_back(Peer().Url("/json?i=" + std::to_string(i)));
  std::string body;
  for (auto _ : state) {
    for (const std::string& url : urls) {
      if (!CurlOnce(easy, url, body)) state.SkipWithError("transfer failed");
    }
  }
  curl_easy_cleanup(easy);
  state.SetItemsProcessed(state.iterations() * kSmallAnswers);
}
BENCHMARK(BM_Curl_SmallJson)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Base_Large(benchmark::State& state) {
  DownloadToString request;
  Done done;
  request.OnWorkEnd += vex::delegate<void(int)>(&done, &Done::On);
  const std::wstring url = Wide(Peer().Url("/bytes?n=" + std::to_string(kLargeBody)));
  for (auto _ : state) {
    if (!RunOnce(request, done, url) || request.m_strReceive.size() != kLargeBody) {
      state.SkipWithError("transfer failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeBody));
}
BENCHMARK(BM_Base_Large)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Curl_Large(benchmark::State& state) {
  CURL* easy = curl_easy_init();
  const std::string url = Peer().Url("/bytes?n=" + std::to_string(kLargeBody));
  std::string body;
  for (auto _ : state) {
    if (!CurlOnce(easy, url, body) || body.size() != kLargeBody) state.SkipWithError("transfer failed");
  }
  curl_easy_cleanup(easy);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeBody));
}
BENCHMARK(BM_Curl_Large)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
