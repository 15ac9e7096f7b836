// Artwork preparation: every picture made afresh into its slot at the display size, on worker
// threads. Each size is made from the stored full-size pictures, so a picture is never scaled
// twice and going back to a larger size never enlarges a reduced one.
//
// The inside order differs from loading every picture and then reducing every one: the layout
// comes first, so that each picture's storage is made at once at its final size, and a picture
// that is reduced by 2 or 4 is reduced row by row as it is decoded, so the full-size picture is
// never held. The pixels are the same. All storage is made on the preparing thread, after every
// old picture is released, and the workers allocate nothing: what a size change leaves in memory
// does not depend on the order in which the threads finish.
//
// A stored picture that the program does not hold yet (the web page fetches most of them from
// its site) is asked for once the pictures at hand are made, and is made on the preparing thread
// when it is first waited for, after every worker has ended.
#include "game/artwork_preparation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "artwork/catalogue.h"
#include "artwork/png_decode.h"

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

// Every slot the game draws. The splash and the title come first: the splash is needed before
// the window is shown, the title a second later; the rest before the first event is handled.
// The trophy and the credits come last: a scene shows the trophy only once the board is solved
// and the credits only in place of the board, so a size change draws the first picture at the
// new size before they are made (WaitForSceneArtwork).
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

// The slots of every row: the most pictures a preparation makes.
constexpr int TableSlotCount() {
  int count = 0;
  for (const ArtworkRow& row : ArtworkRows) {
    count += row.lastSlot - row.firstSlot + 1;
  }
  return count;
}
constexpr int MaxPictureJobs = TableSlotCount();

// More threads than this gain nothing on pictures this few and this large. The build sets the
// limit: 0 where the program has no threads (the web page), and every picture is then made on
// the preparing thread.
constexpr unsigned MaxArtworkWorkers = TILORA_ARTWORK_WORKERS;

// How a picture is made: decoded into its storage on any thread, at full size or reduced while
// decoding; or on the preparing thread alone, where it needs memory of its own (the empty cell,
// a picture that has to be decoded whole and then resized, one whose header is refused).
enum class JobKind { Decode, DecodeReduced, OnPreparingThread };

struct PictureJob {
  const ArtworkRow* row = nullptr;
  ImageSlot slot = 0;
  EmbeddedPicture stored;
  JobKind kind = JobKind::OnPreparingThread;
  SlotPicture* target = nullptr;  // the reserved storage of a decoding
  bool coming = false;            // the stored picture is not held yet
  bool failed = false;            // written before done
  bool done = false;              // of a decoding, under ArtworkPreparation::doneLock
};

struct ArtworkPreparation {
  std::array<PictureJob, MaxPictureJobs> jobs;
  int jobCount = 0;
  std::atomic<int> nextJob = 0;
  // A worker announces each finished decoding under the lock, and the preparing thread checks and
  // waits under it, so that no announcement can fall between its check and its wait.
  std::mutex doneLock;
  std::condition_variable doneSignal;
  // One scratch block per worker, and the last for the preparing thread.
  std::array<DecodeScratch, MaxArtworkWorkers + 1> scratch;
  std::array<std::thread, MaxArtworkWorkers> workers;
  unsigned workerCount = 0;
  Layout layout;
  bool fullSize = true;
};

ArtworkPreparation preparation;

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

struct PictureSize {
  int width = 0;
  int height = 0;
};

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

// At full size every picture keeps its stored size; a size mode without a layout changes none.
PictureSize ShownSize(const PictureJob& job, const PngFacts& facts) {
  if (preparation.fullSize) {
    return {facts.width, facts.height};
  }
  return SizeFor(*job.row, preparation.layout);
}

// Reserves the storage of a stored picture whose header is sound, says how it is made, and
// raises scratchBytes to what its decoding needs.
void PlanDecoding(PictureJob& job, size_t& scratchBytes) {
  PngFacts facts;
  if (!ReadPngFacts(job.stored.bytes, job.stored.length, facts)) {
    return;
  }
  const PictureSize size = ShownSize(job, facts);
  const bool whole = size.width == facts.width && size.height == facts.height;
  if (!whole && !CanReduceWhileDecoding(facts, size.width, size.height)) {
    return;
  }
  job.target = ReserveSlotPicture(job.slot, size.width, size.height, facts.depth);
  if (job.target == nullptr) {
    job.failed = true;
    return;
  }
  job.kind = whole ? JobKind::Decode : JobKind::DecodeReduced;
  const int factor = whole ? 1 : facts.width / size.width;
  scratchBytes = std::max(scratchBytes, DecodeScratchBytes(facts, factor));
}

