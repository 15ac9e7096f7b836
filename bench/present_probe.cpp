// A tile move at full size on the platform's shell, timed from inside: a board of sixteen cells
// is drawn and shown, then each move is one pass that draws two cells anew, as DrawTiles does
// after a move, and the probe prints the time from the pass's start to the end of its
// EndCanvasDrawing. Between moves the shell handles its messages in a 10 ms timer wait, as the
// game waits for the next click. Usage: present_probe [MOVES]; bench/present-bench.sh runs it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "artwork/image_slots.h"
#include "platform/shell.h"

namespace {

constexpr int CellWidth = 288;
constexpr int CellHeight = 352;
constexpr int Columns = 4;
constexpr ImageSlot FirstCellSlot = 1;

bool MakeCells() {
  for (int cell = 0; cell < Columns * Columns; ++cell) {
    const auto shade = static_cast<uint8_t>(12 * cell);
    if (!CreateSolidImage(FirstCellSlot + cell, CellWidth, CellHeight, shade, 200 - shade, 90)) {
      return false;
    }
  }
  return true;
}

void DrawCell(Picture& canvas, int cell, int slotCell) {
  DrawImageSlot(canvas, FirstCellSlot + slotCell, (cell % Columns) * CellWidth,
                (cell / Columns) * CellHeight);
}

void DrawBoard() {
  if (Picture* canvas = BeginCanvasDrawing()) {
    for (int cell = 0; cell < Columns * Columns; ++cell) {
      DrawCell(*canvas, cell, cell);
    }
    EndCanvasDrawing();
  }
}

// The tile of the cell before the last slides into the last and back, each move two cells.
double MoveMicroseconds(int move) {
  const auto start = std::chrono::steady_clock::now();
  if (Picture* canvas = BeginCanvasDrawing()) {
    const bool out = move % 2 == 0;
    DrawCell(*canvas, 14, out ? 15 : 14);
    DrawCell(*canvas, 15, out ? 14 : 15);
    EndCanvasDrawing();
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(end - start).count();
}

void HandleMessagesFor10Ms() {
  StartTimer(0, 10);
  while (WaitEvent().kind != GameEventKind::TimerTick) {
  }
  StopTimer(0);
}

}  // namespace

int main(int argc, char** argv) {
  const int moves = argc > 1 ? std::atoi(argv[1]) : 200;
  if (moves < 1 || !OpenGameWindow(Columns * CellWidth, Columns * CellHeight, "present probe") ||
      !CreateCanvas(WindowClientWidth(), WindowClientHeight()) || !MakeCells()) {
    std::fprintf(stderr, "present probe: no window\n");
    return 1;
  }
  DrawBoard();
  ShowGameWindow();
  HandleMessagesFor10Ms();
  std::vector<double> times;
  for (int move = 0; move < moves; ++move) {
    times.push_back(MoveMicroseconds(move));
    HandleMessagesFor10Ms();
  }
  CloseGameWindow();
  std::sort(times.begin(), times.end());
  std::printf("tile move, %d moves: median %.0f us, 10%% %.0f us, 90%% %.0f us\n", moves,
              times[times.size() / 2], times[times.size() / 10], times[times.size() * 9 / 10]);
  return 0;
}
