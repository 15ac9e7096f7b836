// Picture preparation: every ordered picture made afresh into its slot, on worker threads.
//
// The inside order differs from loading every picture and then reducing every one: each
// picture's storage is made at once at its final size, and a picture that is reduced by 2 or 4 is
// reduced row by row as it is decoded, so the full-size picture is never held. The pixels are the
// same. All storage is made on the preparing thread, after every old picture is released, and the
// workers allocate nothing: what a preparation leaves in memory does not depend on the order in
// which the threads finish.
//
// A stored picture that the program does not hold yet (the web page fetches most of them from
// its site) is asked for once the pictures at hand are made, and is made on the preparing thread
// when it is first waited for, after every worker has ended.
#include "artwork/picture_preparation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "artwork/png_decode.h"

namespace {

// More threads than this gain nothing on pictures this few and this large. The build sets the
// limit: 0 where the program has no threads (the web page), and every picture is then made on
// the preparing thread.
constexpr unsigned MaxPictureWorkers = TILORA_ARTWORK_WORKERS;

// How a picture is made: decoded into its storage on any thread, at full size or reduced while
// decoding; or on the preparing thread alone, where it needs memory of its own (a panel-coloured
// picture, one that has to be decoded whole and then resized, one whose header is refused).
enum class JobKind { Decode, DecodeReduced, OnPreparingThread };

struct PictureJob {
  PictureOrder order;
  JobKind kind = JobKind::OnPreparingThread;
  SlotPicture* target = nullptr;  // the reserved storage of a decoding
  bool coming = false;            // the stored picture is not held yet
  bool failed = false;            // written before done
  bool done = false;              // of a decoding, under PicturePreparation::doneLock
};

struct PicturePreparation {
  std::array<PictureJob, MaxPictureOrders> jobs;
  int jobCount = 0;
  std::atomic<int> nextJob = 0;
  // A worker announces each finished decoding under the lock, and the preparing thread checks and
  // waits under it, so that no announcement can fall between its check and its wait. Not
  // std::atomic's wait: mingw-w64 notifies that without its lock, and it lost wake-ups.
  std::mutex doneLock;
  std::condition_variable doneSignal;
  // One scratch block per worker, and the last for the preparing thread.
  std::array<DecodeScratch, MaxPictureWorkers + 1> scratch;
  std::array<std::thread, MaxPictureWorkers> workers;
  unsigned workerCount = 0;
};

PicturePreparation preparation;

bool KeepsStoredSize(const PictureOrder& order) {
  return order.size.width == 0 && order.size.height == 0;
}

PictureSize ShownSize(const PictureOrder& order, const PngFacts& facts) {
  if (KeepsStoredSize(order)) {
    return {facts.width, facts.height};
  }
  return order.size;
}

// Reserves the storage of a stored picture whose header is sound, says how it is made, and
// raises scratchBytes to what its decoding needs.
void PlanDecoding(PictureJob& job, size_t& scratchBytes) {
  const EmbeddedPicture& stored = job.order.stored;
  PngFacts facts;
  if (!ReadPngFacts(stored.bytes, stored.length, facts)) {
    return;
  }
  const PictureSize size = ShownSize(job.order, facts);
  const bool whole = size.width == facts.width && size.height == facts.height;
  if (!whole && !CanReduceWhileDecoding(facts, size.width, size.height)) {
    return;
  }
  job.target = ReserveSlotPicture(job.order.slot, size.width, size.height, facts.depth);
  if (job.target == nullptr) {
    job.failed = true;
    return;
  }
  job.kind = whole ? JobKind::Decode : JobKind::DecodeReduced;
  const int factor = whole ? 1 : facts.width / size.width;
  scratchBytes = std::max(scratchBytes, DecodeScratchBytes(facts, factor));
}

// A panel-coloured picture is made at the size it is shown at: a solid colour reduced is the
// same colour.
void MakeOnPreparingThread(const PictureOrder& order) {
  const PictureSize size = order.size;
  if (order.panelColour) {
    CreateSolidImage(order.slot, size.width, size.height, PanelRed, PanelGreen, PanelBlue);
    return;
  }
  LoadPicture(order.slot, order.stored.bytes, order.stored.length);
  if (!KeepsStoredSize(order)) {
    ResizeImageSlot(order.slot, size.width, size.height);
  }
}

void RunDecoding(PictureJob& job, DecodeScratch& scratch) {
  const uint8_t* bytes = job.order.stored.bytes;
  const size_t length = job.order.stored.length;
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
  job.order.stored = WaitForPicture(job.order.stored);
  if (job.order.stored.bytes == nullptr) {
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
      MakeOnPreparingThread(job.order);
    }
    job.done = true;
    return;
  }
  WaitUntilDecoded(job);
  if (job.failed) {
    FreeImageSlot(job.order.slot);
    job.failed = false;
  }
}

// Every old picture is released before any new storage is made.
void PlanJobs(std::span<const PictureOrder> orders) {
  preparation.jobCount = static_cast<int>(std::min(orders.size(), preparation.jobs.size()));
  for (int index = 0; index < preparation.jobCount; ++index) {
    FreeImageSlot(orders[index].slot);
  }
  for (int index = 0; index < preparation.jobCount; ++index) {
    PictureJob& job = preparation.jobs[index];
    job.order = orders[index];
    job.kind = JobKind::OnPreparingThread;
    job.target = nullptr;
    job.coming = job.order.stored.bytes == nullptr && job.order.stored.fileName != nullptr;
    job.failed = false;
    job.done = false;
  }
}

unsigned WorkerCount() {
  const unsigned processors = std::max(std::thread::hardware_concurrency(), 2U);
  return std::min(processors - 1, MaxPictureWorkers);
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

void ReleaseScratch() {
  for (DecodeScratch& scratch : preparation.scratch) {
    scratch.reset();
  }
}

PictureJob* JobOfSlot(ImageSlot slot) {
  for (int index = 0; index < preparation.jobCount; ++index) {
    if (preparation.jobs[index].order.slot == slot) {
      return &preparation.jobs[index];
    }
  }
  return nullptr;
}

}  // namespace

void BeginPicturePreparation(std::span<const PictureOrder> orders) {
  PlanJobs(orders);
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

// The preparing thread helps until a thread has taken the picture, so that the wait ends even
// where no worker could be started.
void WaitForPreparedPicture(ImageSlot slot) {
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

void FinishPicturePreparation() {
  StopWorkers();
  for (int index = 0; index < preparation.jobCount; ++index) {
    PictureJob& job = preparation.jobs[index];
    if (job.coming) {
      AskForPicture(job.order.stored);
    } else {
      CompleteJob(job);
    }
  }
  ReleaseScratch();
}

void WaitForAllPreparedPictures() {
  for (int index = 0; index < preparation.jobCount; ++index) {
    CompleteJob(preparation.jobs[index]);
  }
  preparation.jobCount = 0;
  ReleaseScratch();
}
