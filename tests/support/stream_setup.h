// Helpers for tests that drive a TokenStream over real files in the test's
// own process, where its errors are death tests.
#pragma once

#include <memory>
#include <regex>
#include <string>

#include "framework/token_stream.h"

namespace intcheck::testing {

// A stream on the heap (each carries its 64 KiB buffer), opened on `name`.
inline std::unique_ptr<TokenStream> openStream(const std::string& name, StreamRole role) {
  auto stream = std::make_unique<TokenStream>();
  stream->open(name.c_str(), role);
  return stream;
}

// A regular expression that matches `text` literally, for death tests.
inline std::string literally(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

}  // namespace intcheck::testing
