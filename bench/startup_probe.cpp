// Whole-program figures of Tilora as a player sees them, taken from outside the program on the
// X server that shows it (bench/startup-bench.sh runs it under a private Xvfb with openbox):
//
//   startup_probe startup MODE REFERENCES RUNS TILORA BARE_WINDOW PEER [BASELINE]
//     exec to the splash on the screen, beside exec to the fill of a bare SDL window of the same
//     size and exec to the first picture of the peer, SGT Fifteen (PEER, or "-" for none) at the
//     nearest tile size, all interleaved; one table row with medians, ranges and ratios. A
//     BASELINE build of the game takes its turns too and gets a row of its own.
//   startup_probe size-change REFERENCE_ROOT CYCLES TILORA BARE_WINDOW [BASELINE]
//     click on the size button to the new client size with the new scene on the screen, for
//     half -> full -> quarter -> half, CYCLES times, beside the bare SDL window that resizes
//     on a click; also the time from the new client size to the new scene, while the window
//     showed a stale frame. One table row per program and change.
//   startup_probe tile-move MODE REFERENCES CLICKS TILORA [BASELINE]
//     click on a tile beside the empty cell to its pixels on the screen, and the processor time
//     the game spends per such click, CLICKS times.
//   startup_probe settled MODE REFERENCES IDLE_SECONDS TILORA BARE_WINDOW [BASELINE]
//     processor time and wake-ups while idle on the board, then peak and resident memory, beside
//     the resident memory of the bare SDL window of that size; a row for each build.
//   startup_probe memory MODE REFERENCE_ROOT CYCLES TILORA [BASELINE]
//     resident memory settled on the board at start, and again after CYCLES rounds of the three
//     size changes back to the same size, and the peak.
//
// MODE is the size mode (0 full, 1 half, 2 quarter), which the caller has put in the preferences
// file the program reads. REFERENCES is a folder of tilora_reference_pictures for that mode;
// REFERENCE_ROOT holds one such folder per mode, named 0, 1 and 2.
#include <signal.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "game/layout.h"
#include "process_watch.h"
#include "tests/support/screen_pictures.h"
#include "window_watch.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr auto ShowLimit = std::chrono::seconds(10);
constexpr auto ExitLimit = std::chrono::milliseconds(5000);
constexpr auto PointerSettleTime = std::chrono::milliseconds(100);
constexpr auto SizeChangeSettleTime = std::chrono::milliseconds(300);
// After the board is up, the last opening tick has been handled and nothing is due any more.
constexpr auto BoardSettleTime = std::chrono::milliseconds(500);
// The bare window's fill: a flat colour, which no window shows before it is painted.
constexpr uint32_t BareFillColour = 0x3C8D2F;

// The peer's first frame: its board's white highlights and grey shadows in its middle row.
const std::vector<uint32_t> PeerBoardColours = {0xFFFFFF, 0xADADAD};

constexpr uint32_t PanelColour = 0xD9EDF0;
constexpr auto ClickSettleTime = std::chrono::milliseconds(60);
// A hand holds the button for a tenth of a second or so; the tile moves at the release.
constexpr auto ButtonHoldTime = std::chrono::milliseconds(40);
// Short enough to place a tile move within a tenth of a millisecond, long enough that the polls
// leave the X server to the game.
constexpr auto TilePollInterval = std::chrono::microseconds(100);

// A picture top row first, as 0xRRGGBB values.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// A reference picture of tilora_reference_pictures as 0xRRGGBB values.
std::optional<Picture> ReadPackedPicture(const std::string& path) {
  const std::optional<RgbPicture> ppm = ReadPpm(path);
  if (!ppm) {
    return std::nullopt;
  }
  Picture picture{ppm->width, ppm->height, {}};
  for (size_t at = 0; at < ppm->rgb.size(); at += 3) {
    picture.pixels.push_back(ppm->rgb[at] << 16 | ppm->rgb[at + 1] << 8 | ppm->rgb[at + 2]);
  }
  return picture;
}

// The rows the probes take from a reference picture lie within the size it must have.
std::optional<Picture> ReadReference(const std::string& folder, const char* name, int width,
                                     int height) {
  const std::optional<Picture> picture = ReadPackedPicture(folder + "/" + name);
  if (!picture || picture->width != width || picture->height != height) {
    std::fprintf(stderr, "%s/%s: no reference picture of %d x %d\n", folder.c_str(), name, width,
                 height);
    return std::nullopt;
  }
  return picture;
}

