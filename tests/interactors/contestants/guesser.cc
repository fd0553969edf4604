// SPDX-License-Identifier: MIT
// A contestant's program for guess the number, in the mode its one argument
// names: each a way a program can behave in an interactive run.
//   right          halves the range on every reply, then "! N", exit 0
//   wrong          the same, one off at the end, exit 0
//   over           "? 1" again and again, reading each reply; exit 3 when
//                  its input ends
//   early          one query, exit 0 without reading the reply
//   flood          "? 1" forever, never reading
//   silent         writes nothing, sleeps
//   after          "! N", then two more lines, each flushed, exit 0
//   after-pause    the same, with a pause of 100 ms after the answer and
//                  of 50 ms between the two lines
//   closed         closes its output at once and sleeps
//   garbage        "hello", exit 0
//   wrong-sleep    the wrong answer, then sleeps
//   wrong-spin     the wrong answer, then spins
//   wrong-chatter  the wrong answer, then after 100 ms 200 more lines, exit 0
//   crash          one query, reads the reply, exit 1
// An unknown mode, or none, exits 2 at once.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// The status of an exit where the program's input ended unexpectedly.
constexpr int inputEnded = 1;

// What the program has written goes out now; a failure is the judge's to
// see, as the program's end.
void flush() { static_cast<void>(std::fflush(stdout)); }

void send(const char* line) {
  static_cast<void>(std::fputs(line, stdout));
  flush();
}

void sleepFor(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void sleepLong() { sleepFor(600000); }

// The secret by halving, as a right solution finds it; -1 when the input
// ends first.
long search() {
  long low = 1;
  long high = 1000000000;
  while (low < high) {
    const long middle = low + (high - low) / 2;
    std::printf("? %ld\n", middle);
    flush();
    char reply[4] = {};
    if (std::scanf("%3s", reply) != 1) return -1;
    if (reply[0] == '=') {
      low = high = middle;
    } else if (reply[0] == '<') {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

// The final answer `value`, flushed.
void answer(long value) {
  std::printf("! %ld\n", value);
  flush();
}

}  // namespace

int main(int argumentCount, char** arguments) {
  if (argumentCount != 2) return 2;
  const char* mode = arguments[1];
  const auto is = [mode](const char* name) { return std::strcmp(mode, name) == 0; };
  const bool after = is("after") || is("after-pause");
  if (is("right") || is("wrong") || after || is("wrong-sleep") || is("wrong-spin") ||
      is("wrong-chatter")) {
    const long found = search();
    if (found < 0) return inputEnded;
    const bool right = is("right") || after;
    answer(right ? found : found + 1);
    if (after) {
      const bool pause = is("after-pause");
      if (pause) sleepFor(100);
      send("? 1\n");
      if (pause) sleepFor(50);
      send("after the answer\n");
    }
    if (is("wrong-chatter")) {
      sleepFor(100);
      for (int i = 0; i < 200; ++i) send("after the answer\n");
    }
    if (is("wrong-sleep")) sleepLong();
    if (is("wrong-spin")) {
      volatile unsigned long spins = 0;
      for (;;) spins = spins + 1;
    }
    return 0;
  }
  if (is("over")) {
    for (;;) {
      send("? 1\n");
      char reply[4] = {};
      if (std::scanf("%3s", reply) != 1) return 3;
    }
  }
  if (is("early")) {
    send("? 500000000\n");
    return 0;
  }
  if (is("flood")) {
    for (;;) static_cast<void>(std::fputs("? 1\n", stdout));
  }
  if (is("silent")) {
    sleepLong();
    return 0;
  }
  if (is("closed")) {
    ::close(1);
    sleepLong();
    return 0;
  }
  if (is("garbage")) {
    send("hello\n");
    return 0;
  }
  if (is("crash")) {
    send("? 1\n");
    char reply[4] = {};
    static_cast<void>(std::scanf("%3s", reply));
    return 1;
  }
  return 2;
}
