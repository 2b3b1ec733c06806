// The start-up and release sequences end to end: the shipped configuration (with a module list of test
// modules standing in for the libraries not built yet), the exact log line pairs, and the release order.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "DialogFactory.h"
#include "DuidlgFactory.h"
#include "FrameInterfaces.h"
#include "WindowToolFactory.h"
#include "GlobalContext.h"
#include "Lumberly/Logger.h"
#include "SysDPI.h"
#include "WorkspaceConfig.h"
#include "loadwell/ModuleLoaderManager.h"

namespace {

using Lines = std::vector<std::wstring>;

constexpr wchar_t kEnvironmentId[] = L"{CF5BBBBB-0E5D-4794-9274-3C36986F9A79}";

const std::vector<std::string> kAllTestModules = {"Layoutstore", "FrameTestArtbin",  "FrameTestKeyward",
                                                  "FrameTestRelaydesk", "FrameTestPopbench", "FrameTestPopdeck",
                                                  "FrameTestMarketcore", "FrameTestBarsmith", "FrameTestSignalworks",
                                                  "FrameTestWindowry"};

std::string ModulesXml(const std::vector<std::string>& modules) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ModuleRoot>\n";
  for (const auto& m : modules) xml += "  <Module File=\"" + m + ".dll\"/>\n";
  return xml + "</ModuleRoot>\n";
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Lumberly::SetMemoryOutput(true);
    Lumberly::TakeMemoryRecords();
  }
  void TearDown() override { Lumberly::SetMemoryOutput(false); }

  void UseModules(const std::vector<std::string>& modules) {
    config_.Write("config/Template/free/modules.xml", ModulesXml(modules));
  }

  // The environment made the way the host makes it, with its module manager set.
  CComPtr<CGlobalEnv> MakeEnvironment(bool withLoader = true) {
    CComPtr<IUnknown> loader(new CModuleLoaderManager);
    auto* manager = dynamic_cast<CModuleLoaderManager*>(loader.p);
    EXPECT_TRUE(manager->AddMoudle(L"Contextor.dll"));
    IUnknown* made = nullptr;
    EXPECT_TRUE(manager->GetClassObject(kEnvironmentId, reinterpret_cast<void**>(&made)));
    CComPtr<CGlobalEnv> env(dynamic_cast<CGlobalEnv*>(made));
    if (made) made->Release();
    if (env && withLoader) env->m_pModuleLoader = loader;
    return env;
  }

  // The lines of the sequence's own loggers and of the test modules, in order.
  static Lines Take() {
    Lines lines;
    for (const auto& r : Lumberly::TakeMemoryRecords()) {
      if (r.logger == L"CStartrelApp" || r.logger == L"CGlobalEnvLite::LoadModules" ||
          r.logger == L"CGlobalEnvLite::ReleaseObject" || r.logger == L"CGlobalEnvLiteCTP::ReleaseObject" ||
          r.logger == L"TestModule") {
        EXPECT_EQ(r.level, 20000) << r.text;
        // The load time varies; keep what the line says up to it.
        const size_t time = r.text.find(L", LoadTime: ");
        lines.push_back(time == std::wstring::npos ? r.text : r.text.substr(0, time + 12));
      }
    }
    return lines;
  }

  static void Pair(Lines& out, const std::wstring& open, const std::wstring& name, const Lines& inside = {},
                   const std::wstring& gap = L" ") {
    out.push_back(L"********** " + open + L" " + name + gap + L"**********");
    out.insert(out.end(), inside.begin(), inside.end());
    out.push_back(L"********** Successed " + name + gap + L"**********");
  }

  static Lines LoadLines(const std::vector<std::string>& modules, const std::string& missing = "") {
    Lines lines;
    for (const auto& m : modules) {
      const std::wstring name(m.begin(), m.end());
      lines.push_back(L"Load Module Start: " + name + L".dll");
      lines.push_back(m == missing ? L"Load Module Failed: 126" + name + L".dll"
                                   : L"Load Module Successed: " + name + L".dll, LoadTime: ");
    }
    return lines;
  }

  // The steps after loading, up to the window manager. The test modules standing in for the keyboard
  // services log their own lines; the real library does not.
  static void ServicePairs(Lines& expected, const std::wstring& bitmaps, bool ctp, bool keyboardStandIns) {
    Pair(expected, L"Start", L"InitArtbin", {L"BitmapFactory.SetResourceDir " + bitmaps});
    Pair(expected, L"Start", L"InitAppConfig");
    Pair(expected, L"Start", L"InitKeyward", keyboardStandIns ? Lines{L"Keyward.InitObject"} : Lines{});
    Pair(expected, L"Start", L"InitAddChoiceKeyBoardManager",
         keyboardStandIns ? Lines{L"AddChoice.InitObject"} : Lines{});
    Pair(expected, L"Start", L"InitElementEventProcessor", {L"Signalworks.InitObject"});
    Pair(expected, L"Start", L"InitTradeCommandCenter");
    Pair(expected, L"Start", L"InitTradeDialogManager");
    Pair(expected, L"Start", L"InitDuidlgManager");
    if (ctp) {
      Pair(expected, L"Start", L"Init Trade Net", {L"TransOperGetter.Create"});
      Pair(expected, L"Start", L"Init Quote Net", {L"QuoteOperGetter.Create"});
    }
    Pair(expected, L"Start", L"Init Stock Dict", {L"TradeCoperation.Create"});
    Pair(expected, L"Start", L"InitWindowManager");
  }

  static Lines EarlyPairs() {
    Lines l;
    Pair(l, L"Start", L"InitDPI", {}, L"");
    Pair(l, L"Start", L"InitTVPalette");
    Pair(l, L"Start", L"InitPGPalette");
    Pair(l, L"Start", L"InitARPalette");
    return l;
  }

  frametest::ShippedConfigCopy config_;
};

TEST_F(StartupTest, BothVariantsWriteEveryPairInOrderAndReleaseInTheirOwnOrder) {
  for (bool ctp : {false, true}) {
    SCOPED_TRACE(ctp ? "InitObjectCTP" : "InitObject");
    std::vector<std::string> modules = kAllTestModules;
    modules.insert(modules.begin() + 1, "NoSuchModule");  // fails, and loading goes on
    UseModules(modules);
    CComPtr<CGlobalEnv> env = MakeEnvironment();
    ASSERT_TRUE(env);
    Take();
    ASSERT_TRUE(ctp ? env->InitObjectCTP() : env->InitObject());

    const std::wstring bitmaps = (config_.Root() / "res" / "skin" / "default").wstring();
    Lines expected = EarlyPairs();
    Pair(expected, L"Start", L"LoadModules", LoadLines(modules, "NoSuchModule"));
    ServicePairs(expected, bitmaps, ctp, true);
    EXPECT_EQ(Take(), expected);

    // Services arrive across libraries as IUnknown and cast back to what they are.
    EXPECT_NE(dynamic_cast<IKeyward*>(env->m_pKeyward.p), nullptr);
    EXPECT_NE(dynamic_cast<ICommandCenter*>(env->m_pCommandCenter.p), nullptr);
    EXPECT_EQ(dynamic_cast<IKeyward*>(env->m_pCommandCenter.p), nullptr);
    auto* config = dynamic_cast<CConfigOperator*>(env->m_pConfigOperator.p);
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->GetWorkspace(L"custompage"));
    // The CTP client's default page comes from its own file.
    EXPECT_EQ(config->GetWorkspace(L"custompage")->GetDefaultStyle()->GetStyleName(),
              ctp ? L"DCE_quote" : L"SHFE_quote");
    EXPECT_EQ(std::wstring(env->m_szWorkspaceDir), (config_.Root() / "config" / "Template" / "free").wstring());
    EXPECT_EQ(ctp, env->m_pTransOperGetter != nullptr);
    ASSERT_TRUE(env->m_pTradeCoperation);

    ASSERT_TRUE(ctp ? env->ReleaseObjectCTP() : env->ReleaseObject());
    Lines release;
    Pair(release, L"start", L"ReleaseTradeDialogManager", {L"DialogFactory.Destroy"});
    Pair(release, L"start", L"ReleaseTVPalette");
    Pair(release, L"start", L"ReleasePGPalette");
    Pair(release, L"start", L"ReleaseARPalette");
    Pair(release, L"start", L"ReleaseDPI", {}, L"");
    Pair(release, L"start", L"ReleaseArtbin", {L"BitmapFactory.Destroy"});
    Pair(release, L"Start", L"ReleaseWindowManager", {L"WindowToolFactory.Destroy"});
    Pair(release, L"Start", L"ReleaseTradeCommandCenter", {L"CommandCenter.Destroy"});
    Pair(release, L"Start", L"ReleaseCommandCenter");
    Pair(release, L"Start", L"ReleaseElementEventProcessor", {L"Signalworks.ReleaseObject", L"Signalworks.Destroy"});
    Pair(release, L"Start", L"ReleaseKeyward", {L"Keyward.ReleaseObject", L"Keyward.Destroy"});
    if (!ctp) Pair(release, L"Start", L"ReleaseAddChoiceKeyBoardManager", {L"AddChoice.ReleaseObject", L"AddChoice.Destroy"});
    Pair(release, L"Start", L"ReleaseDuidlgManager", {L"DuidlgFactory.Destroy"});
    Pair(release, L"Start", L"ReleaseAppConfig");
    if (ctp) release.push_back(L"QuoteOperGetter.Release");
    if (ctp) release.push_back(L"TransOperGetter.Release");
    release.push_back(L"TradeCoperation.Release");
    Pair(release, L"Start", L"UnloadModules");
    EXPECT_EQ(Take(), release);
    EXPECT_FALSE(CGlobalEnv::GetGlobalEnv());
    EXPECT_FALSE(env->m_pModuleLoader);
    // The CTP release leaves the add-choice manager to the environment's own end.
    EXPECT_EQ(ctp, env->m_pAddChoiceKeyBoardManager.p != nullptr);
    env.Release();
    EXPECT_EQ(Take(), ctp ? Lines{L"AddChoice.Destroy"} : Lines{});
  }
}

TEST_F(StartupTest, RealBitmapFactoryAndEventProcessor) {
  std::vector<std::string> modules = kAllTestModules;
  *std::find(modules.begin(), modules.end(), "FrameTestArtbin") = "Artbin";
  *std::find(modules.begin(), modules.end(), "FrameTestSignalworks") = "Signalworks";
  UseModules(modules);
  CComPtr<CGlobalEnv> env = MakeEnvironment();
  ASSERT_TRUE(env->InitObject());
  Lines lines = Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"********** Successed InitArtbin **********"), lines.end());
  EXPECT_NE(dynamic_cast<IBitmapFactory*>(env->m_pBitmapFactory.p), nullptr);
  auto* processor = dynamic_cast<IElementEventProcessor*>(env->m_pEventProcessor.p);
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(processor->ExcuteBackSpace(), 0);  // the library's own processor, not a stand-in
  // No page is shown without the custom-layout service: nothing to resolve.
  EXPECT_EQ(processor->EventProcessor(nullptr, L"OpenTrade", L"", L"COMMAND", nullptr), 0);
  EXPECT_TRUE(env->ReleaseObject());
}

// The service libraries themselves, with stand-ins only for the element framework, the bitmap factory and
// the trading objects that later work builds.
TEST_F(StartupTest, RealServiceLibrariesServeEveryStep) {
  const std::vector<std::string> modules = {"Layoutstore", "FrameTestArtbin",  "Keyward",     "Relaydesk",
                                            "Popbench",    "Popdeck",          "FrameTestMarketcore",
                                            "Barsmith",    "FrameTestSignalworks"};
  UseModules(modules);
  for (bool ctp : {false, true}) {
    SCOPED_TRACE(ctp ? "InitObjectCTP" : "InitObject");
    CComPtr<CGlobalEnv> env = MakeEnvironment();
    ASSERT_TRUE(env);
    Take();
    ASSERT_TRUE(ctp ? env->InitObjectCTP() : env->InitObject());
    const std::wstring bitmaps = (config_.Root() / "res" / "skin" / "default").wstring();
    Lines expected = EarlyPairs();
    Pair(expected, L"Start", L"LoadModules", LoadLines(modules));
    ServicePairs(expected, bitmaps, ctp, false);
    EXPECT_EQ(Take(), expected);

    EXPECT_NE(dynamic_cast<IKeyward*>(env->m_pKeyward.p), nullptr);
    EXPECT_NE(dynamic_cast<IAddChoiceKeyBoardManager*>(env->m_pAddChoiceKeyBoardManager.p), nullptr);
    EXPECT_NE(dynamic_cast<ICommandCenter*>(env->m_pCommandCenter.p), nullptr);
    EXPECT_NE(dynamic_cast<IDialogFactory*>(env->m_pDialogFactory.p), nullptr);
    EXPECT_NE(dynamic_cast<IDuidlgFactory*>(env->m_pDuidlgFactory.p), nullptr);
    EXPECT_NE(dynamic_cast<IWindowToolFactory*>(env->m_pWindowToolFactory.p), nullptr);

    ASSERT_TRUE(ctp ? env->ReleaseObjectCTP() : env->ReleaseObject());
    Lines release;
    Pair(release, L"start", L"ReleaseTradeDialogManager");
    Pair(release, L"start", L"ReleaseTVPalette");
    Pair(release, L"start", L"ReleasePGPalette");
    Pair(release, L"start", L"ReleaseARPalette");
    Pair(release, L"start", L"ReleaseDPI", {}, L"");
    Pair(release, L"start", L"ReleaseArtbin", {L"BitmapFactory.Destroy"});
    Pair(release, L"Start", L"ReleaseWindowManager");
    Pair(release, L"Start", L"ReleaseTradeCommandCenter");
    Pair(release, L"Start", L"ReleaseCommandCenter");
    Pair(release, L"Start", L"ReleaseElementEventProcessor", {L"Signalworks.ReleaseObject", L"Signalworks.Destroy"});
    Pair(release, L"Start", L"ReleaseKeyward");
    if (!ctp) Pair(release, L"Start", L"ReleaseAddChoiceKeyBoardManager");
    Pair(release, L"Start", L"ReleaseDuidlgManager");
    Pair(release, L"Start", L"ReleaseAppConfig");
    if (ctp) release.push_back(L"QuoteOperGetter.Release");
    if (ctp) release.push_back(L"TransOperGetter.Release");
    release.push_back(L"TradeCoperation.Release");
    Pair(release, L"Start", L"UnloadModules");
    EXPECT_EQ(Take(), release);
    EXPECT_FALSE(env->m_pKeyward);
    EXPECT_FALSE(env->m_pCommandCenter);
  }
}

TEST_F(StartupTest, WindowryProcessorStandsInWhenSignalworksIsMissing) {
  std::vector<std::string> modules = kAllTestModules;
  modules.erase(std::find(modules.begin(), modules.end(), "FrameTestSignalworks"));
  UseModules(modules);
  CComPtr<CGlobalEnv> env = MakeEnvironment();
  ASSERT_TRUE(env->InitObject());
  Lines lines = Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"Windowry.InitObject"), lines.end());
  EXPECT_TRUE(env->ReleaseObject());
}

TEST_F(StartupTest, FailingStepWritesNoSuccessLineAndStops) {
  struct Case {
    const char* name;
    std::vector<std::string> drop;
    std::string mismatch;
    std::wstring lastLine;
  };
  const Case cases[] = {
      {"no command center", {"FrameTestRelaydesk"}, "", L"********** Start InitTradeCommandCenter **********"},
      {"no bitmap factory", {"FrameTestArtbin"}, "", L"********** Start InitArtbin **********"},
      {"hot-key manager without its interface", {"FrameTestKeyward"}, "FrameTestMismatch",
       L"********** Start InitKeyward **********"},
      {"no window tool factory", {"FrameTestBarsmith"}, "", L"********** Start InitWindowManager **********"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> modules;
    for (const auto& m : kAllTestModules)
      if (std::find(c.drop.begin(), c.drop.end(), m) == c.drop.end()) modules.push_back(m);
    if (!c.mismatch.empty()) modules.push_back(c.mismatch);
    UseModules(modules);
    CComPtr<CGlobalEnv> env = MakeEnvironment();
    Take();
    EXPECT_FALSE(env->InitObject());
    Lines lines = Take();
    while (!lines.empty() && lines.back().rfind(L"**********", 0) != 0) lines.pop_back();  // module notes
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.lastLine);
    env->ReleaseObject();  // may stop early; the next environment replaces this one
    Take();
  }
}

TEST_F(StartupTest, WithoutModuleManagerStopsAfterThePalettes) {
  CComPtr<CGlobalEnv> env = MakeEnvironment(false);
  Take();
  EXPECT_FALSE(env->InitObject());
  EXPECT_EQ(Take(), EarlyPairs());
  // A release after a start-up that never reached InitArtbin stops there.
  EXPECT_FALSE(env->ReleaseObject());
  Lines release;
  Pair(release, L"start", L"ReleaseTradeDialogManager");
  Pair(release, L"start", L"ReleaseTVPalette");
  Pair(release, L"start", L"ReleasePGPalette");
  Pair(release, L"start", L"ReleaseARPalette");
  Pair(release, L"start", L"ReleaseDPI", {}, L"");
  release.push_back(L"********** start ReleaseArtbin **********");
  EXPECT_EQ(Take(), release);
  EXPECT_EQ(CGlobalEnv::GetGlobalEnv().p, env.p);
  // Replacing it releases the stopped one.
  CComPtr<CGlobalEnv> next = MakeEnvironment(false);
  EXPECT_EQ(CGlobalEnv::GetGlobalEnv().p, next.p);
  next->m_pBitmapFactory = new CUnknown;
  next->m_pEventProcessor.Release();
  EXPECT_FALSE(next->ReleaseObjectCTP());  // no event processor
}