PixelRow RowOf(const Picture& picture, int pictureX, int pictureY, int width, int clientY) {
  const auto first =
      picture.pixels.begin() + static_cast<ptrdiff_t>(pictureY) * picture.width + pictureX;
  return PixelRow{.x = pictureX, .y = clientY, .pixels = {first, first + width}};
}

// The middle row first (it crosses the splash's lettering), then rows spread over the height.
std::vector<int> SampledRows(int height) {
  return {height / 2,     height / 8,     height * 2 / 8, height * 3 / 8,
          height * 5 / 8, height * 6 / 8, height * 7 / 8};
}

PictureProbe WholePictureProbe(const Picture& picture) {
  PictureProbe probe{.width = picture.width, .height = picture.height};
  for (const int y : SampledRows(picture.height)) {
    probe.rows.push_back(RowOf(picture, 0, y, picture.width, y));
  }
  return probe;
}

PictureProbe FilledWindowProbe(int width, int height, uint32_t colour) {
  PictureProbe probe{.width = width, .height = height};
  for (const int y : SampledRows(height)) {
    probe.rows.push_back(PixelRow{.x = 0, .y = y, .pixels = std::vector<uint32_t>(width, colour)});
  }
  return probe;
}

// The full scene: the header between the buttons (which neither the splash nor the title has,
// and which differs at every size), and the top margin of the board below it.
PictureProbe BoardSceneProbe(const DisplaySize& size, const Picture& header, const Picture& board) {
  const int middleX = size.tileSize * 3 / 4;
  const int middleWidth = size.windowWidth / 2 + size.windowWidth / 18;
  PictureProbe probe{.width = size.windowWidth, .height = size.windowHeight};
  for (const int y : {size.tileSize / 2, size.tileSize / 4, size.tileSize * 3 / 4}) {
    probe.rows.push_back(RowOf(header, middleX, y, middleWidth, y));
  }
  const int marginRow = 4;
  probe.rows.push_back(RowOf(board, 0, marginRow, size.windowWidth, size.tileSize + marginRow));
  return probe;
}

std::optional<PictureProbe> ReadBoardSceneProbe(int mode, const std::string& folder) {
  const DisplaySize& size = DisplaySizes[mode];
  const std::optional<Picture> header =
      ReadReference(folder, "header.ppm", size.windowWidth, size.tileSize);
  const std::optional<Picture> board =
      ReadReference(folder, "board.ppm", size.windowWidth, size.windowWidth);
  if (!header || !board) {
    return std::nullopt;
  }
  return BoardSceneProbe(size, *header, *board);
}

// A program started and its window found.
struct Run {
  pid_t pid = -1;
  Window window = 0;
  Clock::time_point started{};
  Clock::time_point shown{};
};

// How a program's first picture is recognised on its window: the moment it is first seen.
using FirstPictureWait =
    std::function<std::optional<Clock::time_point>(XWatch&, Window, Clock::time_point)>;

std::optional<Run> StartAndWaitFor(XWatch& watch, const std::vector<std::string>& argv,
                                   const std::vector<std::string>& environment,
                                   const FirstPictureWait& waitForPicture) {
  ForgetEarlierWindows(watch);
  Run run{.started = Clock::now()};
  run.pid = StartProgram(argv, environment);
  if (run.pid == -1) {
    std::fprintf(stderr, "cannot start %s\n", argv[0].c_str());
    return std::nullopt;
  }
  const Clock::time_point deadline = run.started + ShowLimit;
  const std::optional<Window> window = WaitForWindowOf(watch, run.pid, deadline);
  const std::optional<Clock::time_point> shown =
      window ? waitForPicture(watch, *window, deadline) : std::nullopt;
  if (!shown) {
    std::fprintf(stderr, "%s: %s\n", argv[0].c_str(),
                 window ? "the expected picture never came" : "no window appeared");
    kill(run.pid, SIGKILL);
    WaitForExit(run.pid, ExitLimit);
    return std::nullopt;
  }
  run.window = *window;
  run.shown = *shown;
  return run;
}

