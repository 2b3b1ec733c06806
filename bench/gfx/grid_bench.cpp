// A quote grid frame: 1920x1080, 60x40 text cells of mixed Chinese and
// digits in two fonts with per-cell colours, painted through the GDI layer
// and, as the baseline, with QPainter directly, in the same run.
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/gdi.h"
#include "gfx/surface.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kCols = 60, kRows = 40;
constexpr int kCellW = kWidth / kCols, kCellH = kHeight / kRows;

void EnsureApp() {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

struct Cell {
  std::wstring text;
  QString qtext;
  COLORREF color;
  COLORREF back;
  bool chinese;
};

// `frame` shifts every number, so a frame of fresh texts is none of the last.
std::vector<Cell> MakeCells(int frame = 0) {
  static const wchar_t* names[] = {L"螺纹", L"豆粕", L"沪铜", L"白糖", L"棉花", L"原油", L"黄金", L"白银"};
  static const COLORREF colors[] = {RGB(255, 60, 60), RGB(0, 230, 0), RGB(230, 230, 230), RGB(255, 255, 0)};
  std::vector<Cell> cells;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      Cell cell;
      cell.chinese = c % 6 == 0;
      cell.text = cell.chinese ? names[(r + c) % 8] : std::to_wstring(1000 + (r * 37 + c * 11 + frame * 2400) % 9000000);
      cell.qtext = QString::fromWCharArray(cell.text.c_str(), static_cast<qsizetype>(cell.text.size()));
      cell.color = colors[(r * 7 + c) % 4];
      cell.back = (r % 2) ? RGB(16, 16, 24) : RGB(0, 0, 0);
      cells.push_back(cell);
    }
  }
  return cells;
}

QColor Q(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Arg 0: the same texts every frame (a grid repainted); 1: every number new.
std::vector<std::vector<Cell>> Frames(const benchmark::State& state) {
  std::vector<std::vector<Cell>> frames;
  for (int i = 0; i < (state.range(0) != 0 ? 64 : 1); ++i) frames.push_back(MakeCells(i + 1));
  return frames;
}

void BM_GridThroughGdi(benchmark::State& state) {
  EnsureApp();
  const bool fresh = state.range(0) != 0;
  const auto frames = Frames(state);
  size_t frame = 0;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  HFONT cjk = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"微软雅黑");
  HFONT digits = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  std::vector<HBRUSH> backs = {CreateSolidBrush(RGB(0, 0, 0)), CreateSolidBrush(RGB(16, 16, 24))};
  for (auto _ : state) {
    const auto& cells = frames[frame++ % frames.size()];
    HDC dc = pf::gfx::CreateSurfaceDC(&image);
    HGDIOBJ oldFont = SelectObject(dc, cjk);
    SetBkMode(dc, TRANSPARENT);
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const Cell& cell = cells[r * kCols + c];
        RECT rc{c * kCellW, r * kCellH, (c + 1) * kCellW, (r + 1) * kCellH};
        FillRect(dc, &rc, backs[r % 2]);
        SelectObject(dc, cell.chinese ? cjk : digits);
        SetTextColor(dc, cell.color);
        DrawText(dc, cell.text.c_str(), static_cast<int>(cell.text.size()), &rc,
                 DT_SINGLELINE | DT_VCENTER | (cell.chinese ? DT_LEFT : DT_RIGHT) | DT_NOPREFIX);
      }
    }
    SelectObject(dc, oldFont);
    pf::gfx::DeleteSurfaceDC(dc);
    benchmark::DoNotOptimize(image.constBits());
  }
  if (!fresh) image.save(QStringLiteral(VZ_BIN_DIR "/../bench_gfx_grid_gdi.png"));
  for (HBRUSH b : backs) DeleteObject(b);
  DeleteObject(cjk);
  DeleteObject(digits);
}
BENCHMARK(BM_GridThroughGdi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GridDirectQt(benchmark::State& state) {
  EnsureApp();
  const bool fresh = state.range(0) != 0;
  const auto frames = Frames(state);
  size_t frame = 0;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QFont cjk(QStringLiteral("Noto Sans CJK SC"));
  cjk.setPixelSize(12);
  QFont digits(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans CJK SC")});
  digits.setPixelSize(12);
  digits.setBold(true);
  for (auto _ : state) {
    const auto& cells = frames[frame++ % frames.size()];
    QPainter p(&image);
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const Cell& cell = cells[r * kCols + c];
        const QRect rc(c * kCellW, r * kCellH, kCellW, kCellH);
        p.fillRect(rc, Q(cell.back));
        p.setFont(cell.chinese ? cjk : digits);
        p.setPen(Q(cell.color));
        p.drawText(rc, Qt::AlignVCenter | (cell.chinese ? Qt::AlignLeft : Qt::AlignRight), cell.qtext);
      }
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  if (!fresh) image.save(QStringLiteral(VZ_BIN_DIR "/../bench_gfx_grid_qt.png"));
}
BENCHMARK(BM_GridDirectQt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
