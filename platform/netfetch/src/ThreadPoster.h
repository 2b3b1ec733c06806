// One hidden message-only window per thread that starts transfers or posts calls: the worker thread
// posts completions to it, and the thread's own loop runs them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "win/message.h"
#include "win/window.h"

namespace netfetch::detail {

class ThreadPoster final : public CMessageTarget {
 public:
  // The calling thread's poster, made on first use; null when no window can be made.
  static ThreadPoster* ForCurrentThread();

  HWND Window() const { return m_hWnd; }
  // From any thread: asks the window's thread to deliver the completion of transfer `serial`.
  static bool PostCompletion(HWND window, uint64_t serial);
  // On the owning thread only.
  bool PostCall(std::function<void()> call);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  ~ThreadPoster() override;

 private:
  ThreadPoster() = default;
  uint64_t m_nextCall = 1;
  std::map<uint64_t, std::function<void()>> m_calls;
};

// Defined by the transfer registry: runs the completion procedure of a live, unfinished transfer.
void DeliverCompletion(uint64_t serial);

}  // namespace netfetch::detail
