// SPDX-License-Identifier: MIT
#include "framework/streams/exchange.h"

#include <algorithm>
#include <cstring>

#include "framework/texts/language.h"
#include "framework/verdict/verdict.h"
#include "platform/pipes.h"

namespace intcheck {

constinit TokenStream fromContestant;
constinit Writer toContestant;

namespace {

constinit platform::FileHandle fromProgram;
constinit platform::FileHandle toProgram;
bool outputEnded = false;    // the program's output has reached its end
bool inputClosed = false;    // a write found the program's input closed
bool writingClosed = false;  // closeToProgram has closed the writing end
bool finishing = false;      // the verdict is given: write faults end nothing

// The program's output read while a reply waited: bytes [heldStart,
// heldEnd) of `held`, given to the stream before anything read later. In
// static storage, whose pages cost nothing until a flood touches them.
unsigned char held[heldOutputLimit];
std::size_t heldStart = 0;
std::size_t heldEnd = 0;

std::uint64_t sent = 0;
std::uint64_t received = 0;
ExchangeWatcher currentWatcher = nullptr;

TailByte tail[tailLimit];
std::size_t tailNext = 0;   // where the next byte of the tail goes
std::size_t tailCount = 0;  // bytes in the tail, at most tailLimit

// Counts and watches the bytes that passed; `kept` adds them to the tail,
// which the bytes drained after the verdict do not reach: the tail shows
// the exchange that led to the verdict.
void record(Direction direction, const unsigned char* bytes, std::size_t count,
            bool kept = true) {
  (direction == Direction::ToProgram ? sent : received) += count;
  if (currentWatcher != nullptr)
    currentWatcher(direction, reinterpret_cast<const char*>(bytes), count);
  if (!kept) return;
  const std::size_t from = count > tailLimit ? count - tailLimit : 0;
  for (std::size_t i = from; i < count; ++i) {
    tail[tailNext] = {bytes[i], direction};
    tailNext = tailNext + 1 == tailLimit ? 0 : tailNext + 1;
  }
  tailCount = std::min(tailLimit, tailCount + (count - from));
}

[[noreturn]] void cannotRead() {
  finish(Fail, say({"Ошибка чтения вывода программы"_cp866,
                    "Cannot read the program's output"_cp866}));
}

// Reads what the program has written into `held`, after the bytes held.
void holdOutput() {
  if (heldStart == heldEnd) heldStart = heldEnd = 0;
  if (heldEnd == sizeof held && heldStart > 0) {
    std::memmove(held, held + heldStart, heldEnd - heldStart);
    heldEnd -= heldStart;
    heldStart = 0;
  }
  if (heldEnd == sizeof held) {
    // After the verdict nothing more of it will be read: it is only kept
    // from blocking the program.
    if (finishing) {
      heldStart = heldEnd = 0;
    } else {
      finish(WA, say({"Программа вывела более 16 МиБ, не читая ответов"_cp866,
                      "The program wrote more than 16 MiB without reading the replies"_cp866}));
    }
  }
  const std::ptrdiff_t got = platform::readFile(fromProgram, held + heldEnd, sizeof held - heldEnd);
  if (got < 0) cannotRead();
  if (got == 0) {
    outputEnded = true;
    return;
  }
  record(Direction::FromProgram, held + heldEnd, static_cast<std::size_t>(got));
  heldEnd += static_cast<std::size_t>(got);
}

// The writer's sink: every byte to the program, reading its output on while
// the pipe is full; dropped once the program can no longer take it.
void sendToProgram(const char* bytes, std::size_t count) {
  while (count > 0 && !inputClosed && !writingClosed) {
    const std::ptrdiff_t written = platform::writeAvailable(toProgram, bytes, count);
    if (written > 0) {
      record(Direction::ToProgram, reinterpret_cast<const unsigned char*>(bytes),
             static_cast<std::size_t>(written));
      bytes += written;
      count -= static_cast<std::size_t>(written);
      continue;
    }
    if (written == platform::pipeClosed) {
      inputClosed = true;
      if (finishing) return;
      finish(WA, say({"Программа закрыла ввод, когда ей передавался ответ"_cp866,
                      "The program closed its input while a reply was being sent"_cp866}));
    }
    if (written == platform::pipeFailed) {
      if (finishing) return;
      finish(Fail, say({"Ошибка записи во ввод программы"_cp866,
                        "Cannot write to the program's input"_cp866}));
    }
    // The pipe is full. After the verdict, or once the program's output has
    // ended, what does not fit is dropped rather than waited for.
    if (finishing || outputEnded) return;
    const platform::PipeReadiness ready = platform::waitForPipes(fromProgram, true, toProgram);
    if (ready.readable) holdOutput();
  }
}

// fromContestant's source: the bytes held first, then the pipe, after the
// writer's replies have gone out.
std::ptrdiff_t readFromProgram(unsigned char* buffer, std::size_t capacity) {
  toContestant.flush();
  if (heldStart < heldEnd) {
    const std::size_t take = std::min(capacity, heldEnd - heldStart);
    std::memcpy(buffer, held + heldStart, take);
    heldStart += take;
    return static_cast<std::ptrdiff_t>(take);
  }
  if (outputEnded) return 0;
  const std::ptrdiff_t got = platform::readFile(fromProgram, buffer, capacity);
  if (got < 0) cannotRead();
  if (got == 0) outputEnded = true;
  if (got > 0) record(Direction::FromProgram, buffer, static_cast<std::size_t>(got));
  return got;
}

}  // namespace

void openExchange(platform::FileHandle fromProgramEnd, platform::FileHandle toProgramEnd,
                  StreamData data) {
  fromProgram = fromProgramEnd;
  toProgram = toProgramEnd;
  outputEnded = inputClosed = writingClosed = finishing = false;
  heldStart = heldEnd = 0;
  sent = received = 0;
  tailNext = tailCount = 0;
  platform::ignoreBrokenPipes();
  platform::enlargePipe(fromProgram, pipeRoom);
  platform::enlargePipe(toProgram, pipeRoom);
  if (!platform::makeWritesNonBlocking(toProgram))
    finish(Fail, say({"Ошибка записи во ввод программы"_cp866,
                      "Cannot write to the program's input"_cp866}));
  toContestant.discard();  // replies of an earlier exchange in this process
  toContestant.attach(sendToProgram);
  fromContestant.openSource(say({"вывод программы"_cp866, "the program's output"_cp866}),
                            StreamRole::Output, data, readFromProgram);
}

void watchExchange(ExchangeWatcher watcher) { currentWatcher = watcher; }

void closeToProgram() {
  if (writingClosed) return;
  finishing = true;
  toContestant.flush();
  writingClosed = true;
  platform::closeFile(toProgram);
}

void drainFromProgram() {
  finishing = true;
  heldStart = heldEnd = 0;
  while (!outputEnded) {
    const std::ptrdiff_t got = platform::readFile(fromProgram, held, sizeof held);
    if (got <= 0) {
      outputEnded = true;
    } else {
      record(Direction::FromProgram, held, static_cast<std::size_t>(got), false);
    }
  }
}

bool programOutputEnded() { return outputEnded; }
std::uint64_t bytesToProgram() { return sent; }
std::uint64_t bytesFromProgram() { return received; }

std::size_t tailSize() { return tailCount; }

TailByte tailByte(std::size_t index) {
  const std::size_t oldest = (tailNext + tailLimit - tailCount) % tailLimit;
  return tail[(oldest + index) % tailLimit];
}

}  // namespace intcheck