// The empty cell is made at the size it is shown at: a solid colour reduced is the same colour.
void MakeOnPreparingThread(PictureJob& job) {
  if (job.row->source == PictureSource::EmptyCell) {
    const PictureSize size = preparation.fullSize ? PictureSize{FullTileSize, FullTileSize}
                                                  : SizeFor(*job.row, preparation.layout);
    CreateSolidImage(job.slot, size.width, size.height, PanelRed, PanelGreen, PanelBlue);
    return;
  }
  LoadPicture(job.slot, job.stored.bytes, job.stored.length);
  if (!preparation.fullSize) {
    const PictureSize size = SizeFor(*job.row, preparation.layout);
    ResizeImageSlot(job.slot, size.width, size.height);
  }
}

void RunDecoding(PictureJob& job, DecodeScratch& scratch) {
  const uint8_t* bytes = job.stored.bytes;
  const size_t length = job.stored.length;
  job.failed = job.kind == JobKind::Decode
                   ? !DecodePictureInto(bytes, length, scratch, *job.target)
                   : !DecodeReducedInto(bytes, length, scratch, *job.target);
  {
    const std::lock_guard<std::mutex> lock(preparation.doneLock);
    job.done = true;
  }
  preparation.doneSignal.notify_all();
}

void WaitUntilDecoded(const PictureJob& job) {
  std::unique_lock<std::mutex> lock(preparation.doneLock);
  preparation.doneSignal.wait(lock, [&job] { return job.done; });
}

// Takes the next decoding no thread has taken yet; false when none is left.
bool RunNextDecoding(DecodeScratch& scratch) {
  const int index = preparation.nextJob.fetch_add(1, std::memory_order_relaxed);
  if (index >= preparation.jobCount) {
    return false;
  }
  PictureJob& job = preparation.jobs[index];
  if (job.kind != JobKind::OnPreparingThread) {
    RunDecoding(job, scratch);
  }
  return true;
}

void RunDecodings(DecodeScratch& scratch) {
  while (RunNextDecoding(scratch)) {
  }
}

void StopWorkers() {
  RunDecodings(preparation.scratch.back());
  for (unsigned index = 0; index < preparation.workerCount; ++index) {
    preparation.workers[index].join();
  }
  preparation.workerCount = 0;
}

// The picture that has come is made on the preparing thread alone, in working memory of its own;
// one that failed leaves its slot empty, as a failed load does.
void CompleteComingJob(PictureJob& job) {
  StopWorkers();
  job.coming = false;
  job.stored = WaitForPicture(job.stored);
  if (job.stored.bytes == nullptr) {
    job.done = true;
    return;
  }
  size_t scratchBytes = 0;
  PlanDecoding(job, scratchBytes);
  if (job.kind != JobKind::OnPreparingThread &&
      !MakeDecodeScratch(preparation.scratch.back(), scratchBytes)) {
    job.kind = JobKind::OnPreparingThread;
  }
  if (job.kind != JobKind::OnPreparingThread) {
    RunDecoding(job, preparation.scratch.back());
  }
}

// A failed decoding leaves its slot empty, as a failed load does.
void CompleteJob(PictureJob& job) {
  if (job.coming) {
    CompleteComingJob(job);
  }
  if (job.kind == JobKind::OnPreparingThread) {
    if (!job.done && !job.failed) {
      MakeOnPreparingThread(job);
    }
    job.done = true;
    return;
  }
  WaitUntilDecoded(job);
  if (job.failed) {
    FreeImageSlot(job.slot);
    job.failed = false;
  }
}

// The splash is shown only at start-up, the title only at the first tick in the splash.
bool IsShownLater(const ArtworkRow& row, const GameVariables& game, bool startingUp) {
  if (row.firstSlot == SplashSlot) {
    return startingUp;
  }
  return row.firstSlot != TitleSlot || game.state == ScreenState::Splash;
}

void PlanJobs(const GameVariables& game, bool startingUp) {
  preparation.jobCount = 0;
  for (const ArtworkRow& row : ArtworkRows) {
    for (ImageSlot slot = row.firstSlot; slot <= row.lastSlot; ++slot) {
      FreeImageSlot(slot);
      if (!IsShownLater(row, game, startingUp)) {
        continue;
      }
      PictureJob& job = preparation.jobs[preparation.jobCount++];
      job.row = &row;
      job.slot = slot;
      job.stored = PictureOf(row, slot, game);
      job.kind = JobKind::OnPreparingThread;
      job.target = nullptr;
      job.coming = job.stored.bytes == nullptr && job.stored.fileName != nullptr;
      job.failed = false;
      job.done = false;
    }
  }
}

