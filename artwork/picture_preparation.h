// Picture preparation: a list of pictures made afresh into their slots from their stored forms,
// each at the size it is shown at, on worker threads, in the order they are needed.
#pragma once

#include <span>

#include "artwork/catalogue.h"
#include "artwork/image_slots.h"

struct PictureSize {
  int width = 0;
  int height = 0;
};

// One picture to make: its slot, what fills it and at which size. A size of 0 x 0 keeps the
// stored picture's own size; a panel-coloured picture needs its size. A picture that cannot be
// made leaves its slot empty.
struct PictureOrder {
  ImageSlot slot = 0;
  EmbeddedPicture stored;    // decoded into the slot, unless panelColour
  bool panelColour = false;  // the slot made in the panel colour of the palette instead
  PictureSize size;
};

// The most pictures one preparation makes; orders beyond it are not made.
constexpr int MaxPictureOrders = 32;

// The road in three steps. BeginPicturePreparation frees the slot of every order and begins the
// pictures on worker threads, in the order of the list. WaitForPreparedPicture completes the
// slot's picture and every one ordered before it; nothing for a slot not ordered.
// FinishPicturePreparation ends the workers, after which every picture held is in its slot.
// Between the first and the last step only the waited-for pictures may be drawn.
//
// A stored picture that the program does not hold yet (on the web page, all but the splash) is
// asked for at the end, in the order of the list, and made when it is first waited for: by a
// wait for its slot or one ordered after it, or by WaitForAllPreparedPictures, which after the
// end makes every one still to come. Until then only the pictures waited for may be drawn.
void BeginPicturePreparation(std::span<const PictureOrder> orders);
void WaitForPreparedPicture(ImageSlot slot);
void FinishPicturePreparation();
void WaitForAllPreparedPictures();
