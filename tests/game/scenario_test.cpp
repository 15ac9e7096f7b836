// The game on the headless shell: every screen state against every event, checked on the canvas.
#include <filesystem>

#include "persist/bmp_file.h"
#include "tests/game/game_fixture.h"

namespace {

// Runs the game against a headless window and compares the canvas, pixel for pixel, with pictures
// built up separately by the test helpers. The table gives, for a state and an input, the next
// state and the kind of drawing; the fixture class below turns each of these into game calls. A
// table run goes in a fixed order: fresh run, reach the state, copy what is visible, send one
// event, then compare. The copies have to come before the event, because the event changes the
// canvas and may release pictures. The later tests follow longer chains of events, drawing passes
// and size changes that single rows do not cover.
enum class Drawing { Nothing, TitlePicture, FullScene, Tiles, Credits };
// The first five inputs have rows in the table. Screenshot, Escape and Close behave the same in
// every state, so they have tests of their own that loop over the states.
enum class Input { Tick, Shuffle, Size, Info, Cell, Screenshot, Escape, Close };

// One row: in state from, input leads to state to, and the canvas changes as drawing says. Five
// states with five inputs give 25 rows.
struct Transition {
  ScreenState from;
  Input input;
  ScreenState to;
  // Says how the expected canvas is built from the earlier one; it does not say which function the
  // game calls.
  Drawing drawing;
};

using S = ScreenState;
using D = Drawing;
using I = Input;

// Escape and the close request quit in every state and draw nothing; F2 saves a screenshot.
const Transition Transitions[] = {
    {S::Splash, I::Tick, S::Title, D::TitlePicture},
    {S::Splash, I::Shuffle, S::Playing, D::Tiles},
    {S::Splash, I::Size, S::Splash, D::FullScene},
    {S::Splash, I::Info, S::Credits, D::Credits},
    {S::Splash, I::Cell, S::Splash, D::Nothing},
    {S::Title, I::Tick, S::Playing, D::FullScene},
    {S::Title, I::Shuffle, S::Playing, D::Tiles},
    {S::Title, I::Size, S::Title, D::FullScene},
    {S::Title, I::Info, S::Credits, D::Credits},
    {S::Title, I::Cell, S::Title, D::Nothing},
    {S::Playing, I::Tick, S::Playing, D::FullScene},
    {S::Playing, I::Shuffle, S::Playing, D::Tiles},
    {S::Playing, I::Size, S::Playing, D::FullScene},
    {S::Playing, I::Info, S::Credits, D::Credits},
    {S::Playing, I::Cell, S::Playing, D::Tiles},
    {S::Credits, I::Tick, S::Playing, D::FullScene},
    {S::Credits, I::Shuffle, S::Playing, D::Tiles},
    {S::Credits, I::Size, S::Credits, D::FullScene},
    {S::Credits, I::Info, S::Playing, D::Tiles},
    {S::Credits, I::Cell, S::Credits, D::Nothing},
    {S::Solved, I::Tick, S::Playing, D::FullScene},
    {S::Solved, I::Shuffle, S::Playing, D::Tiles},
    {S::Solved, I::Size, S::Solved, D::FullScene},
    {S::Solved, I::Info, S::Credits, D::Credits},
    {S::Solved, I::Cell, S::Solved, D::Nothing},
};

// The state's numeric value is the index, so the names have to stand in the order of the
// enumerators, and a new state needs its name added here.
const char* NameOf(ScreenState state) {
  static const char* const names[] = {"Splash", "Title", "Playing", "Credits", "Solved"};
  return names[static_cast<int>(state)];
}

// Holds the three steps a row needs: Reach sets up the state, EventFor turns the input into an
// event for the present layout and board, and Expected builds the picture to compare with.
class TransitionTable : public GameScenario {
 protected:
  // Brings a freshly started game into the state; Playing and Solved on a known deal in which
  // cell [3][3] holds tile 15 beside the empty cell [2][3].
  void Reach(ScreenState state) {
    Start();
    // A started game is already in Splash, so no event may be sent here: one tick would move it on
    // to Title.
    if (state == S::Splash) {
      return;
    }
    Handle(Tick());
    if (state == S::Title) {
      return;
    }
    // The second tick ends the opening. The known deal comes after it, so it applies to Playing,
    // Credits and Solved alike.
    Handle(Tick());
    DealAndDraw(OneMoveFromSolved);
    if (state == S::Credits) {
      Handle(ClickOn(game_.layout.infoRect));
    } else if (state == S::Solved) {
      // Moves tile 15 from [3][3] into the empty [2][3], which solves the board and leaves [3][3]
      // empty.
      Handle(ClickOnCell(game_.board, 3, 3));
    }
    // ASSERT_EQ needs a function that returns void, which is why Reach reports no result of its
    // own.
    ASSERT_EQ(game_.state, state);
  }

