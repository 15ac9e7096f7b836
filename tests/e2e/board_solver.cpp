// Reads the board off a picture of the game's window and finds moves that solve it, so that an
// end-to-end test can play a game to its end as a player would.
// Usage: tilora_board_solver SCREEN.ppm REFERENCE_FOLDER LEFT TOP TILE_SIZE
// LEFT and TOP place the block of cells on the screen picture; the references are those of
// tilora_reference_pictures for the size whose tiles are TILE_SIZE square. Prints the clicks, one
// cell per line as "column row", that lead to the solved board (none when it is solved already).
// Exit status: 0 moves printed, 2 a cell shows no known picture, 3 the board cannot be solved.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/support/screen_pictures.h"

namespace {

struct BoardGeometry {
  int left;
  int top;
  int tileSize;
};

constexpr int EmptyCell = 16;

// A count of pixels written in decimal, or -1 for anything else.
int PixelCount(const std::string& text) {
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return -1;
  }
  return std::stoi(text);
}
constexpr uint8_t PanelColour[3] = {0xD9, 0xED, 0xF0};

bool CellEquals(const RgbPicture& screen, const BoardGeometry& geometry, int column, int row,
                const RgbPicture& tile) {
  const int size = geometry.tileSize;
  if (tile.width != size || tile.height != size) {
    return false;
  }
  for (int y = 0; y < size; ++y) {
    const size_t screenRow = static_cast<size_t>(geometry.top + row * size + y) * screen.width;
    const uint8_t* onScreen = &screen.rgb[(screenRow + geometry.left + column * size) * 3];
    if (!std::equal(onScreen, onScreen + size * 3, &tile.rgb[static_cast<size_t>(y) * size * 3])) {
      return false;
    }
  }
  return true;
}

RgbPicture PlainCell(int size) {
  RgbPicture cell{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 3)};
  for (size_t index = 0; index < cell.rgb.size(); ++index) {
    cell.rgb[index] = PanelColour[index % 3];
  }
  return cell;
}

// The pictures a cell can show: index 0 the empty cell, then every tile of every theme.
struct CellPictures {
  std::vector<RgbPicture> pictures;
  std::vector<int> values;
};

CellPictures LoadCellPictures(const std::string& folder, int tileSize) {
  CellPictures cells{{PlainCell(tileSize)}, {EmptyCell}};
  for (int theme = 1; theme <= 3; ++theme) {
    for (int number = 1; number <= 15; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, "/tile-%d-%02d.ppm", theme, number);
      cells.pictures.push_back(ReadPpm(folder + name).value_or(RgbPicture{}));
      cells.values.push_back(number);
    }
  }
  return cells;
}

// The sixteen values in reading order (row by row), or an empty list when a cell is unknown.
std::vector<int> ReadBoard(const RgbPicture& screen, const BoardGeometry& geometry,
                           const CellPictures& cells) {
  const int boardEnd = 4 * geometry.tileSize;
  if (screen.width < geometry.left + boardEnd || screen.height < geometry.top + boardEnd) {
    return {};
  }
  std::vector<int> values;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      size_t match = 0;
      while (match < cells.pictures.size() &&
             !CellEquals(screen, geometry, column, row, cells.pictures[match])) {
        ++match;
      }
      if (match == cells.pictures.size()) {
        std::fprintf(stderr, "cell %d %d shows no known picture\n", column, row);
        return {};
      }
      values.push_back(cells.values[match]);
    }
  }
  return values;
}

// Solvable when the parity of the permutation equals that of the empty cell's distance from the
// bottom-right corner: every move is one transposition and one step of the empty cell.
bool IsSolvable(const std::vector<int>& values) {
  int inversions = 0;
  int emptyDistance = 0;
  for (int index = 0; index < 16; ++index) {
    for (int later = index + 1; later < 16; ++later) {
      inversions += values[index] > values[later] ? 1 : 0;
    }
    if (values[index] == EmptyCell) {
      emptyDistance = (3 - index % 4) + (3 - index / 4);
    }
  }
  return inversions % 2 == emptyDistance % 2;
}

using PackedBoard = uint64_t;

int ValueAt(PackedBoard board, int index) {
  return static_cast<int>((board >> (4 * index)) & 0xF) + 1;
}

