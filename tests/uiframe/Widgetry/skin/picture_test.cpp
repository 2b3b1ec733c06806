// The picture window: still and animated GIFs split frame by frame, their delays and disposals, playback on the
// worker thread and its stop, hostile files (truncated, absurd sizes, endless frames) refused or cut short,
// and the thumbnail placement.
#include <chrono>
#include <fstream>
#include <thread>

#include "GifMaker.h"
#include "PictureEx.h"
#include "SkinFixture.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0);
const std::vector<COLORREF> kColours{RGB(255, 255, 255), kRed, kBlue, kGreen};

class PictureTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    ASSERT_TRUE(picture.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 20, 20), &host, 600));
  }
  void TearDown() override {
    picture.UnLoad();
    picture.DestroyWindow();
    SkinTest::TearDown();
  }
  BOOL LoadBytes(const std::vector<uint8_t>& bytes) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    if (!bytes.empty()) std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    const BOOL ok = picture.Load(block, static_cast<DWORD>(bytes.size()));
    ::GlobalFree(block);
    return ok;
  }
  COLORREF Shown(int x, int y) {
    HDC dc = ::GetDC(picture.m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(picture.m_hWnd, dc);
    return c;
  }
  template <class F>
  static bool WaitFor(F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      uitest::Pump();
      std::this_thread::yield();
    }
    return true;
  }
  CPictureEx picture;
};

TEST_F(PictureTest, StillGifDrawsOnceAndSizesTheWindow) {
  ASSERT_TRUE(LoadBytes(giftest::SeedGifs()[0]));
  EXPECT_TRUE(picture.IsGIF());
  EXPECT_FALSE(picture.IsAnimatedGIF());
  EXPECT_EQ(picture.GetFrameCount(), 0);
  EXPECT_EQ(picture.GetSize().cx, 8);
  CRect rc;
  picture.GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), 8);
  EXPECT_EQ(rc.Height(), 6);
  EXPECT_TRUE(picture.Draw());
  EXPECT_EQ(picture.ComposedPixel(4, 3), kRed);
  picture.UpdateWindow();
  EXPECT_EQ(Shown(4, 3), kRed);
  picture.Stop();  // not playing: returns at once
}

TEST_F(PictureTest, AnimatedGifKeepsEachFramesPlaceDelayAndDisposal) {
  ASSERT_TRUE(LoadBytes(giftest::SeedGifs()[1]));
  ASSERT_TRUE(picture.IsAnimatedGIF());
  ASSERT_EQ(picture.GetFrameCount(), 3);
  const auto& f = picture.Frames();
  EXPECT_EQ(f[0].delay, 7u);
  EXPECT_EQ(f[1].delay, 2u);
  EXPECT_EQ(f[1].disposal, 3u);
  EXPECT_EQ(f[1].frameOffset.cx, 2);
  EXPECT_EQ(f[1].frameOffset.cy, 1);
  EXPECT_EQ(f[1].frameSize.cx, 4);
  EXPECT_EQ(f[2].disposal, 2u);
  EXPECT_EQ(picture.GetBkColor(), RGB(255, 255, 255));  // the global table's background entry

  EXPECT_FALSE(picture.Draw());  // starting playback answers false
  EXPECT_TRUE(picture.IsPlaying());
  EXPECT_TRUE(WaitFor([&] { return picture.GetCurrentFrame() == 1; }));
  EXPECT_TRUE(WaitFor([&] { return picture.ComposedPixel(3, 2) == kBlue; }));
  EXPECT_EQ(picture.ComposedPixel(0, 5), kRed);  // outside the second frame: the first stays
  EXPECT_TRUE(WaitFor([&] { return picture.GetCurrentFrame() == 0; }));  // looped
  picture.Stop();
  EXPECT_FALSE(picture.IsPlaying());
  uitest::Pump();
  uitest::SaveScreen(picture.m_hWnd, "picture_animated");
}