FirstPictureWait PictureWait(const PictureProbe& picture) {
  return [picture](XWatch& watch, Window window, Clock::time_point deadline) {
    return WaitForPicture(watch, window, picture, deadline);
  };
}

std::optional<Run> StartAndWaitFor(XWatch& watch, const std::vector<std::string>& argv,
                                   const PictureProbe& picture) {
  return StartAndWaitFor(watch, argv, {}, PictureWait(picture));
}

struct Spread {
  double median = 0;
  double least = 0;
  double most = 0;
};

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  const double median =
      values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  return Spread{.median = median, .least = values.front(), .most = values.back()};
}

std::string Formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string HexColour(uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour));
  return text;
}

std::vector<std::string> BareWindowArgv(const std::string& bare, const DisplaySize& size) {
  return {bare, std::to_string(size.windowWidth), std::to_string(size.windowHeight),
          HexColour(BareFillColour)};
}

std::string SpreadText(const Spread& spread) {
  return Formatted("%.1f ms", spread.median) + " (" + Formatted("%.1f", spread.least) + "–" +
         Formatted("%.1f", spread.most) + ")";
}

bool ParseSizeMode(const char* text, int& mode) {
  const std::string modeText = text;
  if (modeText.size() != 1 || modeText[0] < '0' || modeText[0] > '2') {
    std::fprintf(stderr, "size mode %s: expected 0, 1 or 2\n", text);
    return false;
  }
  mode = modeText[0] - '0';
  return true;
}

bool ParseCount(const char* text, int& count) {
  count = std::atoi(text);
  if (count <= 0) {
    std::fprintf(stderr, "%s: expected a positive count\n", text);
    return false;
  }
  return true;
}

// A program of a start-up comparison: how it is started and how its first picture is seen.
struct Contestant {
  std::string name;
  std::vector<std::string> argv;
  std::vector<std::string> environment;
  FirstPictureWait waitForPicture;
  std::vector<double> times{};
};

std::optional<double> TimeToPicture(XWatch& watch, const Contestant& contestant) {
  const std::optional<Run> run =
      StartAndWaitFor(watch, contestant.argv, contestant.environment, contestant.waitForPicture);
  if (!run || !CloseAndWait(watch, run->pid, run->window)) {
    return std::nullopt;
  }
  return Milliseconds(run->shown - run->started).count();
}

FirstPictureWait PeerPictureWait() {
  return [](XWatch& watch, Window window, Clock::time_point deadline) {
    return WaitForColoursInMiddleRow(watch, window, PeerBoardColours, deadline);
  };
}

std::vector<Contestant> StartupContestants(int mode, const Picture& splash, const std::string& game,
                                           const std::string& bare, const std::string& peer,
                                           const std::string& baseline) {
  const DisplaySize& size = DisplaySizes[mode];
  std::vector<Contestant> contestants = {
      {"game", {game}, {}, PictureWait(WholePictureProbe(splash))},
      {"bare SDL window",
       BareWindowArgv(bare, size),
       {},
       PictureWait(FilledWindowProbe(size.windowWidth, size.windowHeight, BareFillColour))},
  };
  if (peer != "-") {
    contestants.push_back({"SGT Fifteen",
                           {peer},
                           {"FIFTEEN_TILESIZE=" + std::to_string(size.tileSize)},
                           PeerPictureWait()});
  }
  if (!baseline.empty()) {
    contestants.push_back(
        {"baseline game", {baseline}, {}, PictureWait(WholePictureProbe(splash))});
  }
  return contestants;
}

std::string RatioText(const Spread& of, const Spread& to) {
  return Formatted("%.2f", of.median / to.median);
}

// One row per game build: its time, the yardsticks' times and its ratios to them.
void PrintStartupRow(const DisplaySize& size, const Contestant& game,
                     const std::vector<Contestant>& contestants) {
  const Spread gameSpread = SpreadOf(game.times);
  const Spread bareSpread = SpreadOf(contestants[1].times);
  const bool hasPeer = contestants.size() > 2 && contestants[2].name == "SGT Fifteen";
  const Spread peerSpread = hasPeer ? SpreadOf(contestants[2].times) : Spread{};
  std::printf("| %s (%d × %d) | %s | %s | %s | %s | %s | %s |\n", size.name, size.windowWidth,
              size.windowHeight, game.name.c_str(), SpreadText(gameSpread).c_str(),
              SpreadText(bareSpread).c_str(), hasPeer ? SpreadText(peerSpread).c_str() : "–",
              RatioText(gameSpread, bareSpread).c_str(),
              hasPeer ? RatioText(gameSpread, peerSpread).c_str() : "–");
}