PackedBoard Pack(const std::vector<int>& values) {
  PackedBoard board = 0;
  for (int index = 0; index < 16; ++index) {
    board |= static_cast<PackedBoard>(values[index] - 1) << (4 * index);
  }
  return board;
}

int EmptyIndex(PackedBoard board) {
  int index = 0;
  while (ValueAt(board, index) != EmptyCell) {
    ++index;
  }
  return index;
}

int ManhattanDistance(PackedBoard board) {
  int distance = 0;
  for (int index = 0; index < 16; ++index) {
    const int value = ValueAt(board, index);
    if (value != EmptyCell) {
      distance += std::abs(index % 4 - (value - 1) % 4) + std::abs(index / 4 - (value - 1) / 4);
    }
  }
  return distance;
}

// The board after the tile at tileIndex slid into the empty cell at emptyIndex.
PackedBoard Slide(PackedBoard board, int tileIndex, int emptyIndex) {
  const PackedBoard tile = (board >> (4 * tileIndex)) & 0xF;
  const PackedBoard empty = (board >> (4 * emptyIndex)) & 0xF;
  board &= ~((PackedBoard{0xF} << (4 * tileIndex)) | (PackedBoard{0xF} << (4 * emptyIndex)));
  return board | (empty << (4 * tileIndex)) | (tile << (4 * emptyIndex));
}

std::vector<int> TilesBesideEmpty(int emptyIndex) {
  std::vector<int> tiles;
  const int column = emptyIndex % 4;
  const int row = emptyIndex / 4;
  if (column > 0)
    tiles.push_back(emptyIndex - 1);
  if (column < 3)
    tiles.push_back(emptyIndex + 1);
  if (row > 0)
    tiles.push_back(emptyIndex - 4);
  if (row < 3)
    tiles.push_back(emptyIndex + 4);
  return tiles;
}

struct Visit {
  PackedBoard previous;
  int clickedIndex;
  int moves;
};

// Weighted A*: not the shortest solution, but one found in a fraction of a second.
std::vector<int> SolvingClicks(PackedBoard start, PackedBoard solved) {
  constexpr int HeuristicWeight = 3;
  using Entry = std::pair<int, PackedBoard>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  std::unordered_map<PackedBoard, Visit> visits{{start, {start, -1, 0}}};
  open.push({HeuristicWeight * ManhattanDistance(start), start});
  while (!open.empty() && open.top().second != solved) {
    const PackedBoard board = open.top().second;
    open.pop();
    const int emptyIndex = EmptyIndex(board);
    const int moves = visits[board].moves + 1;
    for (int tileIndex : TilesBesideEmpty(emptyIndex)) {
      const PackedBoard next = Slide(board, tileIndex, emptyIndex);
      const auto [visit, isNew] = visits.try_emplace(next, Visit{board, tileIndex, moves});
      if (isNew || moves < visit->second.moves) {
        visit->second = {board, tileIndex, moves};
        open.push({moves + HeuristicWeight * ManhattanDistance(next), next});
      }
    }
  }
  std::vector<int> clicks;
  for (PackedBoard board = solved; board != start; board = visits[board].previous) {
    clicks.insert(clicks.begin(), visits[board].clickedIndex);
  }
  return clicks;
}

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s SCREEN.ppm REFERENCE_FOLDER LEFT TOP TILE_SIZE\n", program);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    return Usage(argv[0]);
  }
  const BoardGeometry geometry = {PixelCount(argv[3]), PixelCount(argv[4]), PixelCount(argv[5])};
  if (geometry.left < 0 || geometry.top < 0 || geometry.tileSize < 1) {
    return Usage(argv[0]);
  }
  const std::optional<RgbPicture> screen = ReadPpm(argv[1]);
  const std::vector<int> values =
      screen ? ReadBoard(*screen, geometry, LoadCellPictures(argv[2], geometry.tileSize))
             : std::vector<int>{};
  if (values.empty()) {
    return 2;
  }
  if (!IsSolvable(values)) {
    return 3;
  }
  std::vector<int> solvedValues(16);
  for (int index = 0; index < 16; ++index) {
    solvedValues[index] = index + 1;
  }
  for (int index : SolvingClicks(Pack(values), Pack(solvedValues))) {
    std::printf("%d %d\n", index % 4, index / 4);
  }
  return 0;
}