TEST_F(PictureTest, FramesWithoutControlBlocksWaitUntilStopped) {
  ASSERT_TRUE(LoadBytes(giftest::SeedGifs()[2]));
  EXPECT_EQ(picture.Frames()[0].delay, CPictureEx::kNoDelay);
  picture.Draw();
  EXPECT_TRUE(WaitFor([&] { return picture.ComposedPixel(1, 1) == kRed; }));
  EXPECT_EQ(picture.GetCurrentFrame(), 0);
  picture.Stop();  // the endless wait ends at once
  EXPECT_FALSE(picture.IsPlaying());
  // An unknown version is still read as a GIF.
  ASSERT_TRUE(LoadBytes(giftest::SeedGifs()[3]));
  EXPECT_EQ(picture.GetFrameCount(), 2);
}

TEST_F(PictureTest, HostileFilesAreRefusedOrCutShort) {
  std::vector<uint8_t> gif = giftest::SeedGifs()[1];
  // The last frame runs past the end: two frames remain.
  std::vector<uint8_t> cut(gif.begin(), gif.end() - 6);
  ASSERT_TRUE(LoadBytes(cut));
  EXPECT_EQ(picture.GetFrameCount(), 2);
  // No complete frame at all.
  std::vector<uint8_t> stub(gif.begin(), gif.begin() + 30);
  EXPECT_FALSE(LoadBytes(stub));
  // A screen of 65535 x 65535 is never allocated.
  std::vector<uint8_t> huge = giftest::SeedGifs()[0];
  huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
  EXPECT_FALSE(LoadBytes(huge));
  EXPECT_FALSE(LoadBytes({'G', 'I', 'F'}));
  EXPECT_FALSE(LoadBytes({}));
  // Endless frames: only up to the limit are kept.
  std::vector<giftest::Frame> many(CPictureEx::kMaxFrames + 50, giftest::Solid(0, 0, 1, 1, 1, 1));
  ASSERT_TRUE(LoadBytes(giftest::MakeGif(1, 1, kColours, many)));
  EXPECT_EQ(picture.GetFrameCount(), static_cast<int>(CPictureEx::kMaxFrames));
  // Frames of a large screen stop at the pixel budget.
  std::vector<giftest::Frame> big(20, giftest::Solid(0, 0, 1, 1, 1, 1));
  ASSERT_TRUE(LoadBytes(giftest::MakeGif(4096, 4096, kColours, big)));
  EXPECT_EQ(picture.GetFrameCount(), static_cast<int>(CPictureEx::kMaxFramePixels / (4096LL * 4096)));
}

TEST_F(PictureTest, ThumbnailFitsThePictureInTheBox) {
  const struct {
    int pw, ph;
    RECT drawn;
  } cases[] = {{200, 100, {0, 0, 100, 50}}, {100, 100, {25, 0, 75, 50}}, {300, 100, {0, 8, 100, 41}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(LoadBytes(giftest::MakeGif(c.pw, c.ph, kColours, {giftest::Solid(0, 0, c.pw, c.ph, 2, 5)})));
    picture.SetThumbSize({100, 50});
    picture.MoveWindow(0, 0, 100, 50);
    picture.Draw();
    picture.UpdateWindow();
    EXPECT_EQ(Shown(c.drawn.left + 1, c.drawn.top + 1), kBlue) << c.pw;
    EXPECT_EQ(Shown(c.drawn.right - 2, c.drawn.bottom - 2), kBlue) << c.pw;
    if (c.drawn.left > 0) {
      EXPECT_EQ(Shown(c.drawn.left - 2, 10), RGB(0xEE, 0xEE, 0xEE)) << c.pw;
    }
    if (c.drawn.top > 0) {
      EXPECT_EQ(Shown(50, c.drawn.top - 2), RGB(0xEE, 0xEE, 0xEE)) << c.pw;
    }
  }
  uitest::SaveScreen(picture.m_hWnd, "picture_thumbnail");
}

}  // namespace
