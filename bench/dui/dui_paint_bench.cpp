// A 200-control skinned dialog laid out and painted at 150 % DPI, against
// the same scene (fills, frames, texts at the same places) drawn straight
// through the GDI layer into a window of the same size, in the same run.
// Targets: the kit at most 1.5 x the baseline and under 8 ms a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "dui/UIlib.h"
#include "dui_bench_support.h"
#include "gfx/gdi.h"
#include "ui/app.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/windowpos.h"

using namespace DuiLib;

namespace {

using duibench::Drain;
using duibench::EnsureUi;

// 20 rows of 10: label, button, label, button ... with colours, borders and text.
std::wstring Skin() {
  std::wstring s = L"<Window size=\"800,560\"><Font id=\"1\" name=\"Noto Sans CJK SC\" size=\"12\"/>"
                   L"<Font id=\"2001\" name=\"Noto Sans CJK SC\" size=\"12\"/>"
                   L"<VerticalLayout bkcolor=\"#FFF4F6F8\" inset=\"8,8,8,8\" childpadding=\"2\">";
  for (int r = 0; r < 20; ++r) {
    s += L"<HorizontalLayout dpi_height=\"24\" childpadding=\"4\">";
    for (int c = 0; c < 10; ++c) {
      const std::wstring name = L"c" + std::to_wstring(r) + L"_" + std::to_wstring(c);
      if (c % 2 == 0)
        s += L"<Label name=\"" + name + L"\" dpi_font=\"1\" text=\"合约" + std::to_wstring(r * 10 + c) +
             L"\" textcolor=\"#FF333333\" bordersize=\"0,0,0,1\" bordercolor=\"#FFDCE3EB\"/>";
      else
        s += L"<Button name=\"" + name + L"\" dpi_font=\"1\" text=\"买入\" bkcolor=\"#FFE8EEF5\" "
             L"hotbkcolor=\"#FFCCE0FF\" bordersize=\"1\" bordercolor=\"#FF9AA6B5\" textcolor=\"#FF1F2D3D\"/>";
    }
    s += L"</HorizontalLayout>";
  }
  return s + L"</VerticalLayout></Window>";
}

class Dialog : public WindowImplBase {
 public:
  CDuiString GetSkinFile() override { return CDuiString(Skin().c_str()); }
  LPCTSTR GetWindowClassName() const override { return L"DuiBenchDialog"; }
  void PreInitWindow() override { m_pm.SetDPIScale(150); }
  CPaintManagerUI& Pm() { return m_pm; }
};

// What the kit drew, as plain primitives for the baseline.
struct Prim {
  RECT rc;
  DWORD bk;
  DWORD border;
  int borderSize;
  bool bottomOnly;
  std::wstring text;
  DWORD textColor;
  UINT style;
};
std::vector<Prim> g_scene;
HFONT g_font = nullptr;

LRESULT BaselineProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT all{};
  GetClientRect(h, &all);
  HBRUSH bg = CreateSolidBrush(RGB(0xF4, 0xF6, 0xF8));
  FillRect(dc, &all, bg);
  DeleteObject(bg);
  HGDIOBJ oldFont = SelectObject(dc, g_font);
  SetBkMode(dc, TRANSPARENT);
  for (Prim& p : g_scene) {
    if (p.bk) {
      HBRUSH b = CreateSolidBrush(ArgbToColorRef(p.bk));
      FillRect(dc, &p.rc, b);
      DeleteObject(b);
    }
    SetTextColor(dc, ArgbToColorRef(p.textColor));
    RECT t = p.rc;
    DrawText(dc, p.text.c_str(), -1, &t, p.style);
    HBRUSH b = CreateSolidBrush(ArgbToColorRef(p.border));
    if (p.bottomOnly) {
      RECT line{p.rc.left, p.rc.bottom - 1, p.rc.right, p.rc.bottom};
      FillRect(dc, &line, b);
    } else {
      FrameRect(dc, &p.rc, b);
    }
    DeleteObject(b);
  }
  SelectObject(dc, oldFont);
  EndPaint(h, &ps);
  return 0;
}

Dialog* g_dialog = nullptr;

Dialog* EnsureDialog() {
  EnsureUi();
  if (g_dialog) return g_dialog;
  g_dialog = new Dialog;
  g_dialog->Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0);
  UpdateWindow(g_dialog->GetHWND());
  Drain();
  for (CControlUI* c : g_dialog->Pm().FindSubControlsByClass(nullptr, L"LabelUI"))
    g_scene.push_back(Prim{c->GetPos(), 0, 0xFFDCE3EB, 1, true, c->GetText().GetString(), 0xFF333333,
                           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX});
  for (CControlUI* c : g_dialog->Pm().FindSubControlsByClass(nullptr, L"ButtonUI"))
    g_scene.push_back(Prim{c->GetPos(), 0xFFE8EEF5, 0xFF9AA6B5, 1, false, c->GetText().GetString(), 0xFF1F2D3D,
                           DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX});
  g_font = g_dialog->Pm().GetFont(2001);
  return g_dialog;
}

void BM_KitLayoutAndPaint150(benchmark::State& state) {
  Dialog* d = EnsureDialog();
  HWND h = d->GetHWND();
  for (auto _ : state) {
    d->Pm().NeedUpdate();  // layout and paint everything
    UpdateWindow(h);
  }
  state.counters["controls"] = double(g_scene.size());
}
BENCHMARK(BM_KitLayoutAndPaint150)->Unit(benchmark::kMillisecond);

void BM_GfxBaseline150(benchmark::State& state) {
  EnsureDialog();
  static HWND h = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = BaselineProc;
    wc.lpszClassName = L"DuiBenchBaseline";
    RegisterClass(&wc);
    RECT rc{};
    GetClientRect(g_dialog->GetHWND(), &rc);
    HWND w = CreateWindowEx(0, L"DuiBenchBaseline", L"base", WS_POPUP | WS_VISIBLE, 0, 0, rc.right, rc.bottom,
                            nullptr, nullptr, nullptr, nullptr);
    UpdateWindow(w);
    Drain();
    return w;
  }();
  for (auto _ : state) {
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
  }
  state.counters["controls"] = double(g_scene.size());
}
BENCHMARK(BM_GfxBaseline150)->Unit(benchmark::kMillisecond);

// A hover move from one button to the next: only the two buttons repaint.
void BM_KitHoverMove(benchmark::State& state) {
  Dialog* d = EnsureDialog();
  HWND h = d->GetHWND();
  const RECT a = d->Pm().FindControl(L"c3_1")->GetPos();
  const RECT b = d->Pm().FindControl(L"c3_3")->GetPos();
  bool toA = true;
  long long area = 0, moves = 0;
  for (auto _ : state) {
    const RECT& to = toA ? a : b;
    toA = !toA;
    pf::MouseOver(h);
    SendMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM((to.left + to.right) / 2, (to.top + to.bottom) / 2));
    RECT dirty{};
    GetUpdateRect(h, &dirty, FALSE);
    area += (dirty.right - dirty.left) * (dirty.bottom - dirty.top);
    ++moves;
    UpdateWindow(h);
  }
  RECT client{};
  GetClientRect(h, &client);
  state.counters["dirty_share_of_window"] =
      moves ? double(area) / double(moves) / double(client.right * client.bottom) : 0.0;
}
BENCHMARK(BM_KitHoverMove)->Unit(benchmark::kMicrosecond);

}  // namespace