  // Click positions are read from the current layout and board, so call this after Reach and
  // before the event is handled. A size change moves the buttons and cells.
  GameEvent EventFor(Input input) const {
    switch (input) {
      case I::Tick:
        return Tick();
      case I::Shuffle:
        return ClickOn(game_.layout.shuffleRect);
      case I::Size:
        return ClickOn(game_.layout.sizeRect);
      case I::Info:
        return ClickOn(game_.layout.infoRect);
      case I::Cell:
        // In Playing a tile above the empty cell, a move that does not solve the board; in
        // Solved the empty cell itself.
        return game_.state == S::Solved ? ClickOnCell(game_.board, 3, 3)
                                        : ClickOnCell(game_.board, 2, 2);
      case I::Screenshot:
        return Command(ScreenshotCommand);
      case I::Escape:
        return Command(QuitCommand);
      case I::Close:
        return CloseRequestEvent();
    }
    // Reached by no listed input; it gives the function a return value after the switch.
    return GameEvent{};
  }

  // What the canvas must show after the event, painted over the picture it showed before.
  Picture Expected(Drawing drawing, const Picture& before, const Picture& title) {
    // Called after the event, so game_ already holds the new state, board and layout, while before
    // and title are copies from ahead of it.
    switch (drawing) {
      case D::Nothing:
        // A copy is returned so that every case hands back a picture the caller owns.
        return CopyOf(before);
      case D::TitlePicture:
        // Comes from the caller's copy, since the title's slot is empty by the time this runs.
        return CopyOf(title);
      case D::FullScene:
        // Built from nothing but the game's data. The earlier canvas plays no part, so leftovers
        // of an older screen would show up as a difference.
        return ComposeFullScene(game_, game_.state);
      case D::Tiles: {
        // Starts from the earlier canvas: what PaintCells does not cover must still show the old
        // screen, for example parts of the splash after an early shuffle.
        Picture expected = CopyOf(before);
        PaintCells(expected, game_.board);
        return expected;
      }
      case D::Credits: {
        // As with the tiles, the credits are laid over whatever was visible, be it the splash, the
        // title or the board.
        Picture expected = CopyOf(before);
        PaintCredits(expected, game_.layout);
        return expected;
      }
    }
    return Picture{};
  }
};

TEST_F(TransitionTable, EveryStateAgainstTheTimerTheButtonsAndTheCells) {
  for (const Transition& row : Transitions) {
    // The input is printed as its number, so a failing first row reads "Splash input 0", 0 being
    // Tick.
    SCOPED_TRACE(std::string(NameOf(row.from)) + " input " + std::to_string(int(row.input)));
    // Each row begins with a new run, so a row's result does not depend on the rows before it.
    FreshRun();
    Reach(row.from);
    const Picture before = Canvas();
    // The title slot is released once shown, so keep what the first tick is to show.
    const SlotPicture* titleSlot = SlotPictureOf(TitleSlot);
    // In states after Splash the title has been released and the slot pointer is null. The empty
    // picture is harmless there, because the one row that compares against the title starts in
    // Splash.
    const Picture title = titleSlot != nullptr ? CopyOf(*titleSlot) : Picture{};
    const TileOrder orderBefore = game_.tileOrder;
    const SizeMode sizeBefore = game_.sizeMode;

    Handle(EventFor(row.input));

    EXPECT_EQ(game_.state, row.to);
    // None of the table's inputs may end the game; quitting is tested separately.
    EXPECT_FALSE(game_.quit);
    // Expected is evaluated after Handle, so full scenes are composed for the state and size the
    // event led to.
    EXPECT_TRUE(SamePixels(Canvas(), Expected(row.drawing, before, title)));
    if (row.input == I::Shuffle) {
      EXPECT_NE(game_.tileOrder, orderBefore);
    }
    if (row.input == I::Size) {
      // A run starts at size 1 and the next size is 0, so the window goes from 576 to 1152 pixels
      // wide.
      EXPECT_EQ(game_.sizeMode, NextSizeMode(sizeBefore));
      // Window and canvas are checked separately, because both have to follow the new layout.
      EXPECT_EQ(HeadlessWindow().clientWidth, game_.layout.windowWidth);
      EXPECT_EQ(CanvasHeight(), game_.layout.windowHeight);
    }
    if (row.drawing == D::TitlePicture) {
      // Showing the title hands back its picture at once, as it is not shown a second time.
      EXPECT_EQ(SlotPictureOf(TitleSlot), nullptr);
    }
    // From Title this very tick stops the timer. Playing, Credits and Solved were reached past
    // that tick, so the count is 0 already. After the splash tick the timer must still run to end
    // the title.
    if (row.input == I::Tick && row.from != S::Splash) {
      EXPECT_EQ(HeadlessWindow().timers.count, 0) << "the first tick after the splash stops it";
    }
    ReleaseGame();
  }
}

// Quitting sets the flag and leaves state and canvas as they were, for ten combinations of state
// and input.
TEST_F(TransitionTable, EscapeAndCloseQuitInEveryStateAndDrawNothing) {
  for (ScreenState state : {S::Splash, S::Title, S::Playing, S::Credits, S::Solved}) {
    for (Input input : {I::Escape, I::Close}) {
      SCOPED_TRACE(NameOf(state));
      FreshRun();
      Reach(state);
      const Picture before = Canvas();
      Handle(EventFor(input));
      EXPECT_TRUE(game_.quit);
      EXPECT_EQ(game_.state, state);
      EXPECT_TRUE(SamePixels(Canvas(), before));
      ReleaseGame();
    }
  }
}

// A size change draws its scene from the pictures the scene shows and lets the window paint it
// once; the trophy and the credits, which only some scenes show, are complete at the new size
// when the change returns, before the next event, whatever the state.
TEST_F(TransitionTable,
       ASizeChangeLetsTheWindowPaintItsSceneWithEveryPictureMadeBeforeTheNextEvent) {
  for (ScreenState state : {S::Splash, S::Title, S::Playing, S::Credits, S::Solved}) {
    SCOPED_TRACE(NameOf(state));
    FreshRun();
    Reach(state);
    // Taken after Reach, so that the paints of the opening and of the deal do not count.
    const int paintsBefore = HeadlessWindow().paintsLet;

    Handle(EventFor(I::Size));

    // Exactly one paint more: a second one would mean that the scene was shown in two steps.
    EXPECT_EQ(HeadlessWindow().paintsLet, paintsBefore + 1);
    EXPECT_TRUE(SamePixels(Canvas(), ComposeFullScene(game_, state)));
    // Read after the event, so these are the new measures: width 1152 and tile 256 after the step
    // from half to full size.
    const int width = game_.layout.windowWidth;
    const int tile = game_.layout.tileSize;
    // Stops the test before the next line would follow a null pointer.
    ASSERT_NE(SlotPictureOf(CreditsSlot), nullptr);
    // The credits are a square of the window's width: at full size the window is 1152 by 1408, and
    // below the 256 pixels of the header 1152 by 1152 remain.
    EXPECT_TRUE(
        SamePixels(*SlotPictureOf(CreditsSlot), FreshPicture(CreditsPictureEn(), width, width)));
    ASSERT_NE(SlotPictureOf(TrophySlot), nullptr);
    EXPECT_TRUE(SamePixels(*SlotPictureOf(TrophySlot), FreshPicture(TrophyPicture(), tile, tile)));
    ReleaseGame();
  }
}

// The screenshot file holds the canvas pixel for pixel, whatever the state shows.
TEST_F(TransitionTable, ScreenshotInEveryStateSavesTheCanvasAndChangesNothing) {
  for (ScreenState state : {S::Splash, S::Title, S::Playing, S::Credits, S::Solved}) {
    SCOPED_TRACE(NameOf(state));
    FreshRun();
    Reach(state);
    // The folder is emptied first, so that exactly one file can be expected and it must come from
    // this screenshot.
    std::filesystem::remove_all(game_.dataFolder);
    std::filesystem::create_directories(game_.dataFolder);
    const Picture before = Canvas();

    Handle(EventFor(I::Screenshot));

    EXPECT_EQ(game_.state, state);
    EXPECT_TRUE(SamePixels(Canvas(), before));
    EXPECT_EQ(SlotPictureOf(0), nullptr) << "the scratch slot is empty again";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(game_.dataFolder)) {
      files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1U);
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // name begins with the prefix.
    EXPECT_EQ(files[0].filename().string().rfind("Tilora ", 0), 0U);
    const std::string bytes = ReadFileBytes(files[0].string());
    // Size before content: the comparison below reads this many bytes and must not run past the
    // end of the string.
    ASSERT_EQ(bytes.size(), BmpHeaderSize + PictureBytes(before));
    // After the header the file's bytes equal the canvas buffer as it lies in memory, with no
    // reordering of rows or colours.
    EXPECT_EQ(std::memcmp(bytes.data() + BmpHeaderSize, before.pixels.get(), PictureBytes(before)),
              0);
    ReleaseGame();
  }
}

