// The process environment made the way the host makes it (Contextor through the module manager), once per
// test program, for libraries that read the environment's members.
#pragma once

#include "GlobalEnv.h"
#include "loadwell/ModuleLoaderManager.h"
#include "win/window.h"

namespace frametest {

inline CGlobalEnv* ProcessEnvironment() {
  static CGlobalEnv* env = [] {
    static CComPtr<IUnknown> loader(new CModuleLoaderManager);
    auto* manager = dynamic_cast<CModuleLoaderManager*>(loader.p);
    manager->AddMoudle(L"Contextor.dll");
    IUnknown* made = nullptr;
    manager->GetClassObject(L"{CF5BBBBB-0E5D-4794-9274-3C36986F9A79}", reinterpret_cast<void**>(&made));
    return dynamic_cast<CGlobalEnv*>(made);  // the process environment keeps its own reference
  }();
  return env;
}

// A top-level window of a test class (registered on first use) with the given procedure.
inline HWND TestWindow(const wchar_t* className, WNDPROC proc, DWORD style = WS_POPUP, int width = 400,
                       int height = 300) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  RegisterClass(&wc);  // a second registration of the name fails harmlessly
  return CreateWindowEx(0, className, className, style, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace frametest
