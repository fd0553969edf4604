// SPDX-License-Identifier: MIT
#include "verify/probe_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/child_process.h"
#include "verify/tool_failure.h"

namespace intcheck::verify {
namespace {

// Copies, measures, compares, renders and removes the files of the probes, reading them in blocks
// of this size instead of whole. Files are written through WrittenProbe, whose close() must be
// called once all is written: it reports late write errors and makes the file read-only. Failures
// to read, write or remove leave as ToolFailure with the path and the system's reason, and a
// request to stop ends writing with StopRequest. Open files are closed by their owners on those
// ways out too.
constexpr std::size_t blockSize = 1 << 16;

// Drops the result of fclose, which is enough for files that are read; WrittenProbe::close checks
// it for written ones.
struct FileCloser {
  void operator()(std::FILE* file) const { static_cast<void>(std::fclose(file)); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Takes the reason from errno, so call it straight after the failed call, before another one can
// change the value.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw ToolFailure(what + " " + path + ": " + std::strerror(errno));
}

File openReading(const std::string& path) {
  std::error_code error;
  // On Linux fopen opens a folder for reading and only the first read fails, so a folder is
  // refused here. errno is set by hand because is_directory reports through `error`.
  if (std::filesystem::is_directory(path, error)) {
    errno = EISDIR;
    fail("cannot read", path);
  }
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) fail("cannot read", path);
  return file;
}

// A new file written through a large buffer; a request to stop ends the
// writing between blocks.
class WrittenProbe {
 public:
  explicit WrittenProbe(std::string path) : path_(std::move(path)) {
    file_.reset(std::fopen(path_.c_str(), "wb"));
    if (!file_) fail("cannot create", path_);
    // setvbuf must come before any other operation on the stream.
    static_cast<void>(std::setvbuf(file_.get(), nullptr, _IOFBF, 1 << 20));
  }

  void write(const char* bytes, std::size_t count) {
    if (platform::stopRequested()) throw StopRequest();
    if (std::fwrite(bytes, 1, count, file_.get()) != count) fail("cannot write", path_);
  }

  // Closes the file and makes it read-only, so that a checker that opens
  // its output for writing cannot change what later runs are given.
  void close() {
    // Released first, so that the deleter does not close the file a second time when fail throws.
    // fclose writes out the last buffered bytes, so a full disk may show only here.
    std::FILE* file = file_.release();
    if (std::fclose(file) != 0) fail("cannot write", path_);
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read, ignored);
  }

 private:
  std::string path_;
  File file_;
};

// Reads `count` bytes of `file` at `offset`; the file ending sooner is a
// fault (the right output changed while it was read).
void readAt(std::FILE* file, const std::string& path, std::uint64_t& position,
            std::uint64_t offset, char* into, std::size_t count) {
  // Pieces that follow each other need no seek: after 100 bytes read at 0, `position` is 100 and a
  // read at 100 goes straight on.
  if (position != offset &&
      std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
    fail("cannot read", path);
  if (std::fread(into, 1, count, file) != count) {
    // Reaching the end of the file sets no errno, so a reason is supplied for the message.
    if (!std::ferror(file)) errno = EIO;
    fail("cannot read", path);
  }
  position = offset + count;
}

}  // namespace

std::uint64_t fileSize(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // The reason is in `error` and not in errno, so fail cannot be used here.
  if (error) throw ToolFailure("cannot read " + path + ": " + error.message());
  return size;
}

void copyFile(const std::string& from, const std::string& to) {
  const File in = openReading(from);
  // Created after the source is opened, so an unreadable source leaves no empty copy behind. The
  // two paths must be different files, since creating the target empties it.
  WrittenProbe out(to);
  std::string buffer(blockSize, '\0');
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
    if (got > 0) out.write(buffer.data(), got);
    // A short block means the end or an error, and only ferror tells which. A file of exactly
    // 65536 bytes takes a second round that reads nothing.
    if (got < buffer.size()) {
      if (std::ferror(in.get())) fail("cannot read", from);
      break;
    }
  }
  out.close();
}

RightShape shapeOfFile(const std::string& path) {
  const File in = openReading(path);
  ShapeScanner scanner;
  std::string buffer(blockSize, '\0');
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
    scanner.feed(buffer.data(), got);
    if (got < buffer.size()) {
      if (std::ferror(in.get())) fail("cannot read", path);
      break;
    }
  }
  return scanner.finish();
}

void writeProbeFile(const Recipe& recipe, const std::string& rightFile,
                    std::uint64_t rightSize, const std::string& to) {
  const File in = openReading(rightFile);
  WrittenProbe out(to);
  // Lives across the calls of the reading lambda and starts at 0, where the newly opened file
  // stands; nothing else may move that file.
  std::uint64_t position = 0;
  renderRecipe(
      recipe, rightSize,
      [&](std::uint64_t offset, char* into, std::size_t count) {
        readAt(in.get(), rightFile, position, offset, into, count);
      },
      [&](const char* bytes, std::size_t count) { out.write(bytes, count); }, blockSize);
  out.close();
}

bool sameBytes(const std::string& first, const std::string& second) {
  if (fileSize(first) != fileSize(second)) return false;
  const File one = openReading(first);
  const File two = openReading(second);
  std::string a(blockSize, '\0');
  std::string b(blockSize, '\0');
  for (;;) {
    const std::size_t gotA = std::fread(a.data(), 1, a.size(), one.get());
    const std::size_t gotB = std::fread(b.data(), 1, b.size(), two.get());
    // The counts are compared first: a file may have changed since the sizes were taken, and
    // memcmp must see only bytes that both reads gave.
    if (gotA != gotB || std::memcmp(a.data(), b.data(), gotA) != 0) return false;
    if (gotA < a.size()) return true;
  }
}

void removeTree(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Does not follow a link: a link under this name is removed itself, and its target keeps its
  // permissions.
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status)) return;
  if (fs::is_directory(status)) {
    // A folder the checker left without permissions is opened up first, so
    // that what it holds can be listed and removed.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto entry = fs::recursive_directory_iterator(path, error);
         entry != fs::recursive_directory_iterator(); entry.increment(error)) {
      if (error) break;
      // The iterator enters a folder only on the next increment, so the permissions added here
      // come in time. is_directory follows links, hence the second test, which leaves folders
      // outside the tree alone.
      if (entry->is_directory(error) && !entry->is_symlink(error))
        fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  // Overwrites `error`, so trouble during the walk above does not count by itself; only a tree
  // that cannot be removed is a failure.
  fs::remove_all(path, error);
  if (error) throw ToolFailure("cannot remove " + path + ": " + error.message());
}

}  // namespace intcheck::verify
