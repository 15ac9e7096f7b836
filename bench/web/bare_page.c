// The bare page of the web benchmarks: an emscripten module that fills one canvas of the game's
// size with one colour through image data, as the game puts its pictures up; its page
// (bare_page.html) calls it once loaded and at each click with the next size of the game's
// cycle. Nothing else: what the game's page
// costs beyond it is the game's own.
#include <emscripten.h>
#include <stdint.h>
#include <stdlib.h>

static uint8_t* pixels = NULL;

// clang-format off
EM_JS(void, PutPixels, (const uint8_t* rgba, int width, int height), {
  var canvas = document.getElementById('bare-canvas');
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                            width, height);
  canvas.getContext('2d').putImageData(image, 0, 0);
})
// clang-format on

EMSCRIPTEN_KEEPALIVE void FillCanvas(int width, int height) {
  const size_t bytes = (size_t)width * height * 4;
  free(pixels);
  pixels = malloc(bytes);
  if (pixels == NULL) {
    return;
  }
  for (size_t index = 0; index < bytes; index += 4) {
    pixels[index] = 0x40;
    pixels[index + 1] = 0x80;
    pixels[index + 2] = 0xC0;
    pixels[index + 3] = 0xFF;
  }
  PutPixels(pixels, width, height);
}
