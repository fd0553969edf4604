// SPDX-License-Identifier: MIT
// What the named strict readers read, for a validator's word `bounds FILE`:
// for each name, the least and the greatest value read (the shortest and the
// longest token or line) and whether each bound of the reader was reached,
// written as one line a name:
//
//   n: 1 .. 200000 of [1, 200000], both bounds reached
//   a[]: -999999 .. 1000000000 of [-10^9, 10^9], lower bound not reached
//   s: length 1 .. 20 of [1, 20], upper bound not reached
//
// Values read under names with run-time indices are counted under the name
// without them (ValueName::counted: "a[3]" under "a[]"). A bound whose
// magnitude is a power of ten of at least 10^6 is shown as 10^k, every other
// as it was given. Nothing is recorded until recording starts; then each
// named read costs a look-up in a fixed table of boundsTableSize names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/texts/text.h"
#include "framework/texts/value_name.h"
#include "platform/files.h"

namespace intcheck {

// The most names the table holds. A name first read when the table is full
// is not recorded; the table's last line then says how many reads were not.
inline constexpr std::size_t boundsTableSize = 256;

// True while the named readers record what they read: false until
// startRecordingBounds.
extern bool recordingBounds;

// From now on every named read is recorded. Reads without a name never are.
void startRecordingBounds();

// How a recorded value was bounded.
enum class RecordedKind : std::uint8_t {
  Integer,  // an integer with 64-bit bounds
  Number,   // an integer with bounds as text, or a decimal
  Length,   // the length of a token or a line
};

// Records an integer read under `name` within [min, max] (64-bit bounds), or
// a length within [min, max] (kind Length). Does nothing for an empty name.
void recordInteger(const ValueName& name, RecordedKind kind, std::int64_t value,
                   std::int64_t min, std::int64_t max);

// Records a value written as `text` (an integer or a decimal read against
// bounds given as text), of `length` bytes (its text may hold fewer), its
// order against each bound (-1, 0 or 1) and its value as a double for the
// order of the values read. Does nothing for an empty name.
void recordNumber(const ValueName& name, std::string_view text, std::uint64_t length,
                  double value, int lowOrder, int highOrder, std::string_view min,
                  std::string_view max);

// Writes the table, one line (ended by a line feed) a name in the order the
// names were first read, in the report language, as UTF-8, to `file`, after
// what it holds. Nothing for an empty table; the file's status tells whether
// it was written.
void writeBoundsTable(platform::WrittenFile& file);

// Forgets every record and stops recording (for tests).
void clearBoundsTable();

// How a bound is shown: "-10^9" for -1000000000, "10^6" for 1000000, every
// other text as given (cut to 255 characters).
Text shownBound(std::string_view bound);

}  // namespace intcheck
