// A small program for the real-window tests: opens the platform's shell, draws a known pattern,
// prints every event it receives, and writes the picture its client area should show after each
// change.
// Usage: tilora_shell_probe WIDTH HEIGHT EXPECTED_PPM
// Like the game, it shows the error box when the window cannot be opened.
// Keys: R resizes window and canvas to 3/2 of the size, G grows only the window by 40 pixels each
// way, M draws a small mark in a pass of its own, which the shell may put up alone, E shows the
// error box; Escape ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "artwork/image_slots.h"
#include "platform/shell.h"

namespace {

constexpr uint16_t ResizeCommand = 10;
constexpr uint16_t GrowWindowCommand = 11;
constexpr uint16_t ErrorBoxCommand = 12;
constexpr uint16_t MarkCommand = 13;
constexpr uint8_t FaceLevel = 0xF0;

struct Block {
  int x, y, width, height;
  uint8_t red, green, blue;
};

// Coloured blocks in the corners and along the edges, each edge pixel row and column included,
// so a shift, a flip or a cut-off edge shows on the screen.
std::vector<Block> PatternBlocks(int width, int height) {
  return {
      {0, 0, width / 2, height / 2, 200, 30, 30},
      {width / 2, 0, width - width / 2, height / 2, 30, 160, 40},
      {0, height / 2, width / 2, height - height / 2, 20, 60, 210},
      {width / 3, height / 3, width / 3, height / 3, 250, 250, 250},
      {0, 0, width, 1, 0, 0, 0},
      {0, height - 1, width, 1, 255, 0, 255},
      {width - 1, 0, 1, height, 0, 255, 255},
      {0, 0, 1, height, 255, 255, 0},
      {width / 2, height / 2 + 3, 1, 1, 1, 2, 3},
  };
}

void DrawPattern(int width, int height) {
  Picture* canvas = BeginCanvasDrawing();
  if (canvas == nullptr) {
    return;
  }
  const ImageSlot slot = 1;
  for (const Block& block : PatternBlocks(width, height)) {
    if (CreateSolidImage(slot, block.width, block.height, block.red, block.green, block.blue)) {
      DrawImageSlot(*canvas, slot, block.x, block.y);
    }
  }
  FreeImageSlot(slot);
  EndCanvasDrawing();
}

// A block of a new colour at each mark, a little further right each time, over what is there.
void DrawMark(int marks) {
  Picture* canvas = BeginCanvasDrawing();
  if (canvas == nullptr) {
    return;
  }
  const ImageSlot slot = 1;
  const auto shade = static_cast<uint8_t>(40 * marks);
  if (CreateSolidImage(slot, 23, 11, shade, 255 - shade, 90)) {
    DrawImageSlot(*canvas, slot, canvas->width / 4 + 7 * marks, canvas->height / 4);
  }
  FreeImageSlot(slot);
  EndCanvasDrawing();
}

// The client area as it should look: the canvas in the top-left corner, the face colour around.
bool WriteExpectedPicture(const std::string& path) {
  const int width = WindowClientWidth();
  const int height = WindowClientHeight();
  const Picture* canvas = CanvasPicture();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || canvas == nullptr) {
    if (file != nullptr) {
      std::fclose(file);
    }
    return false;
  }
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t rgb[3] = {FaceLevel, FaceLevel, FaceLevel};
      if (x < canvas->width && y < canvas->height) {
        const uint8_t* pixel = PixelAt(*canvas, x, y);
        rgb[0] = pixel[2];
        rgb[1] = pixel[1];
        rgb[2] = pixel[0];
      }
      std::fwrite(rgb, 1, 3, file);
    }
  }
  return std::fclose(file) == 0;
}

void Report(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void SaveExpected(const std::string& path, int& saves) {
  if (WriteExpectedPicture(path)) {
    Report("saved " + std::to_string(++saves) + " " + std::to_string(WindowClientWidth()) + " " +
           std::to_string(WindowClientHeight()));
  }
}

std::string Describe(const GameEvent& event) {
  switch (event.kind) {
    case GameEventKind::TimerTick:
      return "tick " + std::to_string(event.timer);
    case GameEventKind::CanvasClick:
      return "click " + std::to_string(event.x) + " " + std::to_string(event.y);
    case GameEventKind::ShortcutCommand:
      return "command " + std::to_string(event.command);
    case GameEventKind::CloseRequest:
      return "close";
    case GameEventKind::None:
      break;
  }
  return "unknown";
}

void React(const GameEvent& event, const std::string& path, int& saves, int& ticks, int& marks) {
  if (event.kind == GameEventKind::TimerTick && ++ticks == 2) {
    StopTimer(event.timer);
  }
  if (event.kind != GameEventKind::ShortcutCommand) {
    return;
  }
  if (event.command == ResizeCommand) {
    ResizeGameWindow(WindowClientWidth() * 3 / 2, WindowClientHeight() * 3 / 2);
    ResizeCanvas(WindowClientWidth(), WindowClientHeight());
    SaveExpected(path, saves);
  } else if (event.command == GrowWindowCommand) {
    ResizeGameWindow(WindowClientWidth() + 40, WindowClientHeight() + 40);
    SaveExpected(path, saves);
  } else if (event.command == MarkCommand) {
    DrawMark(++marks);
    SaveExpected(path, saves);
  } else if (event.command == ErrorBoxCommand) {
    ShowErrorBox("Probe::ERROR", "A probe message.");
    Report("error box closed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT EXPECTED_PPM\n", argv[0]);
    return 2;
  }
  const std::string path = argv[3];
  if (!OpenGameWindow(std::atoi(argv[1]), std::atoi(argv[2]), "Tilora shell probe")) {
    Report("open failed");
    ShowErrorBox("Tilora::ERROR", "Unable to open window.");
    return 1;
  }
  CreateCanvas(WindowClientWidth(), WindowClientHeight());
  DrawPattern(WindowClientWidth(), WindowClientHeight());
  AddShortcut(KeyF2, 0);
  AddShortcut(KeyEscape, 1);
  AddShortcut('R', ResizeCommand);
  AddShortcut('G', GrowWindowCommand);
  AddShortcut('E', ErrorBoxCommand);
  AddShortcut('M', MarkCommand);
  ShowGameWindow();
  int saves = 0;
  int ticks = 0;
  int marks = 0;
  SaveExpected(path, saves);
  StartTimer(0, 100);
  for (;;) {
    const GameEvent event = WaitEvent();
    Report(Describe(event));
    if (event.kind == GameEventKind::ShortcutCommand && event.command == 1) {
      break;
    }
    React(event, path, saves, ticks, marks);
  }
  CloseGameWindow();
  return 0;
}
