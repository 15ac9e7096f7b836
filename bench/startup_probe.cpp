// Whole-program figures of Tilora as a player sees them, taken from outside the program on the
// X server that shows it (bench/startup-bench.sh runs it under a private Xvfb with openbox):
//
//   startup_probe startup MODE REFERENCES RUNS TILORA BARE_WINDOW
//     exec to the splash on the screen, beside exec to the fill of a bare SDL window of the same
//     size, interleaved; one table row with medians, ranges and their ratio.
//   startup_probe size-change REFERENCE_ROOT CYCLES TILORA
//     click on the size button to the new client size with the new scene on the screen, for
//     half -> full -> quarter -> half, CYCLES times; one table row per change.
//   startup_probe settled MODE REFERENCES IDLE_SECONDS TILORA BARE_WINDOW
//     processor time and wake-ups while idle on the board, then peak and resident memory, beside
//     the resident memory of the bare SDL window of that size.
//
// MODE is the size mode (0 full, 1 half, 2 quarter), which the caller has put in the preferences
// file the program reads. REFERENCES is a folder of tilora_reference_pictures for that mode;
// REFERENCE_ROOT holds one such folder per mode, named 0, 1 and 2.
#include <signal.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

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

// The size button steps half -> full -> quarter -> half.
constexpr std::array<int, 3> NextSizeMode = {2, 0, 1};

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