TEST_F(GameScenario, SolvingClickShowsTheTilesThenTheTrophyInTwoPasses) {
  Start();
  PlayPastOpening();
  DealAndDraw(OneMoveFromSolved);
  const int passes = HeadlessWindow().drawingPasses;
  // A picture of the canvas before the click; the test paints onto it what the click should draw.
  Picture expected = Canvas();

  Handle(ClickOnCell(game_.board, 3, 3));

  EXPECT_EQ(game_.state, S::Solved);
  // One pass for the moved tiles and a second one for the trophy on top.
  EXPECT_EQ(HeadlessWindow().drawingPasses, passes + 2);
  PaintCells(expected, game_.board);
  // Painted after the cells, in the game's order; the other way round the cells would hide the
  // trophy.
  PaintTrophy(expected, game_.board);
  EXPECT_TRUE(SamePixels(Canvas(), expected));
  // The same canvas must also equal the whole scene made from nothing, so partial and full drawing
  // agree.
  EXPECT_TRUE(SamePixels(Canvas(), ComposeFullScene(game_, S::Solved)));

  // Called directly, without an event. The comparison is with the Playing scene although
  // game_.state is still Solved, because this call draws no trophy.
  DrawTiles(game_);
  EXPECT_TRUE(SamePixels(Canvas(), ComposeFullScene(game_, S::Playing))) << "the trophy is gone";
}

