// What the window manager keeps of each window beyond its procedure: the tree,
// rectangles, styles, text, update region and surface, and each thread's
// input state. Everything here is guarded by TreeLock(); never send a message
// or call the surface backend while holding it. Lock order: a queue's mutex,
// then TreeLock.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "message_internal.h"
#include "win/input.h"
#include "win/paint.h"
#include "win/surface_backend.h"
#include "win/windowpos.h"

namespace pf::detail {

struct WindowState {
  HWND hwnd = nullptr;
  DWORD tid = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT classStyle = 0;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::wstring className;
  bool messageOnly = false;
  HWND parent = nullptr;       // WS_CHILD: the parent; otherwise the owner
  std::vector<HWND> children;  // z-order, top first
  RECT rect{};                 // parent's client coordinates, or the screen's
  RECT normalRect{};           // to come back to from maximized or minimized
  std::wstring text;
  LONG_PTR id = 0;
  std::vector<RECT> update;  // client coordinates; empty: nothing to paint
  bool erase = false;
  bool surface = false;
  bool destroying = false;
  std::map<std::wstring, HANDLE> props;  // SetProp names, upper-cased: they compare without case
};

// Per thread, as the original platform keeps them per input queue.
struct ThreadInput {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HWND mouseWindow = nullptr;  // where the last mouse message went
  HWND trackLeave = nullptr;
  HWND trackHover = nullptr;
  DWORD hoverTime = 400;
  POINT lastPos{};
  BYTE keys[256] = {};       // as of the input message being handled: 0x80 down, 0x01 toggled
  BYTE asyncKeys[256] = {};  // as the input arrived
};

// The key and button state a keyboard or mouse message carries, taken when
// the message reaches its window procedure (GetKeyState's view).
void NoteInputMessage(UINT message, WPARAM wParam, LPARAM lParam);

std::mutex& TreeLock();
WindowState* StateLocked(HWND hwnd);
ThreadInput& InputLocked(DWORD tid);
// Top-level windows (owned or not), top of the z-order first.
std::vector<HWND>& TopLevelsLocked();
// The sibling list hwnd is in.
std::vector<HWND>& SiblingsLocked(const WindowState& s);

// From window.cpp's creation and teardown.
void AddState(std::unique_ptr<WindowState> s);
void RemoveState(HWND hwnd);

// read(state) under TreeLock; `fail` with ERROR_INVALID_WINDOW_HANDLE when
// there is no such window.
template <class R, class F>
R ReadState(HWND hwnd, R fail, F read) {
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hwnd);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return fail;
  }
  return read(*s);
}

// Copies under the lock, for code that then sends messages.
bool CopyState(HWND hwnd, WindowState* out);
bool IsChildStyle(const WindowState& s);
RECT ClientRectOf(const WindowState& s);
// Screen position of the client origin.
POINT ClientOriginLocked(const WindowState& s);
bool VisibleLocked(const WindowState& s);

// Runs fn on the window's thread: directly when that is the calling thread,
// else through a send to the window (the caller waits). False when the window
// is gone.
bool RunOnWindowThread(HWND hwnd, const std::function<void()>& fn);
// The backend when hwnd lives on the backend's thread and has a surface.
SurfaceBackend* SurfaceOf(HWND hwnd);
SurfaceBackend* BackendForThread(DWORD tid);
// Gives hwnd (and its visible children) a surface when it should have one.
void EnsureSurface(HWND hwnd);

// Window manager parts of DefWindowProc; true when msg was one of theirs.
bool DefaultPosition(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
bool DefaultInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
bool DefaultPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Teardown helpers: focus, capture and activation leave a window being destroyed.
void ReleaseInputOf(HWND hwnd);
// The private message that carries RunOnWindowThread; CallWindow runs it.
UINT RunMessage();
bool RunIfRunMessage(UINT msg, LPARAM lParam);

// Queue hooks (message.cpp): the window system's events, and WM_PAINT.
bool HasSystemPump();
void PumpSystemEvents(DWORD waitMs);
bool TakePaintMessage(DWORD tid, HWND filter, MSG* out);

}  // namespace pf::detail
