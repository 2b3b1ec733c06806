// What the kit tests share: the UI library started offscreen for the whole
// program, pumping the loop, pictures under screens/ and pixel reads.
#pragma once

#include <string>

#include "dui/UIlib.h"

namespace duitest {

// Dispatches until the queue is empty, Qt's events included.
void Pump();
// Writes screens/<name>.png of the window; returns the path.
std::string SaveScreen(HWND hwnd, const std::string& name);
// The window's shown pixel as 0xAARRGGBB-less COLORREF; CLR_INVALID outside.
COLORREF Pixel(HWND hwnd, int x, int y);
// A scratch folder for skin files of one test (made empty); ends with '/'.
std::wstring ScratchDir(const std::string& name);
void WriteFile(const std::wstring& path, const std::string& utf8);

}  // namespace duitest
