// Downloads decoded into a GDI+ image (in the drawing side of Marketcore, MarketcoreDraw). The image is
// decoded on the transfer's thread, in BuildResult.
#pragma once

#include "Marketcore/AsyncHttpBase.h"
#include "gfx/gdiplus.h"

// Keeps the image even when decoding failed (the image then reports its failure). An image taken with
// GetBitmap belongs to the taker and outlives the download; one never taken is deleted with it.
class DownloadImage : public AsyncHttpBase {
 public:
  DownloadImage() = default;
  // Copies the settings; the copy holds no image (two owners of one image would delete it twice).
  DownloadImage(const DownloadImage& other) : AsyncHttpBase(other) {}
  DownloadImage& operator=(const DownloadImage& other);
  ~DownloadImage() override;

  CString BuildResult(const char* data, unsigned length) override;
  Gdiplus::Image* GetBitmap();
  void CleanBitmap();

 private:
  Gdiplus::Image* m_pImage = nullptr;
  bool m_bTaken = false;
};

// Holds no image when decoding failed; deletes its image with itself.
class DownloadPicture : public AsyncHttpBase {
 public:
  DownloadPicture() = default;
  DownloadPicture(const DownloadPicture& other) : AsyncHttpBase(other) {}
  DownloadPicture& operator=(const DownloadPicture& other);
  ~DownloadPicture() override;

  CString BuildResult(const char* data, unsigned length) override;
  Gdiplus::Image* GetBitmap() const { return m_pImage; }
  void CleanBitmap();

 private:
  Gdiplus::Image* m_pImage = nullptr;
};

// Decodes picture bytes; the image reports through GetLastStatus whether it worked.
Gdiplus::Image* GdiplusLoadImage(const char* data, unsigned length);