// The programs in turn, the first of each run moving one place on from run to run, so that a
// drift in the machine's load falls on all alike.
bool MeasureStartup(XWatch& watch, int mode, const std::string& references, int runs,
                    const std::string& game, const std::string& bare, const std::string& peer,
                    const std::string& baseline) {
  const DisplaySize& size = DisplaySizes[mode];
  const std::optional<Picture> splash =
      ReadReference(references, "splash.ppm", size.windowWidth, size.windowHeight);
  if (!splash) {
    return false;
  }
  std::vector<Contestant> contestants =
      StartupContestants(mode, *splash, game, bare, peer, baseline);
  const size_t count = contestants.size();
  for (int run = 0; run < runs; ++run) {
    for (size_t turn = 0; turn < count; ++turn) {
      Contestant& contestant = contestants[(static_cast<size_t>(run) + turn) % count];
      const std::optional<double> ms = TimeToPicture(watch, contestant);
      if (!ms) {
        std::fprintf(stderr, "%s: no time\n", contestant.name.c_str());
        return false;
      }
      contestant.times.push_back(*ms);
    }
  }
  PrintStartupRow(size, contestants[0], contestants);
  if (!baseline.empty()) {
    PrintStartupRow(size, contestants.back(), contestants);
  }
  std::fflush(stdout);
  return true;
}

// A size change seen from outside: click to the new scene, and the stale frame before it.
struct SizeChangeTimes {
  double toScene = 0;
  double staleFrame = 0;
};

std::optional<SizeChangeTimes> TimeSizeChange(XWatch& watch, const Run& run, int from,
                                              const PictureProbe& target) {
  const DisplaySize& size = DisplaySizes[from];
  MovePointerInto(watch, run.window, size.tileSize * 7 / 2, size.tileSize / 2);
  std::this_thread::sleep_for(PointerSettleTime);
  const Clock::time_point clicked = Clock::now();
  ClickLeftButton(watch);
  const std::optional<PictureTimes> times =
      WaitForPictureTimes(watch, run.window, target, clicked + ShowLimit);
  if (!times) {
    std::fprintf(stderr, "the size change from %s never showed the new scene\n", size.name);
    return std::nullopt;
  }
  std::this_thread::sleep_for(SizeChangeSettleTime);
  return SizeChangeTimes{.toScene = Milliseconds(times->shown - clicked).count(),
                         .staleFrame = Milliseconds(times->shown - times->sized).count()};
}

// The changes into each size of one program.
struct SizeChangeSeries {
  std::string name;
  std::vector<std::string> argv;
  std::array<PictureProbe, 3> scenes;
  std::array<std::vector<double>, 3> toScene{};
  std::array<std::vector<double>, 3> staleFrame{};
};

bool RunSizeCycles(XWatch& watch, const Run& run, SizeChangeSeries& series, int cycles) {
  int mode = 1;
  for (int change = 0; change < cycles * 3; ++change) {
    const int into = NextSizeMode(mode);
    const std::optional<SizeChangeTimes> times =
        TimeSizeChange(watch, run, mode, series.scenes[into]);
    if (!times) {
      return false;
    }
    series.toScene[into].push_back(times->toScene);
    series.staleFrame[into].push_back(times->staleFrame);
    mode = into;
  }
  return true;
}

// One round of the program's size cycles, from a start at half size.
bool MeasureSizeCycles(XWatch& watch, SizeChangeSeries& series, int cycles) {
  const std::optional<Run> run = StartAndWaitFor(watch, series.argv, series.scenes[1]);
  if (!run) {
    return false;
  }
  const bool moved = MoveToTopLeft(watch, run->window, Clock::now() + ShowLimit);
  if (!moved) {
    std::fprintf(stderr, "the window manager did not move the window\n");
  }
  const bool measured = moved && RunSizeCycles(watch, *run, series, cycles);
  return CloseAndWait(watch, run->pid, run->window) && measured;
}

