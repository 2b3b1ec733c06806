#include "ThreadPoster.h"

#include <memory>

#include "netfetch/Netfetch.h"

namespace netfetch::detail {

namespace {

constexpr UINT kMsgCompletion = WM_USER + 0x101;
constexpr UINT kMsgCall = WM_USER + 0x102;

struct PosterSlot {
  std::unique_ptr<ThreadPoster> poster;
  bool failed = false;
  ~PosterSlot() {
    if (poster && poster->Window() != nullptr) DestroyWindow(poster->Window());
  }
};

thread_local PosterSlot t_slot;

}  // namespace

ThreadPoster* ThreadPoster::ForCurrentThread() {
  if (t_slot.poster) return t_slot.poster.get();
  if (t_slot.failed) return nullptr;
  std::unique_ptr<ThreadPoster> poster(new ThreadPoster());
  if (pf::CreateTargetWindow(poster.get()) == nullptr) {
    t_slot.failed = true;
    return nullptr;
  }
  t_slot.poster = std::move(poster);
  return t_slot.poster.get();
}

ThreadPoster::~ThreadPoster() = default;

bool ThreadPoster::PostCompletion(HWND window, uint64_t serial) {
  return PostMessage(window, kMsgCompletion, static_cast<WPARAM>(serial), 0) != FALSE;
}

bool ThreadPoster::PostCall(std::function<void()> call) {
  const uint64_t id = m_nextCall++;
  m_calls.emplace(id, std::move(call));
  if (PostMessage(m_hWnd, kMsgCall, static_cast<WPARAM>(id), 0) == FALSE) {
    m_calls.erase(id);
    return false;
  }
  return true;
}

LRESULT ThreadPoster::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgCompletion) {
    DeliverCompletion(static_cast<uint64_t>(wParam));
    return 0;
  }
  if (message == kMsgCall) {
    auto it = m_calls.find(static_cast<uint64_t>(wParam));
    if (it == m_calls.end()) return 0;
    std::function<void()> call = std::move(it->second);
    m_calls.erase(it);
    call();
    return 0;
  }
  return DefWindowProc(m_hWnd, message, wParam, lParam);
}

}  // namespace netfetch::detail

namespace netfetch {

bool PostToCurrentThread(std::function<void()> call) {
  detail::ThreadPoster* poster = detail::ThreadPoster::ForCurrentThread();
  return poster != nullptr && poster->PostCall(std::move(call));
}

}  // namespace netfetch
