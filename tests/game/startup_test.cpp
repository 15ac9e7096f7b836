// Start-up and shut-down on the headless shell: the data folder, the saved size, the locale, the
// splash on the shown window, the saved preferences and the failed window.
#include "persist/data_folder.h"
#include "persist/preferences.h"
#include "tests/game/game_fixture.h"

namespace {

// Starts and ends whole games on the headless window and checks what each leaves behind: window
// measures, picture slots and the bytes of the preferences file. Settings such as a saved size or
// a forced failure have to be in place before Start or RunGame, which read them. Tests that look
// at the saved file also run the event loop and EndGame, as nothing is written earlier. Expected
// pictures are made anew from the embedded ones at the size in question, so slots are compared by
// pixels.
const std::string SavedHalfSize =
    "\xEF\xBB\xBF\r\n; Tilora Preferences\r\n[General]\r\nSize = 1\r\n";

TEST_F(GameScenario, WithoutPreferencesStartsAtHalfSizeAndSavesInTheUserFolder) {
  Start();
  EXPECT_EQ(game_.dataFolder, UserFolder());
  // PathSize answers -2 for a folder.
  EXPECT_EQ(PathSize(UserFolder()), -2) << "the per-user folder is created";
  const HeadlessWindowState window = HeadlessWindow();
  EXPECT_TRUE(window.visible);
  // Half of the full 1152 by 1408.
  EXPECT_EQ(window.clientWidth, 576);
  EXPECT_EQ(window.clientHeight, 704);
  EXPECT_EQ(window.title,
            "Tilora - 1.0.0.0 (x86) - Velliston Interactive (velliston-interactive.example)");
  EXPECT_EQ(window.timers.count, 1);
  EXPECT_EQ(game_.state, ScreenState::Splash);
  // Fails when the deal is both solved and in its initial order, that is, when no shuffle took
  // place.
  EXPECT_FALSE(IsSolved(game_.board) && game_.tileOrder == InitialTileOrder());
  EXPECT_FALSE(std::filesystem::exists(UserFolder() + "Tilora.prefs")) << "saved only at the end";

  RunEventLoop(game_);
  EndGame(game_);
  // Compared byte for byte, so the UTF-8 byte order mark at the front and the CR LF line ends
  // count too.
  EXPECT_EQ(ReadFileBytes(UserFolder() + "Tilora.prefs"), SavedHalfSize);
}

TEST_F(GameScenario, TheSplashIsOnTheCanvasWhenTheWindowIsShown) {
  Start();
  EXPECT_TRUE(SamePixels(Canvas(), FreshPicture(SplashPicture(), 576, 704)));
  EXPECT_EQ(SlotPictureOf(SplashSlot), nullptr) << "the splash is released once drawn";
}

TEST_F(GameScenario, TheSavedSizeIsUsedAndAnUnknownOneBecomesHalfSize) {
  struct SizeCase {
    std::string value;
    SizeMode mode;
    int width;
  };
  // Numbers outside 0 to 2 fall back to size 1, while text that is no number ends up as 0, the
  // full size.
  const SizeCase cases[] = {{"0", 0, 1152}, {"2", 2, 288},  {"1", 1, 576},
                            {"5", 1, 576},  {"-3", 1, 576}, {"junk", 0, 1152}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.value);
    FreshRun();
    SaveSizeInUserFolder(c.value);
    Start();
    EXPECT_EQ(game_.sizeMode, c.mode);
    EXPECT_EQ(HeadlessWindow().clientWidth, c.width);
    EXPECT_EQ(CanvasWidth(), c.width);
    EXPECT_EQ(SlotPictureOf(HeaderSlot)->width, c.width) << "the artwork is made for the size";
    // Queued ahead, so that the loop ends at the first event.
    QueueHeadlessEvent(Command(QuitCommand));
    RunEventLoop(game_);
    EndGame(game_);
    // A value no case expects, so an int8_t left unwritten by the load cannot pass for a right
    // answer.
    int8_t saved = 99;
    ASSERT_TRUE(LoadPreferences(UserFolder(), saved));
    // The corrected size is saved, not the text read: "5" comes back as 1.
    EXPECT_EQ(saved, c.mode);
  }
}

TEST_F(GameScenario, TheTilesAreThoseOfTheChosenTheme) {
  Start();
  ASSERT_GE(game_.tileTheme, 1);
  ASSERT_LE(game_.tileTheme, 3);
  for (int number = 1; number <= 15; ++number) {
    // Slots 1 to 15 carry the number of the tile they show, so one number serves for the slot and
    // the stored picture.
    EXPECT_TRUE(SamePixels(*SlotPictureOf(number),
                           FreshPicture(TilePicture(game_.tileTheme, number), 128, 128)))
        << number;
  }
  const Picture& empty = *SlotPictureOf(EmptyCellSlot);
  EXPECT_EQ(empty.width, 128);
  // The middle of the 128 pixel cell; the bytes of a pixel lie in the order blue, green, red.
  const uint8_t* pixel = PixelAt(empty, 64, 64);
  EXPECT_EQ(pixel[0], PanelBlue);
  EXPECT_EQ(pixel[1], PanelGreen);
  EXPECT_EQ(pixel[2], PanelRed);
}

