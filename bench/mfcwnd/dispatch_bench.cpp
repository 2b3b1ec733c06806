// Every message of a CWnd goes through its message map: SendMessage to a
// window whose class maps 40 messages, against the same messages handled by
// a plain window procedure's switch, in the same run.
#include <benchmark/benchmark.h>

#include "mfc/wnd.h"

namespace {

volatile long g_sink = 0;
// Keeps the handlers' work from being optimised away (compound assignment to a volatile is deprecated).
long Sink(long v) {
  const long sum = g_sink + v;
  g_sink = sum;
  return sum;
}

class CBusyWnd : public CWnd {
 protected:
  void OnSize(UINT, int cx, int) { Sink(cx); }
  void OnMove(int x, int) { Sink(x); }
  void OnTimer(UINT_PTR id) { Sink(static_cast<long>(id)); }
  void OnLButtonDown(UINT, CPoint p) { Sink(p.x); }
  void OnLButtonUp(UINT, CPoint p) { Sink(p.x); }
  void OnLButtonDblClk(UINT, CPoint p) { Sink(p.x); }
  void OnRButtonDown(UINT, CPoint p) { Sink(p.x); }
  void OnRButtonUp(UINT, CPoint p) { Sink(p.x); }
  void OnKeyDown(UINT c, UINT, UINT) { Sink(c); }
  void OnKeyUp(UINT c, UINT, UINT) { Sink(c); }
  void OnChar(UINT c, UINT, UINT) { Sink(c); }
  void OnSetFocus(CWnd*) { Sink(1); }
  void OnKillFocus(CWnd*) { Sink(1); }
  void OnShowWindow(BOOL, UINT) { Sink(1); }
  void OnClose() { Sink(1); }
  void OnMouseLeave() { Sink(1); }
  BOOL OnMouseWheel(UINT, short d, CPoint) { return Sink(d), TRUE; }
  void OnMouseMove(UINT, CPoint p) { Sink(p.x); }
  LRESULT OnUser(WPARAM w, LPARAM) { return Sink(static_cast<long>(w)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBusyWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_WM_MOUSELEAVE()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_USER + 1, OnUser)
  ON_MESSAGE(WM_USER + 2, OnUser)
  ON_MESSAGE(WM_USER + 3, OnUser)
  ON_MESSAGE(WM_USER + 4, OnUser)
  ON_MESSAGE(WM_USER + 5, OnUser)
  ON_MESSAGE(WM_USER + 6, OnUser)
  ON_MESSAGE(WM_USER + 7, OnUser)
  ON_MESSAGE(WM_USER + 8, OnUser)
  ON_MESSAGE(WM_USER + 9, OnUser)
  ON_MESSAGE(WM_USER + 10, OnUser)
  ON_MESSAGE(WM_USER + 11, OnUser)
  ON_MESSAGE(WM_USER + 12, OnUser)
  ON_MESSAGE(WM_USER + 13, OnUser)
  ON_MESSAGE(WM_USER + 14, OnUser)
  ON_MESSAGE(WM_USER + 15, OnUser)
  ON_MESSAGE(WM_USER + 16, OnUser)
  ON_MESSAGE(WM_USER + 17, OnUser)
  ON_MESSAGE(WM_USER + 18, OnUser)
  ON_MESSAGE(WM_USER + 19, OnUser)
  ON_MESSAGE(WM_USER + 20, OnUser)
  ON_MESSAGE(WM_USER + 21, OnUser)
  ON_MESSAGE(WM_USER + 22, OnUser)
  ON_WM_MOUSEMOVE()  // last: the longest search
END_MESSAGE_MAP()

// The same work in a window procedure's switch.
LRESULT PlainProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_SIZE: Sink(LOWORD(l)); return 0;
    case WM_MOVE: Sink(GET_X_LPARAM(l)); return 0;
    case WM_TIMER: Sink(static_cast<long>(w)); return 0;
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
      Sink(GET_X_LPARAM(l));
      return 0;
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: Sink(static_cast<long>(w)); return 0;
    case WM_SETFOCUS: case WM_KILLFOCUS: case WM_SHOWWINDOW: case WM_CLOSE: case WM_MOUSELEAVE: Sink(1); return 0;
    case WM_MOUSEWHEEL: Sink(static_cast<short>(HIWORD(w))); return TRUE;
    case WM_MOUSEMOVE: Sink(GET_X_LPARAM(l)); return 0;
    default:
      if (msg > WM_USER && msg <= WM_USER + 22) return Sink(static_cast<long>(w));
      return DefWindowProc(h, msg, w, l);
  }
}

HWND MakePlain() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = L"PfBenchPlain";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowEx(0, L"PfBenchPlain", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

void BM_MessageMap(benchmark::State& state) {
  CBusyWnd w;
  w.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  const UINT msg = static_cast<UINT>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(::SendMessage(w.m_hWnd, msg, 1, MAKELPARAM(3, 4)));
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainProc(benchmark::State& state) {
  HWND h = MakePlain();
  const UINT msg = static_cast<UINT>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(::SendMessage(h, msg, 1, MAKELPARAM(3, 4)));
  state.SetItemsProcessed(state.iterations());
  DestroyWindow(h);
}

// WM_SIZE: the first entry; WM_MOUSEMOVE: the last; WM_NCMOUSEMOVE: not mapped (the whole table, then the default).
BENCHMARK(BM_MessageMap)->Arg(WM_SIZE)->Arg(WM_MOUSEMOVE)->Arg(WM_NCMOUSEMOVE);
BENCHMARK(BM_PlainProc)->Arg(WM_SIZE)->Arg(WM_MOUSEMOVE)->Arg(WM_NCMOUSEMOVE);

}  // namespace