TEST_F(GameScenario, InfoTwiceOnASolvedBoardThenTheEmptyCellBringsTheTrophyBack) {
  Start();
  PlayPastOpening();
  DealAndDraw(OneMoveFromSolved);
  Handle(ClickOnCell(game_.board, 3, 3));
  ASSERT_EQ(game_.state, S::Solved);

  Handle(ClickOn(game_.layout.infoRect));
  // The second click closes the credits and leads to Playing, not back to Solved, although the
  // board is still solved.
  Handle(ClickOn(game_.layout.infoRect));
  EXPECT_EQ(game_.state, S::Playing);
  EXPECT_TRUE(SamePixels(Canvas(), ComposeFullScene(game_, S::Playing)));

  // In Playing, a click on the empty cell of a solved board finds it solved again. On an unsolved
  // board the same click draws nothing.
  Handle(ClickOnCell(game_.board, 3, 3));
  EXPECT_EQ(game_.state, S::Solved);
  EXPECT_TRUE(SamePixels(Canvas(), ComposeFullScene(game_, S::Solved)));
}

TEST_F(GameScenario, FullSceneThenCreditsThenTilesLeavesTheFullScene) {
  Start();
  PlayPastOpening();
  const Picture full = Canvas();
  DrawCredits(game_);
  // Without this check the test would also pass if DrawCredits drew nothing.
  EXPECT_FALSE(SamePixels(Canvas(), full));
  DrawTiles(game_);
  // Holds as long as the credits stay within the area that the tiles redraw.
  EXPECT_TRUE(SamePixels(Canvas(), full));
}

