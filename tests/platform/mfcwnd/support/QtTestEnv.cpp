// Every window test of this folder runs with the UI library started on the
// offscreen platform, so visible windows have surfaces and paint.
#include <gtest/gtest.h>

#include "ui/app.h"

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "mfcwnd_test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(pf::ui::Start(argc, argv, true));
  }
  void TearDown() override { pf::ui::Stop(); }
};

[[maybe_unused]] auto* const kEnv = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace
