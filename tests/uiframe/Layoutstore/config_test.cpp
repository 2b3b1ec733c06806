// The configuration operator over a copy of the shipped configuration: the workspace list with the
// template-built custom page and scrambled twins, side files, default page and application settings.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "FrameHelpers.h"
#include "TestScrambler.h"
#include "Lumberly/Logger.h"
#include "WorkspaceConfig.h"

namespace {

using frametest::fs::exists;

std::string Scramble(const std::string& text) { return testsupport::Scramble(7, text, GetScrambleSettings()); }

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Lumberly::SetMemoryOutput(true);
    Lumberly::TakeMemoryRecords();
  }
  void TearDown() override { Lumberly::SetMemoryOutput(false); }

  CComPtr<CConfigOperator> Open(const std::wstring& defaultPageFile = L"") {
    CComPtr<CConfigOperator> config(new CConfigOperator);
    config->InitObject();
    if (!defaultPageFile.empty()) config->SetDefaultPagePathFile(defaultPageFile);
    EXPECT_EQ(config->OpenWorkspaceConfig((config_.Free() / "workspace.xml").wstring().c_str(), nullptr), 1);
    return config;
  }

  static std::vector<std::wstring> Messages() {
    std::vector<std::wstring> texts;
    for (const auto& r : Lumberly::TakeMemoryRecords())
      if (r.logger == L"MessageBox") texts.push_back(r.text);
    return texts;
  }

  frametest::ShippedConfigCopy config_;
};

TEST_F(ConfigTest, ShippedWorkspacesWithTheTemplateBuiltCustomPage) {
  CComPtr<CConfigOperator> config = Open();
  ASSERT_EQ(config->GetWorkspaceList()->size(), 2u);
  EXPECT_EQ(config->GetDefaultWorkspace()->GetWorkspaceName(), L"main");
  CComPtr<CWorkspaceNode> main = config->GetWorkspace(L"main");
  EXPECT_EQ(main->GetStyleList()->size(), 3u);  // read at once
  EXPECT_TRUE(main->GetStyle(L"自选_K线", 0));
  EXPECT_EQ(main->GetDefaultStyle()->GetStyleName(), L"quote");
  EXPECT_FALSE(config->GetWorkspace(L"Main"));

  EXPECT_TRUE(exists(config_.Free() / "custompage.xml"));
  CComPtr<CWorkspaceNode> custom = config->GetWorkspace(L"custompage");
  EXPECT_TRUE(custom->GetStyleList()->empty());  // on demand
  EXPECT_TRUE(custom->GetWorkspaceLogicalUUID().empty());
  CComPtr<CWorkspaceStyleNode> shfe = custom->GetDefaultStyle();  // from defaultpage.xml
  ASSERT_TRUE(shfe);
  EXPECT_EQ(shfe->GetStyleName(), L"SHFE_quote");
  EXPECT_EQ(shfe->GetElementByName(L"QuoteList")->GetParam(), L"MARKET=SHFE");
  EXPECT_EQ(custom->GetStyle(L"DCE_quote", 0)->GetElementByName(L"QuoteList")->GetParam(), L"MARKET=DCE");
  EXPECT_TRUE(custom->GetStyle(L"blank", 0));
  EXPECT_FALSE(custom->GetStyle(L"absent", 0));
  EXPECT_EQ(Messages(), std::vector<std::wstring>{});

  // Element events: own events, a command's texts, then templates with their references.
  CComPtr<CElementNode> list = main->GetStyle(L"quote", 0)->GetElementByName(L"QuoteList");
  std::vector<std::wstring> names;
  for (const auto& e : *list->GetEventData()) names.push_back(e.m_strName);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"DoubleClick", L"SetParam", L"Refresh", L"ChangeCode"}));
  _EVENT_DATA_ event;
  ASSERT_TRUE(list->GetEventDataByName(L"DoubleClick", &event));
  EXPECT_EQ(event.m_strChangeStyle, L"main:trade");
  EXPECT_EQ(event.m_strDispatch, L"OrderTicket:SetParam");
  std::vector<_JUMP_DATA_> jumps;
  EXPECT_EQ(config->GetJumpStyleBySrcStyle(L"main:trade", &jumps), 1);
  ASSERT_EQ(jumps.size(), 2u);
  EXPECT_EQ(jumps[1].m_strStyleName, L"custompage:SHFE_quote");
  EXPECT_EQ(config->QueryAppConfig(L"app/client\\name"), L"期货终端");
  EXPECT_EQ(config->QueryAppConfig(L"client/name"), L"");
  EXPECT_EQ(config->QueryAppConfig(L"//"), L"");
}