void PrintSizeChanges(const SizeChangeSeries& series, const SizeChangeSeries& bare) {
  for (const int into : {0, 2, 1}) {
    const int from = NextSizeMode(NextSizeMode(into));
    const Spread toScene = SpreadOf(series.toScene[into]);
    std::printf("| %s → %s | %s | %s | %s | %s |\n", DisplaySizes[from].name,
                DisplaySizes[into].name, series.name.c_str(), SpreadText(toScene).c_str(),
                RatioText(toScene, SpreadOf(bare.toScene[into])).c_str(),
                SpreadText(SpreadOf(series.staleFrame[into])).c_str());
  }
}

std::optional<std::array<PictureProbe, 3>> ReadBoardScenes(const std::string& referenceRoot) {
  std::array<PictureProbe, 3> scenes;
  for (int mode = 0; mode < 3; ++mode) {
    std::optional<PictureProbe> scene =
        ReadBoardSceneProbe(mode, referenceRoot + "/" + std::to_string(mode));
    if (!scene) {
      return std::nullopt;
    }
    scenes[mode] = std::move(*scene);
  }
  return scenes;
}

std::array<PictureProbe, 3> FilledWindowScenes() {
  std::array<PictureProbe, 3> scenes;
  for (int mode = 0; mode < 3; ++mode) {
    const DisplaySize& size = DisplaySizes[mode];
    scenes[mode] = FilledWindowProbe(size.windowWidth, size.windowHeight, BareFillColour);
  }
  return scenes;
}

// Every program starts at half size (the game from its preferences file). The programs take
// turns, a few cycles each, three times over.
bool MeasureSizeChanges(XWatch& watch, const std::string& referenceRoot, int cycles,
                        const std::string& game, const std::string& bare,
                        const std::string& baseline) {
  if (!HasXTest(watch)) {
    std::fprintf(stderr, "the X server has no XTEST extension to click with\n");
    return false;
  }
  const std::optional<std::array<PictureProbe, 3>> scenes = ReadBoardScenes(referenceRoot);
  if (!scenes) {
    return false;
  }
  std::vector<std::string> bareArgv = BareWindowArgv(bare, DisplaySizes[1]);
  bareArgv.push_back("resize-on-click");
  std::vector<SizeChangeSeries> programs = {{"game", {game}, *scenes},
                                            {"bare SDL window", bareArgv, FilledWindowScenes()}};
  if (!baseline.empty()) {
    programs.push_back({"baseline game", {baseline}, *scenes});
  }
  constexpr int Rounds = 3;
  const int cyclesPerRound = std::max(1, cycles / Rounds);
  for (int round = 0; round < Rounds; ++round) {
    for (SizeChangeSeries& series : programs) {
      if (!MeasureSizeCycles(watch, series, cyclesPerRound)) {
        return false;
      }
    }
  }
  for (const SizeChangeSeries& series : programs) {
    PrintSizeChanges(series, programs[1]);
  }
  std::fflush(stdout);
  return true;
}

// ---- Tile moves -------------------------------------------------------------------------------

struct CellPlace {
  int column = 0;
  int row = 0;
};

struct ClientPoint {
  int x = 0;
  int y = 0;
};

// The top-left corner of a cell in the client area, where the game's layout puts it.
ClientPoint CellCorner(int mode, CellPlace cell) {
  Layout layout;
  LayoutForSizeMode(static_cast<SizeMode>(mode), layout);
  return {layout.tilesX + cell.column * layout.tileSize,
          layout.tilesY + cell.row * layout.tileSize};
}

// The middle row of a cell as it is on the screen.
std::vector<uint32_t> CellMiddleRow(XWatch& watch, Window window, int mode, CellPlace cell) {
  const int tile = DisplaySizes[mode].tileSize;
  const ClientPoint corner = CellCorner(mode, cell);
  return ReadClientArea(watch, window, corner.x, corner.y + tile / 2, tile, 1);
}

bool ShowsEmptyCell(const std::vector<uint32_t>& row) {
  return !row.empty() &&
         std::all_of(row.begin(), row.end(), [](uint32_t pixel) { return pixel == PanelColour; });
}

