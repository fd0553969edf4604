// SPDX-License-Identifier: MIT
#include "framework/streams/bounds_table.h"

#include <cstring>

#include "framework/texts/language.h"
#include "platform/code_page.h"

namespace intcheck {

// Keeps a table with one entry for each counted value name: the least and greatest value read, the
// bounds given with the first read, and whether a read ever met a bound exactly. recordInteger and
// recordNumber both get their entry from entryOf, fill it on the first read and widen it on later
// ones. writeBoundsTable then prints the entries in first-read order, and clearBoundsTable returns
// everything to the empty state. The state is file-wide and has no locking. The record functions
// do not test this flag, so a call records whether or not it is set.
bool recordingBounds = false;

namespace {

// Number entries use this phrase too; {2} and {3} are the least and greatest read, {4} and {5} the
// bounds.
constexpr Phrase integerLine = {"{1}: {2} .. {3} из [{4}, {5}]"_cp866,
                                "{1}: {2} .. {3} of [{4}, {5}]"_cp866};
constexpr Phrase lengthLine = {"{1}: длина {2} .. {3} из [{4}, {5}]"_cp866,
                               "{1}: length {2} .. {3} of [{4}, {5}]"_cp866};
constexpr Phrase bothReached = {"обе границы достигнуты"_cp866, "both bounds reached"_cp866};
constexpr Phrase lowerNotReached = {"нижняя граница не достигнута"_cp866,
                                    "lower bound not reached"_cp866};
constexpr Phrase upperNotReached = {"верхняя граница не достигнута"_cp866,
                                    "upper bound not reached"_cp866};
constexpr Phrase neitherReached = {"ни одна граница не достигнута"_cp866,
                                   "neither bound reached"_cp866};
// The leading space matters: this is appended straight after the reach phrase.
constexpr Phrase boundsVaried = {" (границы менялись, показаны первые)"_cp866,
                                 " (the bounds varied; the first are shown)"_cp866};
constexpr Phrase tableFull = {
    "(ещё чтений без записи: {1}, в таблице нет места для новых имён)"_cp866,
    "({1} more reads not recorded: the table has no room for more names)"_cp866};

// The most bytes of a value's text an entry keeps.
constexpr std::size_t keptValueBytes = 80;
using ValueText = BoundedText<keptValueBytes>;

// What was read under one counted name.
struct Entry {
  Text key;
  // Set by the read that makes the entry; writeBoundsTable chooses the phrase and the fields to
  // print by it.
  RecordedKind kind = RecordedKind::Integer;
  std::uint64_t reads = 0;
  std::int64_t least = 0;  // Integer and Length
  std::int64_t greatest = 0;
  std::int64_t min = 0;
  std::int64_t max = 0;
  double leastValue = 0;  // Number
  double greatestValue = 0;
  ValueText leastText;
  ValueText greatestText;
  Text minText;
  Text maxText;
  bool lowReached = false;
  bool highReached = false;
  bool boundsVary = false;
};

// The entries, in the order their names were first read, and an index by
// name: slots of entry numbers plus one (0 for an empty slot), twice as
// many as entries so that a probe ends soon.
constinit Entry entries[boundsTableSize];
// An entry number plus one must fit 16 bits, which limits boundsTableSize to 65535.
constinit std::uint16_t slots[2 * boundsTableSize] = {};
std::size_t entryCount = 0;
// Counts refused reads, not names: one refused name read five times adds 5.
std::uint64_t unrecorded = 0;

// The last entries found, by the written part a name points to: most reads
// then find theirs without working out the counted name.
struct Recent {
  const char* written = nullptr;
  std::size_t size = 0;
  int indexCount = 0;
  Entry* entry = nullptr;
};
constinit Recent recent[64] = {};

// The arithmetic wraps at 64 bits by design of unsigned types. The cast makes bytes from 128 up
// hash alike whether char is signed or not.
std::size_t hashOf(std::string_view text) {
  std::uint64_t hash = 1469598103934665603u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return static_cast<std::size_t>(hash);
}

// The entry of `name`, made if it is new; null when the table is full.
Entry* entryOf(const ValueName& name, RecordedKind kind) {
  const std::string_view written = name.written();
  // Addresses within the same 8 bytes share a place, and a newer name simply replaces the older:
  // address 4104 gives 513, then place 1.
  Recent& last = recent[(reinterpret_cast<std::uintptr_t>(written.data()) >> 3) % 64];
  // The match is by address, size and index count, never by characters, so the text at a written
  // part's address must stay the same while its entry is remembered here.
  if (last.entry != nullptr && last.written == written.data() && last.size == written.size() &&
      last.indexCount == name.indexCount())
    return last.entry;
  const Text key = name.counted();
  std::size_t slot = hashOf(key) % (2 * boundsTableSize);
  // Linear probing, wrapping at the end. It must stop, because at most half of the slots are ever
  // filled.
  while (slots[slot] != 0 && entries[slots[slot] - 1].key.view() != key.view())
    slot = (slot + 1) % (2 * boundsTableSize);
  Entry* entry = nullptr;
  if (slots[slot] != 0) {
    entry = &entries[slots[slot] - 1];
  } else {
    // Only a new name is refused; names already in the table are still found and updated when it
    // is full.
    if (entryCount == boundsTableSize) return nullptr;
    entry = &entries[entryCount++];
    *entry = Entry{};
    entry->key = key;
    entry->kind = kind;
    // entryCount has already been raised, so this is the index plus one: the first entry stores 1,
    // and 0 keeps meaning empty.
    slots[slot] = static_cast<std::uint16_t>(entryCount);
  }
  last = {written.data(), written.size(), name.indexCount(), entry};
  return entry;
}

Text decimalText(std::int64_t value) {
  Text text;
  appendInteger(text, value);
  return text;
}

// Appends `text` to `file` as UTF-8, then a line feed.
void writeLine(platform::WrittenFile& file, const Text& text) {
  // Room for three UTF-8 bytes for each of textLimit characters, plus the line feed.
  char bytes[textLimit * 3 + 1];
  std::size_t size = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    size += platform::encodeUtf8(platform::inertGlyph(text[i]), bytes + size);
  bytes[size++] = '\n';
  file.write(bytes, size);
}

}  // namespace

void startRecordingBounds() { recordingBounds = true; }

// With bounds [1, 10] and reads 3, 10 and 7, the entry ends with least 3, greatest 10 and only
// highReached set, so its line says that the lower bound was not reached.
void recordInteger(const ValueName& name, RecordedKind kind, std::int64_t value,
                   std::int64_t min, std::int64_t max) {
  if (name.empty()) return;
  Entry* const entry = entryOf(name, kind);
  if (entry == nullptr) {
    ++unrecorded;
    return;
  }
  if (entry->reads++ == 0) {
    entry->least = entry->greatest = value;
    entry->min = min;
    entry->max = max;
  } else {
    if (value < entry->least) entry->least = value;
    if (value > entry->greatest) entry->greatest = value;
    // Later bounds are compared with the first read's, which stay the ones shown.
    if (min != entry->min || max != entry->max) entry->boundsVary = true;
  }
  // Tested against this read's own bounds, even when they differ from those shown.
  if (value == min) entry->lowReached = true;
  if (value == max) entry->highReached = true;
}

// The double only decides which read is least or greatest; the text is what gets printed. An order
// of 0 means that the value equals that bound.
void recordNumber(const ValueName& name, std::string_view text, std::uint64_t length,
                  double value, int lowOrder, int highOrder, std::string_view min,
                  std::string_view max) {
  if (name.empty()) return;
  Entry* const entry = entryOf(name, RecordedKind::Number);
  if (entry == nullptr) {
    ++unrecorded;
    return;
  }
  // A value longer than its text is shown with "..." after what is kept.
  ValueText shown(text);
  if (length > shown.size()) {
    // 77 bytes and the three dots fill the 80 exactly.
    shown = ValueText(text.substr(0, keptValueBytes - 3));
    shown.append("...");
  }
  if (entry->reads++ == 0) {
    entry->leastValue = entry->greatestValue = value;
    entry->leastText = entry->greatestText = shown;
    entry->minText = shownBound(min);
    entry->maxText = shownBound(max);
  } else {
    if (value < entry->leastValue) {
      entry->leastValue = value;
      entry->leastText = shown;
    }
    if (value > entry->greatestValue) {
      entry->greatestValue = value;
      entry->greatestText = shown;
    }
    // Compared as text, so "1" and "1.0" count as different bounds.
    if (shownBound(min).view() != entry->minText.view() ||
        shownBound(max).view() != entry->maxText.view())
      entry->boundsVary = true;
  }
  if (lowOrder == 0) entry->lowReached = true;
  if (highOrder == 0) entry->highReached = true;
}

void writeBoundsTable(platform::WrittenFile& file) {
  for (std::size_t i = 0; i < entryCount; ++i) {
    const Entry& entry = entries[i];
    const Phrase& reach = entry.lowReached ? (entry.highReached ? bothReached : upperNotReached)
                                           : (entry.highReached ? lowerNotReached
                                                                : neitherReached);
    Text line =
        entry.kind == RecordedKind::Number
            ? sayWith(integerLine, entry.key, entry.leastText, entry.greatestText,
                      entry.minText, entry.maxText)
            : sayWith(entry.kind == RecordedKind::Length ? lengthLine : integerLine, entry.key,
                      decimalText(entry.least), decimalText(entry.greatest),
                      shownBound(decimalText(entry.min)), shownBound(decimalText(entry.max)));
    // The reach follows, put in apart so that no value's text can hold a
    // placeholder that it would fill.
    line += ", ";
    line += say(reach);
    if (entry.boundsVary) line += say(boundsVaried);
    writeLine(file, line);
  }
  if (unrecorded != 0)
    writeLine(file, sayWith(tableFull, decimalText(static_cast<std::int64_t>(unrecorded))));
}

void clearBoundsTable() {
  for (std::size_t i = 0; i < entryCount; ++i) entries[i] = Entry{};
  std::memset(slots, 0, sizeof slots);
  // Without this a later read could match a remembered pointer and update an entry beyond
  // entryCount, which would never be printed.
  for (Recent& r : recent) r = Recent{};
  entryCount = 0;
  unrecorded = 0;
  recordingBounds = false;
}

Text shownBound(std::string_view bound) {
  const bool negative = !bound.empty() && bound[0] == '-';
  const std::string_view magnitude = bound.substr(negative ? 1 : 0);
  // Only a 1 followed by at least six zeros is shortened: "-1000000" becomes "-10^6", while
  // "100000", "1000001" and an empty bound are returned unchanged.
  if (magnitude.size() >= 7 && magnitude[0] == '1' &&
      magnitude.find_first_not_of('0', 1) == std::string_view::npos) {
    Text text(negative ? std::string_view("-10^") : std::string_view("10^"));
    appendInteger(text, static_cast<std::int64_t>(magnitude.size() - 1));
    return text;
  }
  return Text(bound);
}

}  // namespace intcheck
