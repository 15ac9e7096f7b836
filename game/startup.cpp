// Start-up and shut-down: the order in which the game is set up, run and ended. The size must be
// known before the artwork is made and the window opened, the locale before the credits panel
// is chosen, and the splash must be on the canvas before the window becomes visible.
#include "game/startup.h"

#include "artwork/catalogue.h"
#include "artwork/picture_preparation.h"
#include "game/artwork_preparation.h"
#include "game/events.h"
#include "game/random.h"
#include "game/scene.h"
#include "persist/data_folder.h"
#include "persist/preferences.h"
#include "persist/screenshot.h"
#include "persist/user_locale.h"
#include "platform/shell.h"

const char* const WindowTitle =
    "Tilora - 1.0.0.0 (x86) - Velliston Interactive (velliston-interactive.example)";

namespace {

// The per-user folder's subpath, its two levels joined by the platform's separator.
const char* const StudioFolderName = "fernwick game studio";
const char* const GameFolderName = "Tilora";
constexpr SizeMode DefaultSizeMode = HalfSize;

void SetUpGameState(GameVariables& game) {
  game.sizeMode = DefaultSizeMode;
  game.tileTheme = 1 + RandomUpTo(TileThemeCount - 1);
  game.layout = Layout{};
  game.board = Board{};
  game.tileOrder = InitialTileOrder();
  ShuffleTileOrder(game.tileOrder);
  game.state = ScreenState::Splash;
}

// The program's own folder when a preferences file can be opened there, else the per-user folder,
// created when missing and used whether or not that worked.
void ChooseDataFolder(GameVariables& game) {
  const std::string programFolder = ProgramFolder();
  const std::string userFolder =
      UserDataFolder(std::string(StudioFolderName) + FolderSeparator + GameFolderName);
  game.dataFolder = programFolder;
  if (!LoadPreferences(programFolder, game.sizeMode)) {
    if (PathSize(userFolder) == -1) {
      CreateFolderPath(userFolder);
    }
    LoadPreferences(userFolder, game.sizeMode);
    game.dataFolder = userFolder;
  }
  // Only a hand-edited file can name another size; half size keeps the window usable, and that
  // is what the next save writes back.
  if (!IsKnownSizeMode(game.sizeMode)) {
    game.sizeMode = DefaultSizeMode;
  }
}

bool OpenWindowWithSplash(GameVariables& game) {
  if (!OpenGameWindow(game.layout.windowWidth, game.layout.windowHeight, WindowTitle)) {
    ShowErrorBox("Tilora::ERROR", "Unable to open window.");
    return false;
  }
  CreateCanvas(WindowClientWidth(), WindowClientHeight());
  WaitForPreparedPicture(SplashSlot);
  ShowAndFreeFullScreenPicture(SplashSlot);
  AddShortcut(KeyF2, ScreenshotCommand);
  AddShortcut(KeyEscape, QuitCommand);
  ShowGameWindow();
  StartTimer(OpeningTimer, OpeningTimerPeriodMs);
  return true;
}

}  // namespace

// The pictures are decoded on worker threads while the window system starts and the window
// opens, the splash first: only the splash has to be ready before the window is shown, so the
// window comes up without waiting for the rest. Every other picture that the program holds is
// ready when start-up ends, before the first event is taken, and the title long before the
// timer's first tick. Those it does not hold yet are asked for once the splash is shown, and
// each event waits for the pictures it can show (events.cpp), so none is ever handled against a
// missing picture.
bool StartGame(GameVariables& game) {
  SetUpGameState(game);
  ChooseDataFolder(game);
  game.localeName = UserLocaleName(WholeLocaleName);
  BeginArtworkPreparation(game);
  DealBoard(game.board, game.tileOrder);
  const bool opened = OpenWindowWithSplash(game);
  FinishPicturePreparation();
  return opened;
}

void EndGame(const GameVariables& game) {
  SavePreferences(game.dataFolder, game.sizeMode);
  RemoveScreenshotLeftovers(game.dataFolder);
  ReleaseGame();
}

void ReleaseGame() {
  CloseGameWindow();
  FreeAllImageSlots();
}

int RunGame(GameVariables& game) {
  if (!StartGame(game)) {
    ReleaseGame();
    return 1;
  }
  RunEventLoop(game);
  EndGame(game);
  return 0;
}
