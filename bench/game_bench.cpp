// The game's two costly reactions on the headless shell: a size change (reload, scale, layout,
// window and canvas resize, full redraw) at each size, and a click that moves a tile, each beside
// a memcpy of the canvas in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "artwork/image_slots.h"
#include "game/artwork_preparation.h"
#include "game/events.h"
#include "game/layout.h"
#include "game/scene.h"
#include "platform/headless/headless.h"

namespace {

constexpr int64_t Megabyte = 1000 * 1000;

// The game after start-up at the size, playing, without touching any file.
GameVariables PlayingGame(SizeMode mode) {
  ResetHeadlessShell();
  FreeAllImageSlots();
  GameVariables game;
  game.sizeMode = mode;
  DealBoard(game.board, game.tileOrder);
  PrepareArtworkForSize(game);
  OpenGameWindow(game.layout.windowWidth, game.layout.windowHeight, "bench");
  CreateCanvas(WindowClientWidth(), WindowClientHeight());
  game.state = ScreenState::Playing;
  DrawFullScene(game, game.state);
  return game;
}

GameEvent ClickOnCell(const Cell& cell) {
  GameEvent event;
  event.kind = GameEventKind::CanvasClick;
  event.x = (cell.x1 + cell.x2) / 2;
  event.y = (cell.y1 + cell.y2) / 2;
  return event;
}

// The size button at the size given, leading to the next one in the cycle.
void SizeChange(benchmark::State& state) {
  const auto from = static_cast<SizeMode>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    GameVariables game = PlayingGame(from);
    GameEvent click;
    click.kind = GameEventKind::CanvasClick;
    click.x = (game.layout.sizeRect.x1 + game.layout.sizeRect.x2) / 2;
    click.y = (game.layout.sizeRect.y1 + game.layout.sizeRect.y2) / 2;
    state.ResumeTiming();
    HandleEvent(game, click);
  }
  state.SetLabel("from size " + std::to_string(from) + " to " + std::to_string(NextSizeMode(from)));
}
BENCHMARK(SizeChange)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The tile under the click slides into the empty cell and back, one DrawTiles each time, which
// copies the two cells the move changed; the bytes counted are theirs.
void TileMove(benchmark::State& state) {
  GameVariables game = PlayingGame(static_cast<SizeMode>(state.range(0)));
  const TileOrder order = {16, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 1};
  game.tileOrder = order;
  DealBoard(game.board, order);
  bool left = true;
  for (auto _ : state) {
    HandleEvent(game, ClickOnCell(left ? game.board[1][0] : game.board[0][0]));
    left = !left;
  }
  state.SetBytesProcessed(state.iterations() * 2 * game.layout.tileSize * game.layout.tileSize * 3);
}
BENCHMARK(TileMove)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void CanvasMemcpy(benchmark::State& state) {
  Layout layout;
  LayoutForSizeMode(static_cast<SizeMode>(state.range(0)), layout);
  const size_t bytes = static_cast<size_t>(layout.windowWidth) * layout.windowHeight * 3;
  std::vector<uint8_t> from(bytes, 1);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.counters["MB"] = static_cast<double>(bytes) / Megabyte;
}
BENCHMARK(CanvasMemcpy)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