unsigned WorkerCount() {
  const unsigned processors = std::max(std::thread::hardware_concurrency(), 2U);
  return std::min(processors - 1, MaxArtworkWorkers);
}

// A worker that cannot be started leaves its share to the others and to the preparing thread.
void StartWorkers(size_t scratchBytes) {
  preparation.workerCount = 0;
  const unsigned wanted = WorkerCount();
  for (unsigned index = 0; index < wanted; ++index) {
    DecodeScratch& scratch = preparation.scratch[index];
    if (!MakeDecodeScratch(scratch, scratchBytes)) {
      return;
    }
    try {
      preparation.workers[index] = std::thread(RunDecodings, std::ref(scratch));
    } catch (const std::system_error&) {
      return;
    }
    ++preparation.workerCount;
  }
}

void BeginPreparation(GameVariables& game, bool startingUp) {
  ApplySizeMode(game.layout, game.board, game.sizeMode);
  // A size mode without a layout leaves every picture at its stored size.
  preparation.fullSize = !IsKnownSizeMode(game.sizeMode) || game.sizeMode == FullSize;
  preparation.layout = game.layout;
  // Every old picture is released before any new storage is made.
  PlanJobs(game, startingUp);
  size_t scratchBytes = 0;
  for (int index = 0; index < preparation.jobCount; ++index) {
    if (!preparation.jobs[index].coming) {
      PlanDecoding(preparation.jobs[index], scratchBytes);
    }
  }
  if (!MakeDecodeScratch(preparation.scratch.back(), scratchBytes)) {
    scratchBytes = 0;
    for (int index = 0; index < preparation.jobCount; ++index) {
      preparation.jobs[index].kind = JobKind::OnPreparingThread;
    }
  }
  preparation.nextJob.store(0, std::memory_order_relaxed);
  // Each worker takes a block of the size the preparing thread has; none when it has none.
  StartWorkers(scratchBytes);
}

void ReleaseScratch() {
  for (DecodeScratch& scratch : preparation.scratch) {
    scratch.reset();
  }
}

PictureJob* JobOfSlot(ImageSlot slot) {
  for (int index = 0; index < preparation.jobCount; ++index) {
    if (preparation.jobs[index].slot == slot) {
      return &preparation.jobs[index];
    }
  }
  return nullptr;
}

}  // namespace

void BeginArtworkPreparation(GameVariables& game) {
  BeginPreparation(game, true);
}

// The preparing thread helps until a thread has taken the picture, so that the wait ends even
// where no worker could be started; every picture before it in the table is complete too.
void WaitForArtwork(ImageSlot slot) {
  PictureJob* job = JobOfSlot(slot);
  if (job == nullptr) {
    return;
  }
  const int index = static_cast<int>(job - preparation.jobs.data());
  while (preparation.nextJob.load(std::memory_order_relaxed) <= index &&
         RunNextDecoding(preparation.scratch.back())) {
  }
  for (int earlier = 0; earlier <= index; ++earlier) {
    CompleteJob(preparation.jobs[earlier]);
  }
}

// The last slot of the table that the state's full scene draws (scene.cpp): the empty cell
// unless the scene shows the trophy or the credits, which follow it.
void WaitForSceneArtwork(ScreenState state) {
  switch (state) {
    case ScreenState::Solved:
      WaitForArtwork(TrophySlot);
      break;
    case ScreenState::Credits:
      WaitForArtwork(CreditsSlot);
      break;
    default:
      WaitForArtwork(EmptyCellSlot);
      break;
  }
}

// The pictures still coming are asked for in the order of the table, so that the title comes
// first and the trophy and the credits last.
void FinishArtworkPreparation() {
  StopWorkers();
  for (int index = 0; index < preparation.jobCount; ++index) {
    PictureJob& job = preparation.jobs[index];
    if (job.coming) {
      AskForPicture(job.stored);
    } else {
      CompleteJob(job);
    }
  }
  ReleaseScratch();
}

void WaitForAllArtwork() {
  for (int index = 0; index < preparation.jobCount; ++index) {
    CompleteJob(preparation.jobs[index]);
  }
  preparation.jobCount = 0;
  ReleaseScratch();
}

void BeginArtworkForSize(GameVariables& game) {
  BeginPreparation(game, false);
}

void PrepareArtworkForSize(GameVariables& game) {
  BeginArtworkForSize(game);
  FinishArtworkPreparation();
}