TEST_F(StartupTest, StyleFileProblemsStopBeforeAnyLine) {
  const char* styles[] = {
      "<style_root current_style=\"missing\"><style name=\"default\" path_palette=\"p\" path_bitmap=\"b\"/></style_root>",
      "<other/>",
      "not xml",
  };
  for (const char* text : styles) {
    SCOPED_TRACE(text);
    config_.Write("config/appstyles.xml", text);
    CComPtr<CGlobalEnv> env = MakeEnvironment();
    Take();
    EXPECT_FALSE(env->InitObject());
    EXPECT_EQ(Take(), Lines{});
  }
  CComPtr<CGlobalEnv> last = MakeEnvironment(false);
}

TEST_F(StartupTest, LoadModulesFailuresAndAnEmptyList) {
  struct Case {
    const char* text;
    Lines inside;
    bool ok;
  };
  const Case cases[] = {
      {"<ModuleRoot/>", {}, true},
      {"<Modules/>", {L"moduleCofing.FindElem(ModuleRoot) == false"}, false},
      {nullptr, {L"moduleCofing.Load( sConfigFilePath.c_str() )  == false"}, false},
  };
  for (const Case& c : cases) {
    if (c.text)
      config_.Write("config/Template/free/modules.xml", c.text);
    else
      frametest::fs::remove(config_.Free() / "modules.xml");
    CComPtr<CGlobalEnv> env = MakeEnvironment();
    Take();
    EXPECT_FALSE(env->InitObject());  // with no modules, InitArtbin fails
    Lines expected = EarlyPairs();
    expected.push_back(L"********** Start LoadModules **********");
    expected.insert(expected.end(), c.inside.begin(), c.inside.end());
    if (c.ok) {
      expected.push_back(L"********** Successed LoadModules **********");
      expected.push_back(L"********** Start InitArtbin **********");
    }
    EXPECT_EQ(Take(), expected);
  }
  CComPtr<CGlobalEnv> last = MakeEnvironment(false);
}

TEST_F(StartupTest, DpiSettingsAndLaunchTime) {
  struct Case {
    const char* attributes;
    int use, dpi, percent;
  };
  const Case cases[] = {
      {"client_dpi_use=\"false\" client_dpi_scale=\"144\"", 0, 96, 100},
      {"client_dpi_use=\"FALSE\" client_dpi_scale=\"144\"", 1, 144, 150},
      {"client_dpi_scale=\"288\"", 1, 288, 300},
      {"client_dpi_scale=\"2000\"", 1, 96, 100},  // out of range: measured instead
      {"client_dpi_scale=\"-5\"", 1, 96, 100},
      {"", 1, 96, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    config_.Write("config/user/appstyles.xml", std::string("<style_root><style name=\"default\" ") + c.attributes +
                                                   "/></style_root>");
    CComPtr<CGlobalEnv> env = MakeEnvironment(false);
    EXPECT_FALSE(env->InitObject());
    auto* dpi = dynamic_cast<CSysDPI*>(env->m_pSysDPI.p);
    ASSERT_NE(dpi, nullptr);
    EXPECT_EQ(dpi->GetScalePercent(), c.percent);
    EXPECT_EQ(dpi->Scale(200), 2 * c.percent);
    CComPtr<IUnknown> value = env->AccessContext(CONTEXT_DPI_INFO, CONTEXT_DPI_INFO, nullptr, 0, nullptr);
    auto* info = dynamic_cast<CPackager<ContextDPIInfo>*>(value.p);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_data.m_bDpiUse, c.use);
    EXPECT_EQ(info->m_data.m_nDpi, c.dpi);
    ContextLaunchTime* launch = FetchContextLaunchTime(env);
    ASSERT_NE(launch, nullptr);
    EXPECT_TRUE(launch->m_bDpiReady);
    EXPECT_EQ(launch->m_nStage.load(), 1);  // stopped before the modules
    EXPECT_GE(launch->m_dTimes[1], 0.0);
  }
  CComPtr<CGlobalEnv> last = MakeEnvironment(false);
}

}  // namespace