std::optional<CellPlace> EmptyCellOnScreen(XWatch& watch, Window window, int mode) {
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      if (ShowsEmptyCell(CellMiddleRow(watch, window, mode, {column, row}))) {
        return CellPlace{column, row};
      }
    }
  }
  return std::nullopt;
}

CellPlace NeighbourOf(CellPlace cell) {
  return cell.column > 0 ? CellPlace{cell.column - 1, cell.row} : CellPlace{1, cell.row};
}

// Clicks the tile beside the empty cell, pressing and releasing as a hand does, and times from
// the release, where the tile moves, until the empty cell's place shows a tile.
std::optional<double> TimeTileMove(XWatch& watch, const Run& run, int mode, CellPlace empty,
                                   CellPlace tile) {
  const int side = DisplaySizes[mode].tileSize;
  const ClientPoint corner = CellCorner(mode, tile);
  MovePointerInto(watch, run.window, corner.x + side / 2, corner.y + side / 2);
  std::this_thread::sleep_for(ClickSettleTime);
  PressLeftButton(watch);
  std::this_thread::sleep_for(ButtonHoldTime);
  const Clock::time_point clicked = Clock::now();
  ReleaseLeftButton(watch);
  const Clock::time_point deadline = clicked + ShowLimit;
  while (Clock::now() < deadline) {
    if (!ShowsEmptyCell(CellMiddleRow(watch, run.window, mode, empty))) {
      return Milliseconds(Clock::now() - clicked).count();
    }
    std::this_thread::sleep_for(TilePollInterval);
  }
  std::fprintf(stderr, "the tile never moved\n");
  return std::nullopt;
}

struct TileMoveFigures {
  std::vector<double> toPixels;
  double processorMsPerClick = 0;
};

std::optional<TileMoveFigures> MeasureTileMovesOf(XWatch& watch, const std::string& program,
                                                  int mode, const PictureProbe& scene, int clicks) {
  const std::optional<Run> run = StartAndWaitFor(watch, {program}, scene);
  if (!run) {
    return std::nullopt;
  }
  std::this_thread::sleep_for(BoardSettleTime);
  std::optional<CellPlace> empty = EmptyCellOnScreen(watch, run->window, mode);
  const std::optional<ProcessorUse> before = ReadProcessorUse(run->pid);
  TileMoveFigures figures;
  for (int click = 0; empty && click < clicks; ++click) {
    const CellPlace tile = NeighbourOf(*empty);
    const std::optional<double> ms = TimeTileMove(watch, *run, mode, *empty, tile);
    empty = ms ? std::optional(tile) : std::nullopt;
    if (ms) {
      figures.toPixels.push_back(*ms);
    }
  }
  std::this_thread::sleep_for(ClickSettleTime);
  const std::optional<ProcessorUse> after = ReadProcessorUse(run->pid);
  if (!CloseAndWait(watch, run->pid, run->window) || !empty || !before || !after) {
    return std::nullopt;
  }
  figures.processorMsPerClick = (after->runNs - before->runNs) / 1e6 / clicks;
  return figures;
}

bool MeasureTileMoves(XWatch& watch, int mode, const std::string& references, int clicks,
                      const std::vector<std::pair<std::string, std::string>>& programs) {
  const std::optional<PictureProbe> scene = ReadBoardSceneProbe(mode, references);
  if (!scene || !HasXTest(watch)) {
    return false;
  }
  for (const auto& [name, program] : programs) {
    const std::optional<TileMoveFigures> figures =
        MeasureTileMovesOf(watch, program, mode, *scene, clicks);
    if (!figures) {
      return false;
    }
    std::printf("| %s | %s | %s | %.2f ms |\n", DisplaySizes[mode].name, name.c_str(),
                (Formatted("%.2f ms", SpreadOf(figures->toPixels).median) + " (" +
                 Formatted("%.2f", SpreadOf(figures->toPixels).least) + "–" +
                 Formatted("%.2f", SpreadOf(figures->toPixels).most) + ")")
                    .c_str(),
                figures->processorMsPerClick);
  }
  std::fflush(stdout);
  return true;
}

// ---- Memory after size changes ----------------------------------------------------------------

