// What the window tests share: the UI library started on the offscreen
// platform for the whole program, a test window class whose procedure
// records every message, pumping the loop, and pictures under screens/.
#pragma once

#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <vector>

#include "gfx/gdi.h"
#include "ui/app.h"
#include "ui/qt_seam.h"
#include "win/input.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace uitest {

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// Every message any test window got, in order.
std::vector<Seen>& Log();
// The message numbers of the log (optionally of one window), with the
// messages in `skip` left out.
std::vector<UINT> Messages(HWND only = nullptr, const std::vector<UINT>& skip = {});
// Only the messages in `keep`.
std::vector<Seen> Only(const std::vector<UINT>& keep, HWND only = nullptr);

// Per-window handler run before recording; return true to answer with *result.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>;
void SetHandler(HWND hwnd, Handler h);

// A window of the test class ("VzUiTest", CS_DBLCLKS with `dblclks`), white background.
HWND MakeWindow(DWORD style, RECT rc, HWND parent = nullptr, DWORD exStyle = 0, bool dblclks = false);

// Dispatches until the queue is empty (Qt's events included), then lets
// Qt deliver what it holds for a few rounds.
void Pump();
QWidget* Widget(HWND hwnd);
// Writes screens/<name>.png of the window; returns the path.
std::string SaveScreen(HWND hwnd, const std::string& name);
// The window's on-screen picture (Qt's grab), pixel colour as COLORREF.
COLORREF ShownPixel(HWND hwnd, int x, int y);
// Destroys every window the tests made and clears the log.
void Reset();

}  // namespace uitest
