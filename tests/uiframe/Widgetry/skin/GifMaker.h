// Writes small GIF files for the picture tests and the fuzz seeds. The picture data is coded with a clear
// code before every pixel, so the code width never grows: valid, if not small.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/gditypes.h"

namespace giftest {

struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;  // colour indices, rows top-down
  int delay = -1;               // hundredths of a second; -1: no control block
  int disposal = 0;
};

inline void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// `colours` holds 2, 4, 8, ... entries; `background` indexes them.
inline std::vector<uint8_t> MakeGif(int width, int height, const std::vector<COLORREF>& colours,
                                    const std::vector<Frame>& frames, int background = 0,
                                    const char* version = "89a") {
  std::vector<uint8_t> out{'G', 'I', 'F', static_cast<uint8_t>(version[0]), static_cast<uint8_t>(version[1]),
                           static_cast<uint8_t>(version[2])};
  Put16(out, width);
  Put16(out, height);
  int bits = 1;
  while ((1u << bits) < colours.size()) ++bits;
  out.push_back(static_cast<uint8_t>(0x80 | (bits - 1)));
  out.push_back(static_cast<uint8_t>(background));
  out.push_back(0);
  for (COLORREF c : colours) {
    out.push_back(GetRValue(c));
    out.push_back(GetGValue(c));
    out.push_back(GetBValue(c));
  }
  const int minCode = bits < 2 ? 2 : bits;
  for (const Frame& f : frames) {
    if (f.delay >= 0) {
      out.insert(out.end(), {0x21, 0xF9, 0x04, static_cast<uint8_t>((f.disposal & 7) << 2)});
      Put16(out, f.delay);
      out.insert(out.end(), {0x00, 0x00});
    }
    out.push_back(0x2C);
    Put16(out, f.left);
    Put16(out, f.top);
    Put16(out, f.width);
    Put16(out, f.height);
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(minCode));
    const int width = minCode + 1, clear = 1 << minCode, end = clear + 1;
    std::vector<uint8_t> data;
    uint32_t acc = 0;
    int have = 0;
    auto put = [&](int code) {
      acc |= static_cast<uint32_t>(code) << have;
      have += width;
      while (have >= 8) {
        data.push_back(static_cast<uint8_t>(acc & 0xFF));
        acc >>= 8;
        have -= 8;
      }
    };
    for (uint8_t p : f.pixels) put(clear), put(p);
    put(end);
    if (have > 0) data.push_back(static_cast<uint8_t>(acc & 0xFF));
    for (size_t at = 0; at < data.size(); at += 255) {
      const size_t n = data.size() - at < 255 ? data.size() - at : 255;
      out.push_back(static_cast<uint8_t>(n));
      out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}

inline Frame Solid(int left, int top, int width, int height, uint8_t index, int delay, int disposal = 0) {
  return {left, top, width, height, std::vector<uint8_t>(static_cast<size_t>(width * height), index), delay,
          disposal};
}

// The seed set: still, animated (delays, disposals), no control block, odd version.
inline std::vector<std::vector<uint8_t>> SeedGifs() {
  const std::vector<COLORREF> colours{RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0)};
  return {
      MakeGif(8, 6, colours, {Solid(0, 0, 8, 6, 1, 10)}),
      MakeGif(8, 6, colours, {Solid(0, 0, 8, 6, 1, 7), Solid(2, 1, 4, 3, 2, 2, 3), Solid(0, 0, 2, 2, 3, 4, 2)}),
      MakeGif(8, 6, colours, {Solid(0, 0, 8, 6, 1, -1), Solid(0, 0, 8, 6, 2, -1)}),
      MakeGif(4, 4, colours, {Solid(0, 0, 4, 4, 2, 3), Solid(1, 1, 2, 2, 1, 3)}, 3, "90z"),
  };
}

}  // namespace giftest