TEST_F(GameScenario, ATileWithoutEmptyNeighbourRedrawsAndChangesNothing) {
  Start();
  PlayPastOpening();
  DealAndDraw(OneMoveFromSolved);
  const Board board = game_.board;
  const int passes = HeadlessWindow().drawingPasses;
  // The empty cell is [2][3], so the tile at [0][0] has no way to move. The tiles are still drawn
  // once, hence one pass more.
  Handle(ClickOnCell(game_.board, 0, 0));
  EXPECT_EQ(game_.board, board);
  EXPECT_EQ(HeadlessWindow().drawingPasses, passes + 1);
  Handle(ClickOnCell(game_.board, 2, 3));
  EXPECT_EQ(HeadlessWindow().drawingPasses, passes + 1) << "the empty cell draws nothing";
}

TEST_F(GameScenario, ClicksOutsideButtonsAndCellsDoNothing) {
  Start();
  PlayPastOpening();
  const Picture before = Canvas();
  const Board board = game_.board;
  const Layout& layout = game_.layout;
  // All positions are worked out once; that is enough because no miss may change the layout. The
  // misses at x1 and x2 show that a rectangle's edge columns do not count as part of it.
  const GameEvent misses[] = {
      ClickAt(layout.windowWidth / 2, layout.tileSize / 2),      // header, between the buttons
      ClickAt(layout.sizeRect.x2, layout.sizeRect.y1 + 10),      // the line between size and info
      ClickAt(layout.tilesX / 2, layout.tilesY + 10),            // the board's margin
      ClickAt(game_.board[1][0].x1, game_.board[1][0].y1 + 10),  // the line between two cells
      ClickAt(layout.shuffleRect.x1, layout.shuffleRect.y1 + 10),
  };
  for (const GameEvent& click : misses) {
    Handle(click);
  }
  EXPECT_EQ(game_.state, S::Playing);
  EXPECT_EQ(game_.board, board);
  EXPECT_TRUE(SamePixels(Canvas(), before));
}

TEST_F(GameScenario, ShuffleDuringTheSplashDrawsTilesOverItAndTheTitleIsNeverShown) {
  Start();
  Picture expected = Canvas();
  Handle(ClickOn(game_.layout.shuffleRect));
  // Painted after the click, since the shuffle deals the board these cells come from.
  PaintCells(expected, game_.board);
  EXPECT_TRUE(SamePixels(Canvas(), expected));
  EXPECT_EQ(game_.state, S::Playing);

  // The timer still runs after the early shuffle. Its next tick finds Playing, so it draws the
  // full scene in place of the title and then stops.
  Handle(Tick());
  EXPECT_EQ(game_.state, S::Playing);
  EXPECT_TRUE(SamePixels(Canvas(), ComposeFullScene(game_, S::Playing)));
  EXPECT_EQ(HeadlessWindow().timers.count, 0);
}

TEST_F(GameScenario, SizeDuringTheSplashShowsTheTitleAtTheNewSizeAtTheNextTick) {
  Start();
  Handle(ClickOn(game_.layout.sizeRect));
  EXPECT_EQ(game_.state, S::Splash);
  EXPECT_EQ(game_.sizeMode, 0);
  EXPECT_TRUE(SamePixels(Canvas(), ComposeFullScene(game_, S::Splash)));
  // Copied now, because the next tick releases the slot.
  const Picture title = CopyOf(*SlotPictureOf(TitleSlot));
  EXPECT_EQ(title.width, 1152);
  // 1408 is the 1152 of the square board plus the 256 of the header.
  EXPECT_EQ(title.height, 1408);

  Handle(Tick());
  EXPECT_EQ(game_.state, S::Title);
  EXPECT_TRUE(SamePixels(Canvas(), title));
  Handle(Tick());
  EXPECT_EQ(game_.state, S::Playing);
  EXPECT_TRUE(SamePixels(Canvas(), ComposeFullScene(game_, S::Playing)));
}

