// A frame palette for drawing tests: bitmaps written as BMP files under a temporary folder and listed
// by name, so palette lookups load real files. Each picture is given as a function of its pixels.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Palette.h"
#include "gfx/atlimage.h"

namespace wtest {

class SkinPalette {
 public:
  SkinPalette() : palette(new CTVPalette) {
    folder = std::filesystem::temp_directory_path() / ("vz_skin_" + std::to_string(::getpid()) + "_" +
                                                       std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder);
  }
  ~SkinPalette() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  SkinPalette(const SkinPalette&) = delete;
  SkinPalette& operator=(const SkinPalette&) = delete;

  // Writes a w x h picture and lists it under `name`.
  void Add(const std::wstring& name, int w, int h, const std::function<COLORREF(int, int)>& pixel) {
    ATL::CImage image;
    ASSERT_TRUE(image.Create(w, h, 32));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.SetPixel(x, y, pixel(x, y));
    const std::filesystem::path file = folder / (std::to_string(count++) + ".bmp");
    ASSERT_EQ(image.Save(file.wstring().c_str()), S_OK);
    palette->m_mapBitmaps[name] = file.wstring();
  }
  void AddSolid(const std::wstring& name, int w, int h, COLORREF colour) {
    Add(name, w, h, [colour](int, int) { return colour; });
  }
  // Three states side by side (normal, hover, pressed), each `w` wide.
  void AddStates(const std::wstring& name, int w, int h, COLORREF normal, COLORREF hover, COLORREF pressed) {
    Add(name, 3 * w, h, [=](int x, int) { return x < w ? normal : x < 2 * w ? hover : pressed; });
  }

  CComPtr<CTVPalette> palette;
  std::filesystem::path folder;
  int count = 0;
};

}  // namespace wtest