// The size button, clicked three times: every size once, back to the first.
bool CycleThroughSizes(XWatch& watch, const Run& run, int mode,
                       const std::array<PictureProbe, 3>& scenes) {
  for (int change = 0; change < 3; ++change) {
    if (!TimeSizeChange(watch, run, mode, scenes[NextSizeMode(mode)])) {
      return false;
    }
    mode = NextSizeMode(mode);
  }
  return true;
}

bool MeasureMemoryOf(XWatch& watch, const std::string& name, const std::string& program, int mode,
                     const std::array<PictureProbe, 3>& scenes, int cycles) {
  const std::optional<Run> run = StartAndWaitFor(watch, {program}, scenes[mode]);
  if (!run) {
    return false;
  }
  std::this_thread::sleep_for(BoardSettleTime);
  const std::optional<MemoryUse> atStart = ReadMemoryUse(run->pid);
  bool cycled = MoveToTopLeft(watch, run->window, Clock::now() + ShowLimit);
  for (int cycle = 0; cycled && cycle < cycles; ++cycle) {
    cycled = CycleThroughSizes(watch, *run, mode, scenes);
  }
  std::this_thread::sleep_for(BoardSettleTime);
  const std::optional<MemoryUse> afterCycles = ReadMemoryUse(run->pid);
  if (!CloseAndWait(watch, run->pid, run->window) || !cycled || !atStart || !afterCycles) {
    return false;
  }
  std::printf("| %s | %s | %.1f MiB | %.1f MiB | %.2f | %.1f MiB (%.1f MB) |\n",
              DisplaySizes[mode].name, name.c_str(), atStart->residentKb / 1024.0,
              afterCycles->residentKb / 1024.0,
              static_cast<double>(afterCycles->residentKb) / atStart->residentKb,
              afterCycles->peakKb / 1024.0, afterCycles->peakKb * 1024 / 1e6);
  std::fflush(stdout);
  return true;
}

bool MeasureMemory(XWatch& watch, int mode, const std::string& referenceRoot, int cycles,
                   const std::vector<std::pair<std::string, std::string>>& programs) {
  const std::optional<std::array<PictureProbe, 3>> scenes = ReadBoardScenes(referenceRoot);
  if (!scenes || !HasXTest(watch)) {
    return false;
  }
  for (const auto& [name, program] : programs) {
    if (!MeasureMemoryOf(watch, name, program, mode, *scenes, cycles)) {
      return false;
    }
  }
  return true;
}

// The processor time before the idle span is that of the start-up and the opening; it also shows
// that the readings work where the idle span reads zero.
void PrintSettledFigures(const DisplaySize& size, const std::string& build,
                         const ProcessorUse& before, const ProcessorUse& after,
                         const MemoryUse& memory, const MemoryUse& bareMemory) {
  const int64_t idleTicks = after.clockTicks - before.clockTicks;
  std::printf(
      "| %s | %s | %.1f MiB | %.1f MiB | %.1f MiB | %.0f ms | %lld ticks | %.3f ms | %lld |\n",
      size.name, build.c_str(), memory.peakKb / 1024.0, memory.residentKb / 1024.0,
      bareMemory.residentKb / 1024.0, before.runNs / 1e6, static_cast<long long>(idleTicks),
      (after.runNs - before.runNs) / 1e6,
      static_cast<long long>(after.contextSwitches - before.contextSwitches));
  std::fflush(stdout);
}

// The yardstick's memory once its window is shown and it waits for input.
std::optional<MemoryUse> BareWindowMemory(XWatch& watch, const DisplaySize& size,
                                          const std::string& bare) {
  const PictureProbe filled =
      FilledWindowProbe(size.windowWidth, size.windowHeight, BareFillColour);
  const std::optional<Run> run = StartAndWaitFor(watch, BareWindowArgv(bare, size), filled);
  if (!run) {
    return std::nullopt;
  }
  std::this_thread::sleep_for(BoardSettleTime);
  const std::optional<MemoryUse> memory = ReadMemoryUse(run->pid);
  return CloseAndWait(watch, run->pid, run->window) ? memory : std::nullopt;
}

