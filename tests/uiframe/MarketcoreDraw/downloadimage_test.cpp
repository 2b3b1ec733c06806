// Image downloads against the loopback peer: a picture decodes, other bytes do not, and who owns the
// image after the download object goes.
#include <gtest/gtest.h>

#include <fstream>

#include "DrawFixture.h"
#include "HttpFixture.h"
#include "Marketcore/DownloadImage.h"

namespace {

std::string ShippedPicture() {
  std::ifstream in(std::filesystem::path(VZ_SOURCE_DIR) / "res/white/2X/check.png", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DownloadImageTest : public mctest::HttpPeerTest {
 protected:
  static void SetUpTestSuite() {
    mctest::HttpPeerTest::SetUpTestSuite();
    peer->Script("/picture.png", {200, ShippedPicture(), "image/png", {}});
    peer->Script("/not-a-picture", {200, "plain words", "text/plain", {}});
  }
  template <class T>
  static void Run(T& download, const std::string& path) {
    mctest::EndCounter counter;
    download.OnWorkEnd += vex::delegate<void(int)>(&counter, &mctest::EndCounter::OnEnd);
    ASSERT_TRUE(download.Start(Url(path).c_str(), 5));
    mctest::AwaitEnd(counter);
  }
};

TEST_F(DownloadImageTest, PictureDecodesAndIsDeletedWithItsObject) {
  auto* picture = new DownloadPicture;
  Run(*picture, "/picture.png");
  EXPECT_TRUE(picture->GetErrorMessage().IsEmpty());
  ASSERT_TRUE(picture->GetBitmap());
  EXPECT_EQ(picture->GetBitmap()->GetWidth(), 32u);
  delete picture;  // deletes its image (the sanitizer run sees no leak)

  DownloadPicture other;
  Run(other, "/not-a-picture");
  EXPECT_TRUE(other.GetErrorMessage().IsEmpty());
  EXPECT_EQ(other.GetBitmap(), nullptr);
}

TEST_F(DownloadImageTest, ImageKeepsAFailedDecodeAndATakenImageOutlivesIt) {
  Gdiplus::Image* taken = nullptr;
  {
    DownloadImage image;
    Run(image, "/picture.png");
    taken = image.GetBitmap();
    ASSERT_TRUE(taken);
  }
  EXPECT_EQ(taken->GetHeight(), 32u);
  delete taken;

  DownloadImage failed;
  Run(failed, "/not-a-picture");
  ASSERT_TRUE(failed.GetBitmap());
  EXPECT_NE(failed.GetBitmap()->GetLastStatus(), Gdiplus::Ok);
  failed.CleanBitmap();
  EXPECT_EQ(failed.GetBitmap(), nullptr);

  DownloadImage untaken;  // never taken: deleted with the object
  Run(untaken, "/picture.png");

  DownloadImage empty;
  Run(empty, "/empty");
  EXPECT_FALSE(empty.GetErrorMessage().IsEmpty());  // no body: the base's own error text
  EXPECT_EQ(empty.GetBitmap(), nullptr);
}

}  // namespace