std::optional<Run> StartAndWaitFor(XWatch& watch, const std::vector<std::string>& argv,
                                   const PictureProbe& picture) {
  ForgetEarlierWindows(watch);
  Run run{.started = Clock::now()};
  run.pid = StartProgram(argv);
  if (run.pid == -1) {
    std::fprintf(stderr, "cannot start %s\n", argv[0].c_str());
    return std::nullopt;
  }
  const Clock::time_point deadline = run.started + ShowLimit;
  const std::optional<Window> window = WaitForWindowOf(watch, run.pid, deadline);
  const std::optional<Clock::time_point> shown =
      window ? WaitForPicture(watch, *window, picture, deadline) : std::nullopt;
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

bool CloseAndWait(XWatch& watch, const Run& run) {
  RequestClose(watch, run.window);
  const std::optional<int> status = WaitForExit(run.pid, ExitLimit);
  if (status != 0) {
    std::fprintf(stderr, "the program did not end with exit code 0 on its close request\n");
    return false;
  }
  return true;
}

std::optional<double> TimeToPicture(XWatch& watch, const std::vector<std::string>& argv,
                                    const PictureProbe& picture) {
  const std::optional<Run> run = StartAndWaitFor(watch, argv, picture);
  if (!run || !CloseAndWait(watch, *run)) {
    return std::nullopt;
  }
  return Milliseconds(run->shown - run->started).count();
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

// The two programs in turn, each starting first in every other run, so that a drift in the
// machine's load falls on both alike.
bool MeasureStartup(XWatch& watch, int mode, const std::string& references, int runs,
                    const std::string& game, const std::string& bare) {
  const DisplaySize& size = DisplaySizes[mode];
  const std::optional<Picture> splash =
      ReadReference(references, "splash.ppm", size.windowWidth, size.windowHeight);
  if (!splash) {
    return false;
  }
  const PictureProbe gameProbe = WholePictureProbe(*splash);
  const PictureProbe bareProbe =
      FilledWindowProbe(size.windowWidth, size.windowHeight, BareFillColour);
  const std::vector<std::string> bareArgv = BareWindowArgv(bare, size);
  std::vector<double> gameTimes;
  std::vector<double> bareTimes;
  for (int run = 0; run < runs; ++run) {
    for (const bool gameTurn : {run % 2 == 0, run % 2 != 0}) {
      const std::optional<double> ms = gameTurn ? TimeToPicture(watch, {game}, gameProbe)
                                                : TimeToPicture(watch, bareArgv, bareProbe);
      if (!ms) {
        return false;
      }
      (gameTurn ? gameTimes : bareTimes).push_back(*ms);
    }
  }
  const Spread gameSpread = SpreadOf(gameTimes);
  const Spread bareSpread = SpreadOf(bareTimes);
  std::printf("| %s (%d × %d) | %s | %s | %.2f |\n", size.name, size.windowWidth, size.windowHeight,
              SpreadText(gameSpread).c_str(), SpreadText(bareSpread).c_str(),
              gameSpread.median / bareSpread.median);
  return true;
}

std::optional<double> TimeSizeChange(XWatch& watch, const Run& run, int from,
                                     const PictureProbe& target) {
  const DisplaySize& size = DisplaySizes[from];
  MovePointerInto(watch, run.window, size.tileSize * 7 / 2, size.tileSize / 2);
  std::this_thread::sleep_for(PointerSettleTime);
  const Clock::time_point clicked = Clock::now();
  ClickLeftButton(watch);
  const std::optional<Clock::time_point> shown =
      WaitForPicture(watch, run.window, target, clicked + ShowLimit);
  if (!shown) {
    std::fprintf(stderr, "the size change from %s never showed the new scene\n", size.name);
    return std::nullopt;
  }
  std::this_thread::sleep_for(SizeChangeSettleTime);
  return Milliseconds(*shown - clicked).count();
}

void PrintSizeChanges(const std::array<std::vector<double>, 3>& timesInto) {
  for (const int into : {0, 2, 1}) {
    const int from = NextSizeMode[NextSizeMode[into]];
    std::printf("| %s → %s | %s |\n", DisplaySizes[from].name, DisplaySizes[into].name,
                SpreadText(SpreadOf(timesInto[into])).c_str());
  }
}

bool RunSizeCycles(XWatch& watch, const Run& run, const std::array<PictureProbe, 3>& scenes,
                   int cycles) {
  std::array<std::vector<double>, 3> timesInto;
  int mode = 1;
  for (int change = 0; change < cycles * 3; ++change) {
    const int into = NextSizeMode[mode];
    const std::optional<double> ms = TimeSizeChange(watch, run, mode, scenes[into]);
    if (!ms) {
      return false;
    }
    timesInto[into].push_back(*ms);
    mode = into;
  }
  PrintSizeChanges(timesInto);
  return true;
}

// The program must start at half size.
bool MeasureSizeChanges(XWatch& watch, const std::string& referenceRoot, int cycles,
                        const std::string& game) {
  if (!HasXTest(watch)) {
    std::fprintf(stderr, "the X server has no XTEST extension to click with\n");
    return false;
  }
  std::array<PictureProbe, 3> scenes;
  for (int mode = 0; mode < 3; ++mode) {
    std::optional<PictureProbe> scene =
        ReadBoardSceneProbe(mode, referenceRoot + "/" + std::to_string(mode));
    if (!scene) {
      return false;
    }
    scenes[mode] = std::move(*scene);
  }
  const std::optional<Run> run = StartAndWaitFor(watch, {game}, scenes[1]);
  if (!run) {
    return false;
  }
  const bool moved = MoveToTopLeft(watch, run->window, Clock::now() + ShowLimit);
  if (!moved) {
    std::fprintf(stderr, "the window manager did not move the window\n");
  }
  const bool measured = moved && RunSizeCycles(watch, *run, scenes, cycles);
  return CloseAndWait(watch, *run) && measured;
}

// The processor time before the idle span is that of the start-up and the opening; it also shows
// that the readings work where the idle span reads zero.
void PrintSettledFigures(const DisplaySize& size, const ProcessorUse& before,
                         const ProcessorUse& after, const MemoryUse& memory,
                         const MemoryUse& bareMemory) {
  const int64_t idleTicks = after.clockTicks - before.clockTicks;
  std::printf("| %s | %.1f MiB | %.1f MiB | %.1f MiB | %.0f ms | %lld ticks | %.3f ms | %lld |\n",
              size.name, memory.peakKb / 1024.0, memory.residentKb / 1024.0,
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
  return CloseAndWait(watch, *run) ? memory : std::nullopt;
}

bool MeasureSettled(XWatch& watch, int mode, const std::string& references, int idleSeconds,
                    const std::string& game, const std::string& bare) {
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
  if (!CloseAndWait(watch, *run)) {
    return false;
  }
  const std::optional<MemoryUse> bareMemory = BareWindowMemory(watch, DisplaySizes[mode], bare);
  if (!before || !after || !memory || !bareMemory) {
    std::fprintf(stderr, "cannot read the programs' figures from /proc\n");
    return false;
  }
  PrintSettledFigures(DisplaySizes[mode], *before, *after, *memory, *bareMemory);
  return true;
}

bool RunCommand(XWatch& watch, int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  int mode = 0;
  int count = 0;
  if (command == "startup" && argc == 7) {
    return ParseSizeMode(argv[2], mode) && ParseCount(argv[4], count) &&
           MeasureStartup(watch, mode, argv[3], count, argv[5], argv[6]);
  }
  if (command == "size-change" && argc == 5) {
    return ParseCount(argv[3], count) && MeasureSizeChanges(watch, argv[2], count, argv[4]);
  }
  if (command == "settled" && argc == 7) {
    return ParseSizeMode(argv[2], mode) && ParseCount(argv[4], count) &&
           MeasureSettled(watch, mode, argv[3], count, argv[5], argv[6]);
  }
  std::fprintf(stderr,
               "usage: %s startup MODE REFERENCES RUNS TILORA BARE_WINDOW\n"
               "       %s size-change REFERENCE_ROOT CYCLES TILORA\n"
               "       %s settled MODE REFERENCES IDLE_SECONDS TILORA BARE_WINDOW\n",
               argv[0], argv[0], argv[0]);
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
