// The chart skin table: keys in storage order, the background rule, reloads.
#include <gtest/gtest.h>

#include "ChartStyle.h"
#include "Palette.h"

namespace {

using namespace chartstyle;

TEST(ChartStyle, BackgroundFollowsTheGridHeaderAndReloadsSeeNewColours) {
  ChartStyle* style = ChartStyle::GetInstance();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->m_nGapCount, 3);
  EXPECT_EQ(style->m_nKLineStyle, 0);
  EXPECT_TRUE(style->IsVolumeIndicator("VOL/PA"));
  EXPECT_FALSE(style->IsVolumeIndicator("MACD"));

  CComPtr<CARPalette> palette(new CARPalette);
  palette->m_mapColors[L"DXGrid.color_background"] = 0xFF101010;
  palette->m_mapColors[L"DXGrid.color_background_m"] = 0xFF202020;
  palette->m_mapColors[L"DXGrid.color_candlestick_red"] = 0xFFFF0000;
  palette->m_mapColors[L"DXGrid.color_price_arrow"] = 0xFF00FF00;
  style->LoadFrom(palette);
  // no header background in this skin: white with a full top byte
  EXPECT_EQ(style->GetBackgroundColor(0), 0xFFFFFFFFu);
  EXPECT_EQ(style->GetBackgroundColor(1), 0xFF202020u);
  EXPECT_EQ(style->GetBackgroundColor(12), 0xFF202020u);
  EXPECT_EQ(style->Color(kColorCandlestickRed), 0xFFFF0000u);
  // the two last-price marks are further entries of the same key
  EXPECT_EQ(style->Color(kColorPriceMark1), 0xFF00FF00u);
  EXPECT_EQ(style->Color(kColorPriceMark2), 0xFF00FF00u);

  palette->m_mapColors[L"GridHeaderBk.Normal"] = 0xFF303030;
  palette->m_mapColors[L"DXGrid.color_candlestick_red"] = 0xFFEE0000;
  style->m_nGapCount = 5;
  style->LoadFrom(palette);
  EXPECT_EQ(style->GetBackgroundColor(3), 0xFF303030u);
  EXPECT_EQ(style->Color(kColorCandlestickRed), 0xFFEE0000u);
  EXPECT_EQ(style->m_nGapCount, 5) << "a reload leaves the settings";
  style->m_nGapCount = 3;
}

TEST(ChartStyle, EntryTablesKeepTheirStorageOrder) {
  EXPECT_STREQ(kColorKeys[0], L"DXGrid.color_title");
  EXPECT_STREQ(kColorKeys[kColorBackground], L"DXGrid.color_background");
  EXPECT_EQ(kColorBackground, 1);
  EXPECT_STREQ(kColorKeys[kColorCount - 1], L"DXGrid.sqjz.text.down");
  EXPECT_EQ(kColorCount, 157);
  EXPECT_EQ(kImageCount, 93);
  EXPECT_STREQ(kImageKeys[kImgCommonCloseSmall], L"Common.CloseSmall");
  EXPECT_STREQ(kImageKeys[kImageCount - 1], L"KLine.Period.None");
}

}  // namespace