TEST_F(GameScenario, EveryThemeIsPickedAcrossRuns) {
  // Themes run from 1 to 3; element 0 is not used.
  bool seen[4] = {};
  // With three equally likely themes, 30 runs miss one of them with a chance of about 3 x
  // (2/3)^30, roughly 1 in 60,000.
  for (int run = 0; run < 30; ++run) {
    FreshRun();
    Start();
    seen[game_.tileTheme] = true;
    ReleaseGame();
  }
  EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(GameScenario, AWindowThatCannotOpenShowsTheErrorAndSavesNothing) {
  HeadlessFailures failures;
  failures.openWindow = true;
  // Has to be set before RunGame, which opens the window itself.
  SetHeadlessFailures(failures);
  EXPECT_EQ(RunGame(game_), 1);
  const HeadlessWindowState window = HeadlessWindow();
  EXPECT_TRUE(window.errorShown);
  EXPECT_EQ(window.errorTitle, "Tilora::ERROR");
  EXPECT_EQ(window.errorText, "Unable to open window.");
  EXPECT_FALSE(std::filesystem::exists(UserFolder() + "Tilora.prefs"));
  EXPECT_EQ(SlotPictureOf(BoardSlot), nullptr) << "every slot is released";
}

TEST_F(GameScenario, AWholeRunWithoutInputEndsInPlayingAndSavesTheSize) {
  SaveSizeInUserFolder("2");
  EXPECT_EQ(RunGame(game_), 0);
  // Nobody clicks, so the timer alone carries the game through splash and title.
  EXPECT_EQ(game_.state, ScreenState::Playing);
  EXPECT_EQ(ReadFileBytes(UserFolder() + "Tilora.prefs"),
            "\xEF\xBB\xBF\r\n; Tilora Preferences\r\n[General]\r\nSize = 2\r\n");
}

// The stored picture of every slot the game draws, by the rules of the artwork table.
struct ExpectedSlot {
  ImageSlot slot;
  EmbeddedPicture stored;
  int width;  // at full size; halved and quartered with the size
  int height;
};

// Lists sizes at full scale, and the tiles by the theme drawn for this run, so call it after
// Start. The splash is left out, as its slot is empty once it has been drawn.
std::vector<ExpectedSlot> ExpectedSlots(int tileTheme) {
  std::vector<ExpectedSlot> slots = {
      {BoardSlot, BoardPicture(), 1152, 1152},
      {HeaderSlot, HeaderPicture(), 1152, 256},
      {InfoButtonSlot, InfoButtonPicture(), 128, 128},
      {ShuffleButtonSlot, ShuffleButtonPicture(), 128, 128},
      {SizeButtonSlot, SizeButtonPicture(), 128, 128},
      {TitleSlot, TitlePicture(), 1152, 1408},
      {CreditsSlot, CreditsPictureEn(), 1152, 1152},
      {TrophySlot, TrophyPicture(), 256, 256},
  };
  for (ImageSlot tile = 1; tile <= 15; ++tile) {
    slots.push_back({tile, TilePicture(tileTheme, tile), 256, 256});
  }
  return slots;
}

// The pictures are made on worker threads during start-up; when it returns, and so before any
// event is taken, every one of them is complete, at every size.
TEST_F(GameScenario, EveryPictureIsReadyWhenStartUpEnds) {
  // Pairs a saved size with its divisor: at size 2 the title of 1152 by 1408 becomes 288 by 352.
  for (const auto& [value, divisor] : {std::pair{"0", 1}, {"1", 2}, {"2", 4}}) {
    SCOPED_TRACE(value);
    FreshRun();
    SaveSizeInUserFolder(value);
    // Waits in the queue during start-up. The state check at the end shows that Start did not
    // handle it.
    QueueHeadlessClick(5, 5);
    Start();
    for (const ExpectedSlot& expected : ExpectedSlots(game_.tileTheme)) {
      SCOPED_TRACE(expected.slot);
      const SlotPicture* picture = SlotPictureOf(expected.slot);
      ASSERT_NE(picture, nullptr);
      EXPECT_TRUE(SamePixels(*picture, FreshPicture(expected.stored, expected.width / divisor,
                                                    expected.height / divisor)));
    }
    // The empty cell is no entry in the list, so its slot is checked separately, by width.
    const SlotPicture* empty = SlotPictureOf(EmptyCellSlot);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width, 256 / divisor);
    EXPECT_EQ(game_.state, ScreenState::Splash) << "the click waits for the event loop";
  }
}

// After the opening neither the splash nor the title can appear again, so a size change makes
// neither; during the splash the title is still to come and is made at the new size.
TEST_F(GameScenario, ASizeChangeMakesOnlyThePicturesThatCanStillAppear) {
  Start();
  Handle(ClickOn(game_.layout.sizeRect));
  // The splash is on the canvas but already released, and the size change must not bring its
  // picture back.
  EXPECT_EQ(SlotPictureOf(SplashSlot), nullptr);
  ASSERT_NE(SlotPictureOf(TitleSlot), nullptr);
  EXPECT_EQ(SlotPictureOf(TitleSlot)->width, game_.layout.windowWidth);
  // From here on the title has been shown, so the second size change has to leave both slots
  // empty.
  PlayPastOpening();
  Handle(ClickOn(game_.layout.sizeRect));
  EXPECT_EQ(SlotPictureOf(SplashSlot), nullptr);
  EXPECT_EQ(SlotPictureOf(TitleSlot), nullptr);
  EXPECT_NE(SlotPictureOf(BoardSlot), nullptr);
}

}  // namespace
