// Costs of the screen operations a redraw leans on: the picture handed to
// the window, a full-screen fill, printing rows of text and drawing circles.
#include <benchmark/benchmark.h>

#include "platform/font.h"
#include "platform/screen.h"

static void BM_VisibleRgb(benchmark::State& state) {
  pf::Screen s;
  for (auto _ : state) benchmark::DoNotOptimize(s.VisibleRgb());
}
BENCHMARK(BM_VisibleRgb);

static void BM_PaintWholeScreen(benchmark::State& state) {
  pf::Screen s;
  int c = 1;
  for (auto _ : state) {
    s.Paint(320, 175, c, 15);
    c = c % 14 + 1;
  }
}
BENCHMARK(BM_PaintWholeScreen);

static void BM_PrintFullTextScreen(benchmark::State& state) {
  pf::LoadPcFonts();
  pf::Screen s;
  std::string row(80, 'W');
  for (auto _ : state)
    for (int r = 1; r <= 25; ++r) s.PrintAt(r, 1, row);
}
BENCHMARK(BM_PrintFullTextScreen);

static void BM_Circle(benchmark::State& state) {
  pf::Screen s;
  for (auto _ : state) s.Circle(320, 175, 150, 10);
}
BENCHMARK(BM_Circle);

static void BM_LineDiagonal(benchmark::State& state) {
  pf::Screen s;
  for (auto _ : state) s.Line(0, 0, 639, 349, 9, 0xCCCC);
}
BENCHMARK(BM_LineDiagonal);
