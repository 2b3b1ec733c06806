// The window system on the offscreen platform for the whole program, and a started environment over a
// private copy of the shipped configuration.
#pragma once

#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "Palette.h"
#include "SysDPI.h"
#include "loadwell/ModuleLoaderManager.h"
#include "ui/app.h"

namespace drawtest {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "draw_test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(pf::ui::Start(argc, argv, true));
  }
  void TearDown() override { pf::ui::Stop(); }
};

inline const auto* const g_ui = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VZ_REGISTRY_DIR", (config_.Root() / "registry").c_str(), 1);
    setenv("VZ_SHELL_ROOT", (config_.Root() / "shell").c_str(), 1);
    // The images are read from the program folder, which holds the shipped "res" as well.
    std::filesystem::copy(std::filesystem::path(VZ_SOURCE_DIR) / "res", config_.Root() / "res",
                          std::filesystem::copy_options::recursive);
    env_ = frametest::StartEnvironment();
    ASSERT_TRUE(env_);
    skin_ = dynamic_cast<CARPalette*>(env_->m_pARPalette.p);
    dpi_ = dynamic_cast<CSysDPI*>(env_->m_pSysDPI.p);
    ASSERT_TRUE(skin_ && dpi_);
  }
  void TearDown() override {
    ColorConfig::ReleaseInstance();
    if (env_) env_->ReleaseObject();
  }

  frametest::ShippedConfigCopy config_;
  CComPtr<CGlobalEnv> env_;
  CARPalette* skin_ = nullptr;
  CSysDPI* dpi_ = nullptr;
};

}  // namespace drawtest
