// SPDX-License-Identifier: MIT
// A count of the process's heap allocations, for the benchmarks' check that
// a loop allocates nothing: a program linked with allocation_count.cc and
// the linker's --wrap of malloc, calloc, realloc, aligned_alloc,
// posix_memalign and memalign counts every call of them, the C++ library's
// operator new among them (which calls malloc).
#pragma once

#include <cstdint>

namespace intcheck::bench {

// The allocations the process has made so far, from its start.
std::uint64_t allocationCount();

// Writes "heap allocations <where>: <count>" and a line feed to standard
// error, allocating nothing; a failed write is ignored.
void reportAllocations(const char* where);

}  // namespace intcheck::bench
