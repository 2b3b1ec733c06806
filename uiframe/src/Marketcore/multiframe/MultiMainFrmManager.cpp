#include "Marketcore/MultiMainFrmManager.h"

#include <vector>

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "win/message.h"
#include "win/window.h"

namespace {

// The context set, made empty when the context holds nothing; null without an environment or when the
// context holds a value of another type. The environment's own reference keeps the set.
MultiDIYDialogHwndSet* ContextWindows() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return nullptr;
  // The view manager makes the same set when it broadcasts first: one lock, one set.
  env->LockContextMap();
  CComPtr<IUnknown> value =
      env->AccessContext(CONTEXT_DIY_MULTI_DLG_HWND, CONTEXT_DIY_MULTI_DLG_HWND, nullptr, 0, nullptr);
  if (!value) {
    value = new CPackager<MultiDIYDialogHwndSet>;
    env->AccessContext(CONTEXT_DIY_MULTI_DLG_HWND, CONTEXT_DIY_MULTI_DLG_HWND, __FILE__, __LINE__, value);
  }
  env->UnlockContextMap();
  auto* package = dynamic_cast<CPackager<MultiDIYDialogHwndSet>*>(value.p);
  return package ? &package->m_data : nullptr;
}

}  // namespace

MultiMainFrmManager& MultiMainFrmManager::GetInstance() {
  static MultiMainFrmManager instance;
  return instance;
}

template <class F>
void MultiMainFrmManager::ForEachFrame(F&& call) {
  // A frame may unregister another while it is called (a disabled frame closing, say): the copy keeps
  // the walk valid and the check keeps a frame that left from being called.
  std::vector<MultiMainFrmManagerCallback*> frames;
  frames.reserve(m_frames.size());
  for (const auto& [frame, window] : m_frames) frames.push_back(frame);
  for (MultiMainFrmManagerCallback* frame : frames)
    if (m_frames.count(frame)) call(frame);
}

void MultiMainFrmManager::RegisterMultiMainFrm(MultiMainFrmManagerCallback* frame) {
  if (!frame) return;
  const HWND window = frame->GetWindowHandle();
  MultiDIYDialogHwndSet* windows = ContextWindows();
  if (const auto it = m_frames.find(frame); it != m_frames.end() && windows) windows->erase(it->second);
  // No null handle: a broadcast posted to it would land in the thread's own queue.
  if (windows && window) windows->insert(window);
  m_frames[frame] = window;
}

void MultiMainFrmManager::UnRegisterMultiMainFrm(MultiMainFrmManagerCallback* frame) {
  const auto it = m_frames.find(frame);
  if (it == m_frames.end()) return;
  if (MultiDIYDialogHwndSet* windows = ContextWindows()) windows->erase(it->second);
  m_frames.erase(it);
}

HWND MultiMainFrmManager::GetMultiMainFrmHandel(const std::string& screen) {
  if (screen == "MainScreen") {
    CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
    return env ? env->m_hMainFrameWnd : nullptr;
  }
  HWND found = nullptr;
  ForEachFrame([&](MultiMainFrmManagerCallback* frame) {
    if (found || frame->GetScreenName() != screen) return;
    found = frame->GetWindowHandle();
  });
  return found;
}

void MultiMainFrmManager::EnableWindow(bool enable) {
  ForEachFrame([&](MultiMainFrmManagerCallback* frame) { frame->EnableWindow(enable); });
}

void MultiMainFrmManager::SetWindowInfoClear(bool clear) {
  ForEachFrame([&](MultiMainFrmManagerCallback* frame) { frame->SetWindowInfoClear(clear); });
}

void MultiMainFrmManager::TradeTimeRefresh(const CString& text) {
  ForEachFrame([&](MultiMainFrmManagerCallback* frame) { frame->TradeTimeRefresh(text); });
}

void MultiMainFrmManager::CloseMainFrmDlg() {
  if (MultiDIYDialogHwndSet* windows = ContextWindows()) windows->clear();
  ForEachFrame([](MultiMainFrmManagerCallback* frame) {
    const HWND window = frame->GetWindowHandle();
    frame->SetWindowInfoClear(false);
    // Posted: each frame closes later from its own queue, after the list is emptied here.
    if (::IsWindow(window)) ::PostMessage(window, WM_CLOSE, 0, 0);
  });
  m_frames.clear();
}