bool MeasureSettledOf(XWatch& watch, int mode, const std::string& references, int idleSeconds,
                      const std::string& build, const std::string& game, const std::string& bare) {
  const std::optional<PictureProbe> scene = ReadBoardSceneProbe(mode, references);
  const std::optional<Run> run = scene ? StartAndWaitFor(watch, {game}, *scene) : std::nullopt;
  if (!run) {
    return false;
  }
  std::this_thread::sleep_for(BoardSettleTime);
  const std::optional<ProcessorUse> before = ReadProcessorUse(run->pid);
  std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
  const std::optional<ProcessorUse> after = ReadProcessorUse(run->pid);
  const std::optional<MemoryUse> memory = ReadMemoryUse(run->pid);
  if (!CloseAndWait(watch, run->pid, run->window)) {
    return false;
  }
  const std::optional<MemoryUse> bareMemory = BareWindowMemory(watch, DisplaySizes[mode], bare);
  if (!before || !after || !memory || !bareMemory) {
    std::fprintf(stderr, "cannot read the programs' figures from /proc\n");
    return false;
  }
  PrintSettledFigures(DisplaySizes[mode], build, *before, *after, *memory, *bareMemory);
  return true;
}

bool MeasureSettled(XWatch& watch, int mode, const std::string& references, int idleSeconds,
                    const std::vector<std::pair<std::string, std::string>>& builds,
                    const std::string& bare) {
  for (const auto& [build, game] : builds) {
    if (!MeasureSettledOf(watch, mode, references, idleSeconds, build, game, bare)) {
      return false;
    }
  }
  return true;
}

// The game, and the baseline build when one is given.
std::vector<std::pair<std::string, std::string>> GameBuilds(int argc, char** argv, int gameAt) {
  std::vector<std::pair<std::string, std::string>> builds = {{"game", argv[gameAt]}};
  if (argc > gameAt + 1) {
    builds.emplace_back("baseline game", argv[gameAt + 1]);
  }
  return builds;
}

bool RunCommand(XWatch& watch, int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  int mode = 0;
  int count = 0;
  if (command == "startup" && (argc == 8 || argc == 9)) {
    return ParseSizeMode(argv[2], mode) && ParseCount(argv[4], count) &&
           MeasureStartup(watch, mode, argv[3], count, argv[5], argv[6], argv[7],
                          argc == 9 ? argv[8] : "");
  }
  if (command == "size-change" && (argc == 6 || argc == 7)) {
    return ParseCount(argv[3], count) &&
           MeasureSizeChanges(watch, argv[2], count, argv[4], argv[5], argc == 7 ? argv[6] : "");
  }
  if (command == "tile-move" && (argc == 6 || argc == 7)) {
    return ParseSizeMode(argv[2], mode) && ParseCount(argv[4], count) &&
           MeasureTileMoves(watch, mode, argv[3], count, GameBuilds(argc, argv, 5));
  }
  if (command == "settled" && (argc == 7 || argc == 8)) {
    std::vector<std::pair<std::string, std::string>> builds = {{"game", argv[5]}};
    if (argc == 8) {
      builds.emplace_back("baseline game", argv[7]);
    }
    return ParseSizeMode(argv[2], mode) && ParseCount(argv[4], count) &&
           MeasureSettled(watch, mode, argv[3], count, builds, argv[6]);
  }
  if (command == "memory" && (argc == 6 || argc == 7)) {
    return ParseSizeMode(argv[2], mode) && ParseCount(argv[4], count) &&
           MeasureMemory(watch, mode, argv[3], count, GameBuilds(argc, argv, 5));
  }
  std::fprintf(stderr,
               "usage: %s startup MODE REFERENCES RUNS TILORA BARE_WINDOW PEER [BASELINE]\n"
               "       %s size-change REFERENCE_ROOT CYCLES TILORA BARE_WINDOW [BASELINE]\n"
               "       %s tile-move MODE REFERENCES CLICKS TILORA [BASELINE]\n"
               "       %s settled MODE REFERENCES IDLE_SECONDS TILORA BARE_WINDOW [BASELINE]\n"
               "       %s memory MODE REFERENCE_ROOT CYCLES TILORA [BASELINE]\n",
               argv[0], argv[0], argv[0], argv[0], argv[0]);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<XWatch> watch = OpenXWatch();
  if (!watch) {
    std::fprintf(stderr, "%s: needs an X display of 24-bit TrueColor (DISPLAY)\n", argv[0]);
    return 1;
  }
  const bool measured = RunCommand(*watch, argc, argv);
  CloseXWatch(*watch);
  return measured ? 0 : 1;
}
