#include "Marketcore/DownloadImage.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

const CString kNoBody = L"接收网络数据错误！";

}  // namespace

Gdiplus::Image* GdiplusLoadImage(const char* data, unsigned length) {
  // The drawing layer decodes from files: the bytes go through a private temporary file.
  const char* dir = getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/vzimg_XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return new Gdiplus::Image(L"");
  bool written = true;
  for (unsigned done = 0; written && done < length;) {
    const ssize_t n = write(fd, data + done, length - done);
    written = n > 0;
    if (written) done += static_cast<unsigned>(n);
  }
  close(fd);
  const std::wstring wide(path.begin(), path.end());
  auto* image = new Gdiplus::Image(written ? wide.c_str() : L"");
  unlink(path.c_str());
  return image;
}

DownloadImage& DownloadImage::operator=(const DownloadImage& other) {
  if (this != &other) AsyncHttpBase::operator=(other);
  return *this;
}

DownloadImage::~DownloadImage() {
  Stop();
  WaitForEnd(0xFFFFFFFF);
  if (!m_bTaken) delete m_pImage;
}

CString DownloadImage::BuildResult(const char* data, unsigned length) {
  if (!data || !length) return kNoBody;
  if (!m_bTaken) delete m_pImage;
  m_pImage = GdiplusLoadImage(data, length);
  m_bTaken = false;
  return CString();
}

Gdiplus::Image* DownloadImage::GetBitmap() {
  if (m_pImage) m_bTaken = true;
  return m_pImage;
}

void DownloadImage::CleanBitmap() {
  delete m_pImage;
  m_pImage = nullptr;
  m_bTaken = false;
}

DownloadPicture& DownloadPicture::operator=(const DownloadPicture& other) {
  if (this != &other) AsyncHttpBase::operator=(other);
  return *this;
}

DownloadPicture::~DownloadPicture() {
  Stop();
  WaitForEnd(0xFFFFFFFF);
  delete m_pImage;
}

CString DownloadPicture::BuildResult(const char* data, unsigned length) {
  if (!data || !length) return kNoBody;
  Gdiplus::Image* image = GdiplusLoadImage(data, length);
  if (image->GetLastStatus() != Gdiplus::Ok) {
    delete image;
    image = nullptr;
  }
  delete m_pImage;
  m_pImage = image;
  return CString();
}

void DownloadPicture::CleanBitmap() {
  delete m_pImage;
  m_pImage = nullptr;
}
