// Where the catalogue's stored pictures come from, chosen by the build: the pictures embedded in
// the program (stored_pictures_embedded.cpp), or on the web page those it embeds and those it
// fetches from its site (stored_pictures_site.cpp). The embedded ones are in the table written by
// embed_images.cmake.
#pragma once

#include "artwork/catalogue.h"

// The stored picture of that file name, which it keeps; its bytes as the program holds them now.
EmbeddedPicture PictureNamed(const char* fileName);

// The embedded picture of that file name; empty bytes when the program does not embed it.
EmbeddedPicture EmbeddedPictureNamed(const char* fileName);
