// A private copy of the shipped configuration under a temporary program folder, made the current folder
// and the frame's program folder for the life of the fixture.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "GlobalEnv.h"
#include "loadwell/ModuleLoaderManager.h"

namespace frametest {

namespace fs = std::filesystem;

class ShippedConfigCopy {
 public:
  ShippedConfigCopy() {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("frame_cfg_" + std::to_string(getpid()) + "_" + std::to_string(counter.fetch_add(1)));
    fs::create_directories(root_);
    fs::copy(fs::path(VZ_SOURCE_DIR) / "config", root_ / "config", fs::copy_options::recursive);
    previous_ = fs::current_path();
    fs::current_path(root_);
    CGlobalEnv::SetProgramFolder(root_.wstring().c_str());
  }
  ~ShippedConfigCopy() {
    CGlobalEnv::SetProgramFolder(nullptr);
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& Root() const { return root_; }
  fs::path Free() const { return root_ / "config" / "Template" / "free"; }
  void Write(const fs::path& relative, const std::string& text) const {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }

 private:
  fs::path root_;
  fs::path previous_;
};

// The environment as the host makes it: Contextor's class object through the module manager. Without
// `modules` the start-up runs without a module list (it stops right after the palettes and the DPI
// service); with it the manager is the environment's module loader and the configuration's module list is
// loaded, as in the host. Null on failure.
inline CComPtr<CGlobalEnv> StartEnvironment(bool modules = false) {
  CComPtr<IUnknown> loader(new CModuleLoaderManager);
  auto* manager = dynamic_cast<CModuleLoaderManager*>(loader.p);
  IUnknown* made = nullptr;
  if (!manager->AddMoudle(L"Contextor.dll") ||
      !manager->GetClassObject(L"{CF5BBBBB-0E5D-4794-9274-3C36986F9A79}", reinterpret_cast<void**>(&made)))
    return nullptr;
  CComPtr<CGlobalEnv> env = dynamic_cast<CGlobalEnv*>(made);
  made->Release();
  if (!env) return nullptr;
  if (!modules) {
    env->InitObject();
    return env;
  }
  env->m_pModuleLoader = loader;
  return env->InitObject() == 1 ? env : nullptr;
}

}  // namespace frametest