TEST_F(ConfigTest, ScrambledTwinsAreReadInsteadOfPlainFiles) {
  const std::string custom =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workspace LogicalUUID=\"{L}\"><style name=\"SHFE_quote\">"
      "<panel id=\"root\"/></style><style name=\"密\"/></workspace>";
  config_.Write("config/Template/free/cmpe.dat", Scramble(custom));
  config_.Write("config/Template/free/sbsejp.dat",
                Scramble("<substyle_list><src_substyle name=\"x\"><jump_substyle name=\"y\"/></src_substyle>"
                         "</substyle_list>"));
  CComPtr<CConfigOperator> config = Open();
  EXPECT_FALSE(exists(config_.Free() / "custompage.xml"));
  CComPtr<CWorkspaceNode> node = config->GetWorkspace(L"custompage");
  EXPECT_EQ(node->GetWorkspaceLogicalUUID(), L"{L}");
  EXPECT_TRUE(node->GetStyle(L"密", 0));
  std::vector<_JUMP_DATA_> jumps;
  EXPECT_EQ(config->GetJumpStyleBySrcStyle(L"main:trade", &jumps), 0);  // the plain file is not read
  EXPECT_EQ(config->GetJumpStyleBySrcStyle(L"x", &jumps), 1);

  std::vector<unsigned char> bytes;
  config_.Write("config/empty.dat", "");
  config_.Write("config/bad.dat", "12345678901234");
  EXPECT_EQ(config->DecodeFile(L"config/empty.dat", bytes), 0);
  EXPECT_EQ(config->DecodeFile(L"config/bad.dat", bytes), 0);
}

TEST_F(ConfigTest, PlaceholderValuesCannotChangeTheDocument) {
  config_.Write("config/Template/free/custompage_template.xml",
                "<workspace><style_temp vars=\"name=Evil;market='A&quot; uuid=&quot;x&lt;/&gt;&amp;'\" "
                "filename=\"config/Template/free/style_quote.xml\"/>"
                "<style_temp vars=\"name=Left;other=1\" filename=\"config/Template/free/style_quote.xml\"/>"
                "</workspace>");
  CComPtr<CConfigOperator> config = Open();
  CComPtr<CWorkspaceNode> node = config->GetWorkspace(L"custompage");
  CComPtr<CElementNode> element = node->GetStyle(L"Evil", 0)->GetElementByName(L"QuoteList");
  ASSERT_TRUE(element);
  EXPECT_EQ(element->GetParam(), L"MARKET=A\" uuid=\"x</>&");
  EXPECT_EQ(element->GetUUIDValue(), L"{5C2B7E10-9A4D-4E61-8F37-B06D2C1A9E84}");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"解析字符串发现格式信息，有可能配置文件不正确，请进行检查"});
}

TEST_F(ConfigTest, DefaultPageIsWrittenToTheFileItIsReadFrom) {
  CComPtr<CConfigOperator> config = Open(L"defaultpage_ctp.xml");
  EXPECT_EQ(config->GetWorkspace(L"custompage")->GetDefaultStyle()->GetStyleName(), L"DCE_quote");
  EXPECT_EQ(config->SetDefaultPageCfg(L"自选", -3), 1);
  std::wstring style;
  int status = 0;
  EXPECT_EQ(config->GetDefaultPageCfg(style, status), 1);
  EXPECT_EQ(style, L"自选");
  EXPECT_EQ(status, -3);

  CComPtr<CConfigOperator> noFolder(new CConfigOperator);
  noFolder->OpenWorkspaceConfig(L"workspace.xml", nullptr);
  EXPECT_EQ(noFolder->SetDefaultPageCfg(L"x", 1), 0);
}

TEST_F(ConfigTest, BadRootAndMissingSideFiles) {
  config_.Write("config/Template/free/workspace.xml", "<workspaces/>");
  frametest::fs::remove(config_.Free() / "elementevent.xml");
  CComPtr<CConfigOperator> config(new CConfigOperator);
  config->InitObject();
  EXPECT_EQ(config->OpenWorkspaceConfig((config_.Free() / "workspace.xml").wstring().c_str(), nullptr), 0);
  EXPECT_TRUE(config->GetWorkspaceList()->empty());
  const std::wstring failed = (config_.Free() / "elementevent.xml").wstring() + L"  加载失败！";
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{failed, failed, L"配置文件格式有问题！"}));
  std::vector<_JUMP_DATA_> jumps{{L"kept"}};
  EXPECT_EQ(config->GetJumpStyleBySrcStyle(L"missing", &jumps), 0);
  EXPECT_EQ(jumps.size(), 1u);
}

}  // namespace
