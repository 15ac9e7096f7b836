// Image slots: numbered pictures, decoded from PNG, made in one colour, reduced smoothly, drawn
// by plain copy and freed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "artwork/picture.h"

using ImageSlot = int;

// What a slot holds: a picture like any other, found by its slot number. The slot's picture
// stays where it is while the table grows, so one handed out for drawing or decoding into stays
// valid until its slot is freed or filled again.
using SlotPicture = Picture;

// Gives the slot new storage of that size, its pixels not yet set, for a decoding into it.
// Nullptr, and the slot empty, when the storage cannot be had or the slot is negative.
SlotPicture* ReserveSlotPicture(ImageSlot slot, int width, int height, int depth);

bool LoadPicture(ImageSlot slot, const uint8_t* bytes, size_t length);
bool CreateSolidImage(ImageSlot slot, int width, int height, uint8_t red, uint8_t green,
                      uint8_t blue);
bool ResizeImageSlot(ImageSlot slot, int width, int height);
void FreeImageSlot(ImageSlot slot);
void FreeAllImageSlots();

// Read access to a slot's picture; nullptr when the slot is empty.
const SlotPicture* SlotPictureOf(ImageSlot slot);

// Drawing goes onto a target that the caller holds: the canvas's back buffer, which the shell
// hands out for a drawing pass, or a slot's picture, which BeginSlotDrawing hands out. Nullptr
// when the slot is empty or another slot is being drawn into; EndSlotDrawing ends it, and what
// was drawn stays.
SlotPicture* BeginSlotDrawing(ImageSlot slot);
void EndSlotDrawing();

// DrawPicture with the slot's picture as the source. False when the slot is empty.
bool DrawImageSlot(Picture& target, ImageSlot slot, int x, int y);
