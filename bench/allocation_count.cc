// SPDX-License-Identifier: MIT
// The counting allocator entries (see allocation_count.h): each __wrap_ entry
// counts the call and hands it to the C library's own (__real_), which the
// linker's --wrap makes every reference in the program reach instead.

#include "bench/allocation_count.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <initializer_list>

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

// The names are the linker's: --wrap=malloc sends calls of malloc to
// __wrap_malloc and gives the original as __real_malloc.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* old, std::size_t size);
void* __real_aligned_alloc(std::size_t alignment, std::size_t size);
int __real_posix_memalign(void** result, std::size_t alignment, std::size_t size);
void* __real_memalign(std::size_t alignment, std::size_t size);

void* __wrap_malloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* old, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __real_realloc(old, size);
}
void* __wrap_aligned_alloc(std::size_t alignment, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __real_aligned_alloc(alignment, size);
}
int __wrap_posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __real_posix_memalign(result, alignment, size);
}
void* __wrap_memalign(std::size_t alignment, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __real_memalign(alignment, size);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace intcheck::bench {

std::uint64_t allocationCount() { return allocations.load(std::memory_order_relaxed); }

void reportAllocations(const char* where) {
  char line[128];
  std::size_t size = 0;
  for (const char* part : {"heap allocations ", where}) {
    // Room is kept for ": ", twenty digits and the line feed.
    for (; *part != '\0' && size < sizeof line - 24; ++part) line[size++] = *part;
  }
  line[size++] = ':';
  line[size++] = ' ';
  char digits[20];
  std::size_t count = 0;
  std::uint64_t value = allocationCount();
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) line[size++] = digits[--count];
  line[size++] = '\n';
  static_cast<void>(::write(2, line, size));
}

}  // namespace intcheck::bench
