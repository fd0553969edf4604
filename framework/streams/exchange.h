// SPDX-License-Identifier: MIT
// The exchange with the contestant's program in an interactive run: its
// output read as the stream fromContestant, the rule's replies written
// through toContestant, and the conduct that keeps both sides moving. The
// writer is flushed before every read, so a rule never waits for an answer
// to a reply it has not sent. A reply that finds the pipe full never blocks
// alone: the program's output is read on meanwhile and held for the stream,
// up to heldOutputLimit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/streams/token_stream.h"
#include "framework/streams/writer.h"
#include "platform/files.h"

namespace intcheck {

// The program's output, read with every reader of TokenStream; its faults
// are the contestant's, and its end where the rule expects more is a wrong
// answer (see TokenStream::streamError). Opened by openExchange.
extern TokenStream fromContestant;
// The rule's writer to the program's input. What it holds goes out before
// every read of fromContestant and at the verdict; flush() sends it at once.
extern Writer toContestant;

// The most bytes of the program's output held while a reply waits for room
// in the pipe: a program that writes more without reading its replies gets
// a wrong answer.
inline constexpr std::size_t heldOutputLimit = std::size_t{16} << 20;

// The pipes' room asked of the system (enlargePipe).
inline constexpr std::size_t pipeRoom = std::size_t{1} << 20;

// Starts the exchange on the program's output and input, which the exchange
// owns from now on: the pipes are enlarged, writes to the program never
// block, a write to a program that has closed its input fails rather than
// ending the process, and fromContestant takes its bytes as `data` says.
void openExchange(platform::FileHandle fromProgram, platform::FileHandle toProgram,
                  StreamData data);

// The two directions of the exchange.
enum class Direction : std::uint8_t { ToProgram, FromProgram };

// Called with every piece of bytes that passes either way, in order, as it
// passes: for a transcript. None by default.
using ExchangeWatcher = void (*)(Direction direction, const char* bytes, std::size_t count);
void watchExchange(ExchangeWatcher watcher);

// The verdict's end of the exchange: what the writer holds goes out as far as
// the pipe takes it now (the rest is dropped, never waited for), and the
// writing end is closed, so the program reads the end of its input. Further
// replies are dropped. A second call does nothing.
void closeToProgram();

// Reads and drops the program's output up to its end, which comes when the
// program closes its output or ends; bytes held for the stream are dropped
// too. Nothing is read after the end.
void drainFromProgram();

// True once the program's output has reached its end (read or drained).
bool programOutputEnded();

// The bytes that have gone to the program and come from it so far.
std::uint64_t bytesToProgram();
std::uint64_t bytesFromProgram();

// The most bytes of the exchange the tail keeps.
inline constexpr std::size_t tailLimit = 1024;

// The last bytes that passed, at most tailLimit of them in all, in the order
// they passed: tailSize() of them, tailByte(i) the i-th from the oldest.
std::size_t tailSize();
struct TailByte {
  unsigned char byte = 0;
  Direction direction = Direction::ToProgram;
};
TailByte tailByte(std::size_t index);

}  // namespace intcheck
