// SPDX-License-Identifier: MIT
// The wide search for the end of a run of blanks in a block of bytes, which
// the streams use to take long blank runs without one step per byte.
#pragma once

#include <cstddef>

namespace intcheck {

// The number of blanks (tab, line feed, carriage return, space) at the front
// of the `count` bytes at `bytes`: the offset of the first byte that is not
// one, or `count` when every byte is. Any other byte, 26 and 0 included, ends
// the run.
std::size_t blankRunLength(const unsigned char* bytes, std::size_t count);

// The implementations blankRunLength chooses from, open to tests and
// benchmarks; each gives the same result for every block.
namespace blankScan {

// One byte at a time.
std::size_t bytewise(const unsigned char* bytes, std::size_t count);
// Eight bytes at a time in a 64-bit word, in any C++ implementation.
std::size_t wordwise(const unsigned char* bytes, std::size_t count);
// Sixteen bytes at a time with SSE2 (every x86-64 processor has it); true
// when this build has it.
bool haveSse2();
// Where the build has no SSE2, this is wordwise.
std::size_t sse2(const unsigned char* bytes, std::size_t count);
// Thirty-two bytes at a time with AVX2; true when both the build and the
// processor running it have it.
bool haveAvx2();
// haveAvx2(), and the processor has BMI1, BMI2, LZCNT and POPCNT too, as
// Intel's from Haswell on and AMD's from Excavator on do.
bool haveAvx2WithBitInstructions();
// Only to be called when haveAvx2() is true; where the build has no AVX2,
// this is sse2.
std::size_t avx2(const unsigned char* bytes, std::size_t count);

}  // namespace blankScan
}  // namespace intcheck
