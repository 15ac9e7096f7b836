// The operators new and delete of a test program, each allocation noted (noted_allocations.h).
#include "tests/artwork/noted_allocations.h"

#include <cstdlib>
#include <new>

namespace {

void* NotedAllocation(size_t size) {
  NoteAllocation(size);
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocationOrThrow(size_t size) {
  void* memory = NotedAllocation(size);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return memory;
}

}  // namespace

void* operator new(size_t size) {
  return AllocationOrThrow(size);
}
void* operator new[](size_t size) {
  return AllocationOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return NotedAllocation(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return NotedAllocation(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
  std::free(memory);
}
