// The process environment made the way the host makes it (Contextor through the module manager), once per
// test program, for libraries that read the environment's members.
#pragma once

#include "GlobalEnv.h"
#include "loadwell/ModuleLoaderManager.h"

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

}  // namespace frametest
