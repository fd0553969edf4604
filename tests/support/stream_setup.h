// SPDX-License-Identifier: MIT
// Helpers for tests that drive a TokenStream over real files in the test's
// own process, where its errors are death tests.
#pragma once

#include <memory>
#include <regex>
#include <string>

#include "framework/streams/stream_closing.h"
#include "framework/streams/token_stream.h"

namespace intcheck::testing {

// Closes the stream's file before the stream goes: a stream has no
// destructor of its own, and on Windows a file still open keeps its folder
// from being removed.
struct ClosingStream {
  void operator()(TokenStream* stream) const {
    closeStream(*stream);
    delete stream;
  }
};

// A stream on the heap (each carries its 64 KiB buffer), opened on `name`.
inline std::unique_ptr<TokenStream, ClosingStream> openStream(
    const std::string& name, StreamRole role, StreamData data = StreamData::EndsAt26) {
  std::unique_ptr<TokenStream, ClosingStream> stream(new TokenStream);
  stream->open(name.c_str(), role, data);
  return stream;
}

// A regular expression that matches `text` literally, for death tests.
// GoogleTest on Windows reads a death test's standard error in text mode,
// which turns each CR LF into LF: there the line ends are matched as LF.
inline std::string literally(const std::string& text) {
  std::string escaped =
      std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
#ifdef _WIN32
  return std::regex_replace(escaped, std::regex("\r\n"), "\n");
#else
  return escaped;
#endif
}

}  // namespace intcheck::testing