TEST_F(GameScenario, InfoDuringTheTitleShowsCreditsUntilTheTickDrawsTheGame) {
  Start();
  Handle(Tick());
  // The title is on the canvas here, and the credits are expected on top of it.
  Picture expected = Canvas();
  Handle(ClickOn(game_.layout.infoRect));
  PaintCredits(expected, game_.layout);
  EXPECT_TRUE(SamePixels(Canvas(), expected));
  EXPECT_EQ(game_.state, S::Credits);
  // The timer was not stopped by the click, so the tick closes the credits without another one.
  Handle(Tick());
  EXPECT_EQ(game_.state, S::Playing);
  EXPECT_TRUE(SamePixels(Canvas(), ComposeFullScene(game_, S::Playing)));
}

TEST_F(GameScenario, ATickOfAnotherTimerIsIgnored) {
  Start();
  const Picture before = Canvas();
  // Tick takes a timer number; without an argument it stands for the game's own timer, which would
  // have led to Title.
  Handle(Tick(7));
  EXPECT_EQ(game_.state, S::Splash);
  EXPECT_TRUE(SamePixels(Canvas(), before));
}

// A pass the test holds open keeps every pass of the game from opening.
TEST_F(GameScenario, AFailedDrawingPassStillChangesTheState) {
  Start();
  const Picture before = Canvas();
  ASSERT_NE(BeginCanvasDrawing(), nullptr);

  Handle(Tick());
  EXPECT_EQ(game_.state, S::Title);
  EXPECT_EQ(SlotPictureOf(TitleSlot), nullptr) << "the title is released although not drawn";
  Handle(ClickOn(game_.layout.infoRect));
  EXPECT_EQ(game_.state, S::Credits);
  Handle(ClickOn(game_.layout.shuffleRect));
  EXPECT_EQ(game_.state, S::Playing);
  // Deals without drawing, as no pass can open while the test holds one.
  DealBoard(game_.board, OneMoveFromSolved);
  Handle(ClickOnCell(game_.board, 3, 3));
  EXPECT_EQ(game_.state, S::Solved);
  EXPECT_TRUE(SamePixels(Canvas(), before)) << "nothing was drawn";
}

// Each size is made from the stored pictures: a detour through other sizes changes no pixel.
TEST_F(GameScenario, FullThenQuarterThenHalfEqualsAStartAtHalf) {
  Start();
  PlayPastOpening();
  const Picture startedAtHalf = Canvas();
  // The splash and the title were released when shown; every other slot is compared.
  const auto compared = [](ImageSlot slot) { return slot != SplashSlot && slot != TitleSlot; };
  // Indexed by slot number, hence one element more than the highest slot; element 0 stays unused.
  std::vector<Picture> slotsAtHalf(TrophySlot + 1);
  for (ImageSlot slot = 1; slot <= TrophySlot; ++slot) {
    if (compared(slot)) {
      ASSERT_NE(SlotPictureOf(slot), nullptr) << slot;
      slotsAtHalf[slot] = CopyOf(*SlotPictureOf(slot));
    }
  }
  // A position of its own makes a window that jumps on resizing visible in the loop below.
  MoveHeadlessWindow(100, 40);

  // The order in which clicks step through the sizes: from 1 to 0, then 2, then back to 1.
  for (SizeMode expected : {0, 2, 1}) {
    Handle(ClickOn(game_.layout.sizeRect));
    ASSERT_EQ(game_.sizeMode, expected);
    EXPECT_EQ(HeadlessWindow().position, (WindowPosition{100, 40})) << "the corner stays";
  }
  EXPECT_TRUE(SamePixels(Canvas(), startedAtHalf));
  for (ImageSlot slot = 1; slot <= TrophySlot; ++slot) {
    if (compared(slot)) {
      EXPECT_TRUE(SamePixels(*SlotPictureOf(slot), slotsAtHalf[slot])) << slot;
    }
  }
}

TEST_F(GameScenario, EscapeEndsTheLoopAndLeavesLaterEventsWaiting) {
  Start();
  QueueHeadlessEvent(Tick());
  QueueHeadlessEvent(Command(QuitCommand));
  QueueHeadlessEvent(ClickAt(5, 5));
  RunEventLoop(game_);
  EXPECT_TRUE(game_.quit);
  // Title shows that exactly one tick was handled before the quit command.
  EXPECT_EQ(game_.state, S::Title);
  // The click queued behind the command is still the next event, so the loop took nothing after
  // quitting.
  EXPECT_EQ(WaitEvent(), ClickAt(5, 5));
}

}  // namespace
