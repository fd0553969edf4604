// SPDX-License-Identifier: MIT
// The four ways a judge calls a checker, as intcheck-verify names them on its
// command line and in its reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace intcheck::verify {

enum class Protocol : std::uint8_t { Native, Kattis, Cms, Ejudge };

// Every protocol the tool runs a checker in, in the enumeration's order; the
// unit tests hold their names against the protocols the project builds.
inline constexpr Protocol allProtocols[] = {Protocol::Native, Protocol::Kattis, Protocol::Cms,
                                            Protocol::Ejudge};

// "native", "kattis", "cms" or "ejudge".
constexpr std::string_view protocolName(Protocol protocol) {
  switch (protocol) {
    case Protocol::Kattis: return "kattis";
    case Protocol::Cms: return "cms";
    case Protocol::Ejudge: return "ejudge";
    default: return "native";
  }
}

// The protocol a name names; none for any other text (case counts).
constexpr std::optional<Protocol> protocolNamed(std::string_view name) {
  for (const Protocol protocol : allProtocols)
    if (protocolName(protocol) == name) return protocol;
  return std::nullopt;
}

}  // namespace intcheck::verify
