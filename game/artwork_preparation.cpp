// Artwork preparation: every picture loaded afresh into its slot and reduced to the display size.
// Each size is made from the stored full-size pictures, so a picture is never scaled twice and
// going back to a larger size never enlarges a reduced one.
#include "game/artwork_preparation.h"

#include "artwork/catalogue.h"

static_assert(TileNumberCount == TileCount, "every tile of the board has a picture in each theme");

namespace {

// Where a slot's picture comes from, in the order in which the kinds are loaded: the pictures
// that are always the same, then those a rule picks, then the one that is created.
enum class PictureSource { Stored, CreditsOfTheLocale, TilesOfTheTheme, EmptyCell };
constexpr PictureSource LoadingOrder[] = {PictureSource::Stored, PictureSource::CreditsOfTheLocale,
                                          PictureSource::TilesOfTheTheme, PictureSource::EmptyCell};

// The size each picture is reduced to, from the numbers of the layout.
enum class SizeRule { WindowSquare, HeaderStrip, Button, WholeWindow, Cell };

struct ArtworkRow {
  ImageSlot firstSlot = 0;
  ImageSlot lastSlot = 0;  // one row holds the fifteen tiles
  PictureSource source = PictureSource::Stored;
  EmbeddedPicture (*storedPicture)() = nullptr;
  SizeRule size = SizeRule::Cell;
};

// Every slot the game draws, in the order in which the pictures are reduced. Both orders matter
// beyond the pixels: they decide how the memory of the pictures is reused from one size to the
// next, and so how much memory a size change touches anew (swapping the credits and the trophy
// made a change into full size touch 15 MB more).
constexpr ArtworkRow ArtworkRows[] = {
    {BoardSlot, BoardSlot, PictureSource::Stored, BoardPicture, SizeRule::WindowSquare},
    {HeaderSlot, HeaderSlot, PictureSource::Stored, HeaderPicture, SizeRule::HeaderStrip},
    {InfoButtonSlot, InfoButtonSlot, PictureSource::Stored, InfoButtonPicture, SizeRule::Button},
    {SplashSlot, SplashSlot, PictureSource::Stored, SplashPicture, SizeRule::WholeWindow},
    {ShuffleButtonSlot, ShuffleButtonSlot, PictureSource::Stored, ShuffleButtonPicture,
     SizeRule::Button},
    {SizeButtonSlot, SizeButtonSlot, PictureSource::Stored, SizeButtonPicture, SizeRule::Button},
    {TitleSlot, TitleSlot, PictureSource::Stored, TitlePicture, SizeRule::WholeWindow},
    {CreditsSlot, CreditsSlot, PictureSource::CreditsOfTheLocale, nullptr, SizeRule::WindowSquare},
    {TrophySlot, TrophySlot, PictureSource::Stored, TrophyPicture, SizeRule::Cell},
    {FirstTileSlot, LastTileSlot, PictureSource::TilesOfTheTheme, nullptr, SizeRule::Cell},
    {EmptyCellSlot, EmptyCellSlot, PictureSource::EmptyCell, nullptr, SizeRule::Cell},
};

// The stored picture of a slot; the tile slot's number is the tile's.
EmbeddedPicture PictureOf(const ArtworkRow& row, ImageSlot slot, int tileTheme,
                          const std::string& localeName) {
  switch (row.source) {
    case PictureSource::Stored:
      return row.storedPicture();
    case PictureSource::CreditsOfTheLocale:
      return CreditsPicture(localeName);
    case PictureSource::TilesOfTheTheme:
      return TilePicture(tileTheme, slot);
    case PictureSource::EmptyCell:
      break;
  }
  return {};
}

// The empty cell is not stored: it is a plain square of the panel colour.
void LoadSlot(const ArtworkRow& row, ImageSlot slot, int tileTheme, const std::string& localeName) {
  if (row.source == PictureSource::EmptyCell) {
    CreateSolidImage(slot, FullTileSize, FullTileSize, PanelRed, PanelGreen, PanelBlue);
    return;
  }
  const EmbeddedPicture picture = PictureOf(row, slot, tileTheme, localeName);
  LoadPicture(slot, picture.bytes, picture.length);
}

void ResizeSlot(const ArtworkRow& row, ImageSlot slot, const Layout& layout) {
  const int32_t width = layout.windowWidth;
  const int32_t tile = layout.tileSize;
  const int32_t button = ButtonSide(layout);
  switch (row.size) {
    case SizeRule::WindowSquare:
      ResizeImageSlot(slot, width, width);
      break;
    case SizeRule::HeaderStrip:
      ResizeImageSlot(slot, width, tile);
      break;
    case SizeRule::Button:
      ResizeImageSlot(slot, button, button);
      break;
    case SizeRule::WholeWindow:
      ResizeImageSlot(slot, width, layout.windowHeight);
      break;
    case SizeRule::Cell:
      ResizeImageSlot(slot, tile, tile);
      break;
  }
}

}  // namespace

void LoadAllArtwork(int tileTheme, const std::string& localeName) {
  for (PictureSource source : LoadingOrder) {
    for (const ArtworkRow& row : ArtworkRows) {
      if (row.source != source) {
        continue;
      }
      for (ImageSlot slot = row.firstSlot; slot <= row.lastSlot; ++slot) {
        LoadSlot(row, slot, tileTheme, localeName);
      }
    }
  }
}

void ScaleArtwork(SizeMode mode) {
  Layout layout;
  if (mode == FullSize || !LayoutForSizeMode(mode, layout)) {
    return;
  }
  for (const ArtworkRow& row : ArtworkRows) {
    for (ImageSlot slot = row.firstSlot; slot <= row.lastSlot; ++slot) {
      ResizeSlot(row, slot, layout);
    }
  }
}

void PrepareArtworkForSize(GameVariables& game) {
  LoadAllArtwork(game.tileTheme, game.localeName);
  ApplySizeMode(game.layout, game.board, game.sizeMode);
  ScaleArtwork(game.sizeMode);
}
