// The simulated front with the shipped investors, and SPIs that record what arrives on the API threads
// for the test thread to wait on (generous deadlines: the machine may be loaded).
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CtpFront.h"
#include "ctpapi/CtpApi.h"

namespace ctptest {

inline std::string FromGbk(const std::string& gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  std::string in = gbk, out(gbk.size() * 3 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t srcLeft = in.size(), dstLeft = out.size();
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "?";
  out.resize(out.size() - dstLeft);
  return out;
}

inline ctpfront::Investors ShippedInvestors() {
  return ctpfront::ReadInvestors(qpeer::ReadTextFile(VZ_SOURCE_DIR "/config/trade/DemoCtpInvestors.ini"));
}

// Fronts on ephemeral ports: trade fronts first, then market-data fronts.
inline std::unique_ptr<ctpfront::CtpFront> StartFront(int tradeFronts = 1, int mdFronts = 1, int pushMs = 50) {
  setenv("VZ_CTP_RETRY_MS", "50", 1);
  ctpfront::FrontOptions o;
  for (int i = 0; i < tradeFronts; ++i) o.fronts.push_back({"trade" + std::to_string(i), 0, false});
  for (int i = 0; i < mdFronts; ++i) o.fronts.push_back({"md" + std::to_string(i), 0, true});
  o.investors = ShippedInvestors();
  o.seed = 7;
  o.tradeDate = 20261218;
  o.pushMs = pushMs;
  return std::make_unique<ctpfront::CtpFront>(o);
}

inline std::string Address(uint16_t port) { return "tcp://127.0.0.1:" + std::to_string(port); }

// Events as text lines, appended on the API thread.
class Recorder {
 public:
  void Add(std::string line) {
    {
      std::lock_guard g(m_);
      lines_.push_back(std::move(line));
    }
    cv_.notify_all();
  }
  // Waits until some line starts with `prefix` (counting from `from`); its index or -1 after the wait.
  int WaitFor(const std::string& prefix, size_t from = 0, std::chrono::milliseconds wait = std::chrono::seconds(30)) {
    std::unique_lock lock(m_);
    int found = -1;
    cv_.wait_for(lock, wait, [&] {
      for (size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].rfind(prefix, 0) == 0) return (found = static_cast<int>(i)) >= 0;
      return false;
    });
    return found;
  }
  std::vector<std::string> Lines() {
    std::lock_guard g(m_);
    return lines_;
  }
  size_t Size() {
    std::lock_guard g(m_);
    return lines_.size();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::string> lines_;
};

inline std::string InfoText(CThostFtdcRspInfoField* info) {
  return info ? std::to_string(info->ErrorID) + ":" + FromGbk(CtpFieldText(info->ErrorMsg)) : "none";
}

}  // namespace ctptest
