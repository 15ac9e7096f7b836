// Artwork preparation: the order of every picture the game can still show, each for its slot at
// the display size. Each size is made from the stored full-size pictures, so a picture is never
// scaled twice and going back to a larger size never enlarges a reduced one.
#include "game/artwork_preparation.h"

#include <array>
#include <span>

#include "artwork/catalogue.h"
#include "artwork/picture_preparation.h"

static_assert(TileNumberCount == TileCount, "every tile of the board has a picture in each theme");

namespace {

// Where a slot's picture comes from.
enum class PictureSource { Stored, CreditsOfTheLocale, TilesOfTheTheme, EmptyCell };

// The size each picture is reduced to, from the numbers of the layout.
enum class SizeRule { WindowSquare, HeaderStrip, Button, WholeWindow, Cell };

struct ArtworkRow {
  ImageSlot firstSlot = 0;
  ImageSlot lastSlot = 0;  // one row holds the fifteen tiles
  PictureSource source = PictureSource::Stored;
  EmbeddedPicture (*storedPicture)() = nullptr;
  SizeRule size = SizeRule::Cell;
};

// Every slot the game draws, in the order the pictures are made. The splash and the title come
// first: the splash is needed before the window is shown, the title a second later; the rest
// before the first event is handled. The trophy and the credits come last: a scene shows the
// trophy only once the board is solved and the credits only in place of the board, so a size
// change draws the first picture at the new size before they are made (WaitForSceneArtwork).
constexpr ArtworkRow ArtworkRows[] = {
    {SplashSlot, SplashSlot, PictureSource::Stored, SplashPicture, SizeRule::WholeWindow},
    {TitleSlot, TitleSlot, PictureSource::Stored, TitlePicture, SizeRule::WholeWindow},
    {BoardSlot, BoardSlot, PictureSource::Stored, BoardPicture, SizeRule::WindowSquare},
    {HeaderSlot, HeaderSlot, PictureSource::Stored, HeaderPicture, SizeRule::HeaderStrip},
    {InfoButtonSlot, InfoButtonSlot, PictureSource::Stored, InfoButtonPicture, SizeRule::Button},
    {ShuffleButtonSlot, ShuffleButtonSlot, PictureSource::Stored, ShuffleButtonPicture,
     SizeRule::Button},
    {SizeButtonSlot, SizeButtonSlot, PictureSource::Stored, SizeButtonPicture, SizeRule::Button},
    {FirstTileSlot, LastTileSlot, PictureSource::TilesOfTheTheme, nullptr, SizeRule::Cell},
    {EmptyCellSlot, EmptyCellSlot, PictureSource::EmptyCell, nullptr, SizeRule::Cell},
    {TrophySlot, TrophySlot, PictureSource::Stored, TrophyPicture, SizeRule::Cell},
    {CreditsSlot, CreditsSlot, PictureSource::CreditsOfTheLocale, nullptr, SizeRule::WindowSquare},
};

// The slots of every row: the most pictures a preparation orders.
constexpr int TableSlotCount() {
  int count = 0;
  for (const ArtworkRow& row : ArtworkRows) {
    count += row.lastSlot - row.firstSlot + 1;
  }
  return count;
}
static_assert(TableSlotCount() <= MaxPictureOrders, "one preparation makes every slot's picture");

// The stored picture of a slot; the tile slot's number is the tile's.
EmbeddedPicture PictureOf(const ArtworkRow& row, ImageSlot slot, const GameVariables& game) {
  switch (row.source) {
    case PictureSource::Stored:
      return row.storedPicture();
    case PictureSource::CreditsOfTheLocale:
      return CreditsPicture(game.localeName);
    case PictureSource::TilesOfTheTheme:
      return TilePicture(game.tileTheme, slot);
    case PictureSource::EmptyCell:
      break;
  }
  return {};
}

PictureSize SizeFor(const ArtworkRow& row, const Layout& layout) {
  const int32_t width = layout.windowWidth;
  const int32_t tile = layout.tileSize;
  const int32_t button = ButtonSide(layout);
  switch (row.size) {
    case SizeRule::WindowSquare:
      return {width, width};
    case SizeRule::HeaderStrip:
      return {width, tile};
    case SizeRule::Button:
      return {button, button};
    case SizeRule::WholeWindow:
      return {width, layout.windowHeight};
    case SizeRule::Cell:
      break;
  }
  return {tile, tile};
}

// At full size every stored picture keeps its stored size and the empty cell is a full tile; a
// size mode without a layout changes no size.
PictureOrder OrderFor(const ArtworkRow& row, ImageSlot slot, const GameVariables& game) {
  PictureOrder order;
  order.slot = slot;
  order.stored = PictureOf(row, slot, game);
  order.panelColour = row.source == PictureSource::EmptyCell;
  if (IsKnownSizeMode(game.sizeMode) && game.sizeMode != FullSize) {
    order.size = SizeFor(row, game.layout);
  } else if (order.panelColour) {
    order.size = {FullTileSize, FullTileSize};
  }
  return order;
}

// The splash is shown only at start-up, the title only at the first tick in the splash.
bool IsShownLater(const ArtworkRow& row, const GameVariables& game, bool startingUp) {
  if (row.firstSlot == SplashSlot) {
    return startingUp;
  }
  return row.firstSlot != TitleSlot || game.state == ScreenState::Splash;
}

// The layout comes first, so that each picture's storage is made once at its final size; a slot
// whose picture cannot appear any more is emptied.
void BeginPreparation(GameVariables& game, bool startingUp) {
  ApplySizeMode(game.layout, game.board, game.sizeMode);
  std::array<PictureOrder, TableSlotCount()> orders;
  size_t count = 0;
  for (const ArtworkRow& row : ArtworkRows) {
    for (ImageSlot slot = row.firstSlot; slot <= row.lastSlot; ++slot) {
      if (IsShownLater(row, game, startingUp)) {
        orders[count++] = OrderFor(row, slot, game);
      } else {
        FreeImageSlot(slot);
      }
    }
  }
  BeginPicturePreparation(std::span(orders.data(), count));
}

}  // namespace

void BeginArtworkPreparation(GameVariables& game) {
  BeginPreparation(game, true);
}

void BeginArtworkForSize(GameVariables& game) {
  BeginPreparation(game, false);
}

// The last slot of the table that the state's full scene draws (scene.cpp): the empty cell
// unless the scene shows the trophy or the credits, which follow it.
void WaitForSceneArtwork(ScreenState state) {
  switch (state) {
    case ScreenState::Solved:
      WaitForPreparedPicture(TrophySlot);
      break;
    case ScreenState::Credits:
      WaitForPreparedPicture(CreditsSlot);
      break;
    default:
      WaitForPreparedPicture(EmptyCellSlot);
      break;
  }
}

void PrepareArtworkForSize(GameVariables& game) {
  BeginArtworkForSize(game);
  FinishPicturePreparation();
}
