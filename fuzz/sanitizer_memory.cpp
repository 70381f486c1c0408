// Linked into every fuzz target: how the address sanitizer's memory is kept, so that
// the targets fuzz at speed on a virtual machine, where every page fault is dear.
//
// The sanitizer maps each block above 128 KB afresh and unmaps it when freed, so such a
// block costs a page fault per page every time; that is about a millisecond for the
// readers' scratch program, several times the read itself. Freed large blocks are kept
// here, poisoned so that a use after free still trips the sanitizer, and handed out
// again for their size. Every non-aligned new and delete goes through malloc and free,
// so the pairs stay consistent; what the fuzz targets give up is the report of a new
// freed with free or with delete[] (the sanitizer test build keeps it). Aligned new and
// delete stay the sanitizer's own. None of this feeds the fuzzer's coverage.

#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#define NO_COVERAGE __attribute__((no_sanitize("coverage")))

namespace {

constexpr std::size_t SmallestKept = std::size_t{128} << 10;
constexpr std::size_t LargestKept = std::size_t{8} << 20;

// The tables below are plain: the fuzz targets allocate from one thread only.
struct Block {
  std::uintptr_t at = 0;
  std::size_t size = 0;
};

// The large blocks handed out, so that a delete knows one without asking about every
// small block. Nothing here holds their plain address (the table inverts it, the bounds
// count pages): the leak checker would take it for a reference, and a leaked large
// block would go unreported.
std::array<Block, 32> live;
std::uintptr_t lowestLivePage = UINTPTR_MAX;
std::uintptr_t highestLivePage = 0;

// Freed large blocks waiting for their size to come again.
std::array<Block, 8> kept;

NO_COVERAGE std::uintptr_t PageOf(std::uintptr_t at) { return at >> 12; }

NO_COVERAGE void* Allocate(std::size_t size) {
  if (size < SmallestKept || size > LargestKept) return std::malloc(size == 0 ? 1 : size);
  void* block = nullptr;
  for (Block& k : kept) {
    if (k.at && k.size == size) {
      block = reinterpret_cast<void*>(k.at);
      k = {};
      ASAN_UNPOISON_MEMORY_REGION(block, size);
      break;
    }
  }
  if (!block) block = std::malloc(size);
  if (!block) return nullptr;
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  for (Block& l : live) {
    if (!l.at) {
      l = {~at, size};
      if (PageOf(at) < lowestLivePage) lowestLivePage = PageOf(at);
      if (PageOf(at) > highestLivePage) highestLivePage = PageOf(at);
      break;
    }
  }
  return block;
}

NO_COVERAGE void Release(void* block) {
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  if (block && PageOf(at) >= lowestLivePage && PageOf(at) <= highestLivePage) {
    for (Block& l : live) {
      if (l.at != ~at) continue;
      const std::size_t size = l.size;
      l = {};
      for (Block& k : kept) {
        if (!k.at) {
          ASAN_POISON_MEMORY_REGION(block, size);
          k = {at, size};
          return;
        }
      }
      break;
    }
    // A block kept here is already freed: the sanitizer would have reported this.
    for (const Block& k : kept) {
      if (k.at == at) {
        std::fprintf(stderr, "double free of the large block %p\n", block);
        __sanitizer_print_stack_trace();
        std::abort();
      }
    }
  }
  std::free(block);
}

NO_COVERAGE void* AllocateOrThrow(std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}

}  // namespace

NO_COVERAGE void* operator new(std::size_t size) { return AllocateOrThrow(size); }
NO_COVERAGE void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
NO_COVERAGE void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
NO_COVERAGE void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
NO_COVERAGE void operator delete(void* block) noexcept { Release(block); }
NO_COVERAGE void operator delete[](void* block) noexcept { Release(block); }
NO_COVERAGE void operator delete(void* block, std::size_t) noexcept { Release(block); }
NO_COVERAGE void operator delete[](void* block, std::size_t) noexcept { Release(block); }
NO_COVERAGE void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
NO_COVERAGE void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

// Freed small blocks stay mapped instead of going back to the system every few seconds
// only to be faulted in again; the quarantine that finds a use after free is unchanged.
extern "C" NO_COVERAGE const char* __asan_default_options() { return "allocator_release_to_os_interval_ms=-1"; }
