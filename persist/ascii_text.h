// ASCII text: the letter-case rule of the game's names and masks, which compare the ASCII letters
// without regard to case and every other byte exactly.
#pragma once

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
