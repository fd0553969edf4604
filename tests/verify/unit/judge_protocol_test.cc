// SPDX-License-Identifier: MIT
// The verifier's protocols against the project's: the tool keeps its own
// list (it links no framework), and this suite holds it to the list the
// build makes every checker in (INTCHECK_PROTOCOL_NAMES, from
// cmake/IntcheckProtocols.cmake), so that a protocol added to one and not
// the other fails here.
#include "verify/judge_protocol.h"

#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck::verify {
namespace {

// The build's protocols, in the build's order.
std::vector<std::string> buildProtocols() {
  std::istringstream in(INTCHECK_PROTOCOL_NAMES);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

TEST(JudgeProtocol, NamesAreTheBuildsProtocols) {
  const std::vector<std::string> built = buildProtocols();
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.front(), "native");
  std::vector<std::string> named;
  for (const Protocol protocol : allProtocols) named.emplace_back(protocolName(protocol));
  EXPECT_EQ(named, built) << "the verifier's protocols differ from the build's";
}

TEST(JudgeProtocol, EveryBuiltProtocolIsNamedOnce) {
  std::set<Protocol> seen;
  for (const std::string& name : buildProtocols()) {
    const std::optional<Protocol> protocol = protocolNamed(name);
    ASSERT_TRUE(protocol.has_value()) << name;
    EXPECT_EQ(protocolName(*protocol), name);
    EXPECT_TRUE(seen.insert(*protocol).second) << name << " is built twice";
  }
  EXPECT_EQ(seen.size(), std::size(allProtocols));
}

TEST(JudgeProtocol, OtherNamesNameNone) {
  for (const char* name : {"", "Native", "KATTIS", "domjudge", "cms ", "ejudge-"})
    EXPECT_FALSE(protocolNamed(name).has_value()) << '"' << name << '"';
}

}  // namespace
}  // namespace intcheck::verify
