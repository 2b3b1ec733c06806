// The hot chart's related instruments and the variety-navigation style names.
#include <gtest/gtest.h>

#include "Marketcore/refdata/QuoteHotChartData.h"
#include "Marketcore/refdata/QuoteVarietyConvert.h"
#include "Marketcore/refdata/RefDataHooks.h"

namespace {

using DERURIR::QuoteHotChartData;
using DERURIR::VarietyType;

class HotChartTest : public ::testing::Test {
 protected:
  ~HotChartTest() override { QuoteHotChartData::ReleaseInstance(); }
  static const std::map<std::wstring, std::vector<VarietyType>>& Table() {
    return QuoteHotChartData::GetInstance()->GetZhishuRelatedDatas();
  }
};

TEST_F(HotChartTest, ReadsRelatedInstruments) {
  QuoteHotChartData::GetInstance()->ReadText(
      "\xEF\xBB\xBF/* prefix */{\"zhishuRelated\": [{\"market\": 300, \"type\": 2, \"relatedname\": \"有色\"},"
      " // a comment\n {\"market\": 113, \"type\": \"x\", \"relatedname\": \"有色\"}, {\"market\": 114, \"type\": 3}]}");
  EXPECT_EQ(Table().at(L"有色"), (std::vector<VarietyType>{{44, 2}, {113, 0}}));  // 300 cut to 8 bits; text type = 0
  EXPECT_EQ(Table().at(L""), (std::vector<VarietyType>{{114, 3}}));
  QuoteHotChartData::GetInstance()->ReadText("{\"zhishuRelated\": [{\"market\": 1, \"relatedname\": \"有色\"}, 5, {\"market\": 2}]}");
  EXPECT_EQ(Table().at(L"有色").size(), 3u);  // appended; the element that is no object ends the read
  EXPECT_EQ(Table().at(L"").size(), 1u);
}

TEST_F(HotChartTest, UnusableTextsLeaveTheTable) {
  const char* bad[] = {"", "no brace", "{\"zhishuRelated\": [", "{\"zhishuRelated\": []}", "{\"zhishuRelated\": 5}",
                       "{\"other\": 1}", "{\"zhishuRelated\": null}"};
  for (const char* text : bad) QuoteHotChartData::GetInstance()->ReadText(text);
  EXPECT_TRUE(Table().empty());
}

TEST(VarietyConvert, NamesAndSwitching) {
  QuoteVarietyConvert& c = QuoteVarietyConvert::GetInstance();
  c.SetShowVarietyFlag(false);
  EXPECT_EQ(c.GetInvokeStyle(CString(L"行情")), CString(L"行情"));
  c.SetShowVarietyFlag(true);
  struct Case {
    const wchar_t* name;
    const wchar_t* style;
    const wchar_t* event;
  };
  const Case cases[] = {{L"行情", L"行情_导航", L"行情.导航"},
                        {L"行情_导航", L"行情_导航", L"行情_导航"},
                        {L"导航", L"导航_导航", L"导航.导航"},  // the bare marker is no variant
                        {L"abc导航", L"abc导航", L"abc导航"}};
  for (const Case& k : cases) {
    EXPECT_EQ(c.GetInvokeStyle(CString(k.name)), CString(k.style)) << k.name;
    EXPECT_EQ(c.GetInvokeEvent(CString(k.name)), CString(k.event)) << k.name;
  }

  std::wstring current;
  std::vector<std::wstring> invoked;
  GetRefDataHooks().currentStyleNodeName = [&] { return current; };
  GetRefDataHooks().invokeCommand = [&](const std::wstring& cmd) { invoked.push_back(cmd); };
  struct Switch {
    const wchar_t* style;
    bool show;
    std::vector<std::wstring> want;
  };
  const Switch switches[] = {{L"期货_报价", true, {L"期货.报价.导航"}},
                             {L"期货_报价_导航", true, {}},
                             {L"期货_报价", false, {}},
                             {L"期货_报价_导航", false, {L"期货.报价"}},
                             {L"领航_导航", false, {L"领"}},  // a character-set trim
                             {L"", true, {L".导航"}}};
  for (const Switch& s : switches) {
    current = s.style;
    invoked.clear();
    c.SwitchVarietyNaviStyle(s.show);
    EXPECT_EQ(invoked, s.want) << s.style;
  }
  GetRefDataHooks() = RefDataHooks{};
  c.SetShowVarietyFlag(false);
}

}  // namespace
