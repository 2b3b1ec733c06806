// The one-line tip window (sizes, hiding on an empty text, palette colours) and the tip label (its text
// reaches the shared tip window with a line feed; a label that goes while its tip is up takes it down).
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "TipLabel.h"
#include "TradeTipWnd.h"
#include "win/message.h"

namespace {

class TipTest : public skintest::SkinTest {};

TEST_F(TipTest, OneLineWindowSizesToItsTextAndHidesWhenEmpty) {
  colors->m_mapColorAlias[L"Solodeal.TipMsgWnd.Background"] = RGB(255, 250, 200);
  colors->m_mapColorAlias[L"Solodeal.TipMsgWnd.TextNormal"] = RGB(40, 40, 40);
  CTipMsgWnd tip;
  ASSERT_TRUE(tip.Create(nullptr));
  CPoint at(100, 100);
  EXPECT_FALSE(tip.ShowSingleLineText(nullptr, at));
  EXPECT_TRUE(tip.ShowSingleLineText(L"可用资金不足", at));
  uitest::Pump();
  RECT rc;
  tip.GetClientRect(&rc);
  EXPECT_EQ(rc.right, 150);
  EXPECT_EQ(rc.bottom, 24);
  EXPECT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ(uitest::ShownPixel(tip.m_hWnd, 145, 2), RGB(255, 250, 200));
  uitest::SaveScreen(tip.m_hWnd, "tip_msg_wnd");
  EXPECT_TRUE(tip.ShowSingleLineText(L"", at));
  EXPECT_FALSE(tip.IsWindowVisible());
  const std::wstring longText(40, L'W');
  EXPECT_TRUE(tip.ShowSingleLineText(longText.c_str(), at));
  EXPECT_TRUE(tip.IsWindowVisible()) << "shown again at the same position";
  HDC dc = ::GetDC(tip.m_hWnd);
  SIZE sz{};
  ::GetTextExtentPoint32(dc, longText.c_str(), static_cast<int>(longText.size()), &sz);
  ::ReleaseDC(tip.m_hWnd, dc);
  ASSERT_GT(sz.cx, 150);
  tip.GetClientRect(&rc);
  EXPECT_EQ(rc.right, sz.cx + 2);
  tip.DestroyWindow();
}

TEST_F(TipTest, LabelTipTextGetsALineFeedAndGoesWithTheLabel) {
  skintest::Parent* parent = MakeParent();
  auto* label = new CTipLabel;
  label->AddRef();
  _CONTAINER_INFO info;
  info.hHostWnd = host.m_hWnd;
  info.nLeft = 20;
  info.nTop = 20;
  info.nWidth = 80;
  info.nHeight = 24;
  info.pszName = L"tip";
  info.bShow = TRUE;
  info.pParent = parent;
  ASSERT_EQ(label->InitObject(L"tip", &info), 1);
  host.AddContainer(label);
  label->EnableTip(true);
  label->SetTipText(L"最新价");
  EXPECT_TRUE(label->OnMouseMove(10, 10, 0));
  CTradeTipWnd* tip = CTradeTipWnd::GetInstance();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(std::wstring(tip->GetTipText().GetString()), L"最新价\n");
  EXPECT_EQ(label->GetStatus(), CSimpleLabel::kHover);
  Run(600);
  EXPECT_TRUE(tip->IsVisible());
  EXPECT_TRUE(label->OnMouseLeave());
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_EQ(label->GetStatus(), CSimpleLabel::kNormal);
  label->OnMouseMove(10, 10, 0);
  Run(600);
  ASSERT_TRUE(tip->IsVisible());
  host.elements.erase(label->GetID());
  label->ReleaseObject();
  parent->ReleaseObject();
  label->Release();
  EXPECT_FALSE(tip->IsVisible()) << "the label took its tip down";
  CTradeTipWnd::CleanUp();
}

}  // namespace
