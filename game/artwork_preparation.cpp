// Artwork preparation: every picture loaded afresh into its slot and reduced to the display size.
// Each size is made from the stored full-size pictures, so a picture is never scaled twice and
// going back to a larger size never enlarges a reduced one.
#include "game/artwork_preparation.h"

#include "artwork/catalogue.h"

namespace {

void LoadEmbedded(ImageSlot slot, EmbeddedPicture picture) {
  LoadPicture(slot, picture.bytes, picture.length);
}

}  // namespace

void LoadAllArtwork(int tileTheme, const std::string& localeName) {
  LoadEmbedded(BoardSlot, BoardPicture());
  LoadEmbedded(HeaderSlot, HeaderPicture());
  LoadEmbedded(InfoButtonSlot, InfoButtonPicture());
  LoadEmbedded(SplashSlot, SplashPicture());
  LoadEmbedded(ShuffleButtonSlot, ShuffleButtonPicture());
  LoadEmbedded(SizeButtonSlot, SizeButtonPicture());
  LoadEmbedded(TitleSlot, TitlePicture());
  LoadEmbedded(TrophySlot, TrophyPicture());
  LoadEmbedded(CreditsSlot, CreditsPicture(localeName));
  for (int number = 1; number <= 15; ++number) {
    LoadEmbedded(number, TilePicture(tileTheme, number));
  }
  CreateSolidImage(EmptyCellSlot, 256, 256, PanelRed, PanelGreen, PanelBlue);
}

void ScaleArtwork(SizeMode mode) {
  Layout layout;
  if (mode == 0 || !LayoutForSizeMode(mode, layout)) {
    return;
  }
  const int width = layout.windowWidth;
  const int height = layout.windowHeight;
  const int tile = layout.tileSize;
  const int button = ButtonSide(layout);
  ResizeImageSlot(BoardSlot, width, width);
  ResizeImageSlot(HeaderSlot, width, tile);
  ResizeImageSlot(InfoButtonSlot, button, button);
  ResizeImageSlot(SplashSlot, width, height);
  ResizeImageSlot(ShuffleButtonSlot, button, button);
  ResizeImageSlot(SizeButtonSlot, button, button);
  ResizeImageSlot(TitleSlot, width, height);
  ResizeImageSlot(CreditsSlot, width, width);
  ResizeImageSlot(TrophySlot, tile, tile);
  for (ImageSlot slot = 1; slot <= EmptyCellSlot; ++slot) {
    ResizeImageSlot(slot, tile, tile);
  }
}
