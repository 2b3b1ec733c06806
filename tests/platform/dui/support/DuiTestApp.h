// What the kit tests share: the UI library started offscreen for the whole
// program, pumping the loop, pictures under screens/ and pixel reads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

namespace duitest {

// A skinned window built from skin text, recording the notifications it
// gets as "type:name".
class TestWindow : public DuiLib::WindowImplBase {
 public:
  explicit TestWindow(std::string skinUtf8, int dpi = 100);
  ~TestWindow() override;

  // Creates a visible popup of the given size at (x, y) and paints it once.
  HWND Open(int cx, int cy, HWND owner = nullptr, int x = 100, int y = 100);

  std::vector<std::string> notes;
  int finalMessages = 0;
  int initWindowCalls = 0;
  bool deleteOnFinal = false;
  int* finalCounter = nullptr;  // survives the object when it deletes itself
  std::function<DuiLib::CControlUI*(LPCTSTR)> create;
  std::function<void(DuiLib::TNotifyUI&)> onNotify;
  std::function<LRESULT(WPARAM)> onKey;

  DuiLib::CPaintManagerUI& Pm() { return m_pm; }
  DuiLib::CControlUI* Find(LPCTSTR name) { return m_pm.FindControl(name); }

  void Notify(DuiLib::TNotifyUI& msg) override;
  void InitWindow() override { ++initWindowCalls; }
  void PreInitWindow() override;
  void OnFinalMessage(HWND hWnd) override;
  DuiLib::CControlUI* CreateControl(LPCTSTR className) override;
  LRESULT ResponseDefaultKeyEvent(WPARAM key) override;

 protected:
  DuiLib::CDuiString GetSkinFile() override { return m_skin; }
  LPCTSTR GetWindowClassName() const override { return L"DuiTestWindow"; }

 private:
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  DuiLib::CDuiString m_skin;
  int m_dpi;
};

std::string Utf8(const DuiLib::CDuiString& s);
// Mouse input as the window system delivers it (the pointer is over hwnd).
void MouseMove(HWND hwnd, int x, int y);
void MouseDown(HWND hwnd, int x, int y);
void MouseUp(HWND hwnd, int x, int y);
void Click(HWND hwnd, int x, int y);
void Key(HWND hwnd, UINT vk);

}  // namespace duitest

namespace duitest {
// One picture of the window for many pixel reads (Pixel grabs each time).
class Picture {
 public:
  explicit Picture(HWND hwnd);
  ~Picture();
  COLORREF At(int x, int y) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};
}  // namespace duitest
