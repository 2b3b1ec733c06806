// The verification-code window: four digits drawn from the cryptographic source (two codes made within one
// second differ over a few tries), case-insensitive checking, the cell layout, and the refresh rule.
#include <set>

#include "SkinFixture.h"
#include "WndVerificationCode.h"

namespace {

using VerificationTest = skintest::SkinTest;

TEST_F(VerificationTest, CodesAreUnpredictableAndCheckedAgainstWhatIsShown) {
  CWndVerificationCode code;
  ASSERT_TRUE(code.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 160, 25, host.m_hWnd,
                            nullptr));
  EXPECT_EQ(code.GetDigitSpacing(), 10);
  EXPECT_TRUE(code.VerifyTrue(L""));  // nothing generated: an empty answer matches
  code.OnClickedRefreshLink(0, CPoint(0, 0), nullptr);  // not ready: nothing drawn
  EXPECT_FALSE(code.IsReady());

  std::set<std::wstring> seen;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(code.GenerateRandomNumber());
    const CString shown = code.GetCode();
    ASSERT_EQ(shown.GetLength(), 4);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(shown[k] >= L'0' && shown[k] <= L'9');
    seen.insert(shown.GetString());
  }
  EXPECT_GT(seen.size(), 1u);  // eight codes in well under a second: a time seed would repeat one

  const CString shown = code.GetCode();
  EXPECT_TRUE(code.VerifyTrue(shown));
  EXPECT_FALSE(code.VerifyTrue(shown + L"0"));
  EXPECT_FALSE(code.VerifyTrue(L""));
  code.OnClickedRefreshLink(0, CPoint(0, 0), nullptr);
  EXPECT_TRUE(code.IsReady());

  code.UpdateWindow();
  uitest::Pump();
  uitest::SaveScreen(code.m_hWnd, "verification_code");
  HDC dc = ::GetDC(code.m_hWnd);
  int ink = 0;
  for (int x = 2; x < 48; ++x)
    for (int y = 0; y < 20; ++y) ink += ::GetPixel(dc, x, y) != RGB(255, 255, 255);
  EXPECT_GT(ink, 20);
  EXPECT_EQ(::GetPixel(dc, 120, 10), RGB(255, 255, 255));
  ::ReleaseDC(code.m_hWnd, dc);
  EXPECT_EQ(CWndVerificationCode::ConvertInt2Char(7, 0), L'7');
  EXPECT_EQ(CWndVerificationCode::ConvertInt2Char(65, 0), L'A');
  code.DestroyWindow();
}

}  // namespace
