// SPDX-License-Identifier: MIT
#include "verify/command_line.h"

#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck::verify {
namespace {

using Arguments = std::vector<std::string>;

// Checks how parseCommandLine turns a list of words into a CommandLine: the settings, a help flag
// and a fault string that stays empty when the words are accepted. The list starts with the first
// argument, so no program name comes before it. The tests go from plain checker runs through
// limits and exact fault texts to the --validator mode, where one name replaces three. Two usage
// texts are searched as well, so that what they offer agrees with what the parser takes. Each test
// parses its own lists and shares no state with the others.
TEST(CommandLine, ThreeNamesAloneTakeTheDefaults) {
  const CommandLine line = parseCommandLine({"./checker", "in.txt", "ans.txt"});
  EXPECT_EQ(line.fault, "");
  EXPECT_FALSE(line.help);
  const Settings& settings = line.settings;
  EXPECT_EQ(settings.checker, "./checker");
  EXPECT_EQ(settings.input, "in.txt");
  EXPECT_EQ(settings.answer, "ans.txt");
  EXPECT_EQ(settings.protocol, Protocol::Native);
  EXPECT_TRUE(settings.optionWords.empty());
  EXPECT_TRUE(settings.acceptedFiles.empty());
  EXPECT_TRUE(settings.rejectedFiles.empty());
  EXPECT_FALSE(settings.oneAnswer);
  EXPECT_FALSE(settings.json);
  // These three defaults come back in LimitsAtTheirEdges, whose table expects them for the limits
  // a case leaves alone; a changed default has to be changed in both places.
  EXPECT_EQ(settings.timeLimitSeconds, 10);
  EXPECT_EQ(settings.memoryLimitMib, 1024U);
  EXPECT_EQ(settings.outputLimitMib, 8U);
}

// Names and options are mixed on purpose: the words that belong to no option fill checker, input
// and answer in the order they come, here "checker", "in" and "ans". An option that needs a value
// takes the next word whatever it looks like, so "-x" at the end is a value and no unknown option,
// while "--option=" gives an empty one.
TEST(CommandLine, EveryOptionInAnyPlaceAndBothForms) {
  const CommandLine line = parseCommandLine(
      {"--option", "lines", "checker", "--protocol=kattis", "--accepted", "a1", "--one-answer",
       "in", "--rejected=r1", "--option=", "--time-limit", "2.5", "--accepted", "a2",
       "--memory-limit=64", "--output-limit", "1024", "--json", "ans", "--option", "-x"});
  // Stops the test on a fault, so that the fault text is reported and not a row of settings that
  // differ because of it.
  ASSERT_EQ(line.fault, "");
  const Settings& settings = line.settings;
  EXPECT_EQ(settings.protocol, Protocol::Kattis);
  // Words keep their order, an empty one and one that starts with a dash
  // included.
  EXPECT_EQ(settings.optionWords, (Arguments{"lines", "", "-x"}));
  EXPECT_EQ(settings.acceptedFiles, (Arguments{"a1", "a2"}));
  EXPECT_EQ(settings.rejectedFiles, (Arguments{"r1"}));
  EXPECT_TRUE(settings.oneAnswer);
  EXPECT_TRUE(settings.json);
  // 2.5 has an exact binary form, so plain equality is enough.
  EXPECT_EQ(settings.timeLimitSeconds, 2.5);
  EXPECT_EQ(settings.memoryLimitMib, 64U);
  EXPECT_EQ(settings.outputLimitMib, 1024U);
  EXPECT_EQ(settings.checker, "checker");
  EXPECT_EQ(settings.input, "in");
  EXPECT_EQ(settings.answer, "ans");
}

// Goes both ways for each name: parsed to its enum value, then back through protocolName. The name
// domjudge stays out of the loop because it shares Protocol::Kattis, whose name is "kattis"; only
// the domjudge flag keeps the two apart.
TEST(CommandLine, EveryProtocolByItsName) {
  for (const auto& [name, protocol] :
       {std::pair{"native", Protocol::Native}, std::pair{"kattis", Protocol::Kattis},
        std::pair{"cms", Protocol::Cms}, std::pair{"ejudge", Protocol::Ejudge}}) {
    const CommandLine line = parseCommandLine({"--protocol", name, "c", "i", "a"});
    EXPECT_EQ(line.fault, "") << name;
    EXPECT_EQ(line.settings.protocol, protocol) << name;
    EXPECT_FALSE(line.settings.domjudge) << name;
    EXPECT_EQ(protocolName(protocol), name);
  }
  // DOMjudge speaks Kattis's protocol, and needs no build in a folder.
  const CommandLine domjudge = parseCommandLine({"--protocol=domjudge", "c", "i", "a"});
  EXPECT_EQ(domjudge.fault, "");
  EXPECT_EQ(domjudge.settings.protocol, Protocol::Kattis);
  EXPECT_TRUE(domjudge.settings.domjudge);
}

// Every protocol the project builds (INTCHECK_PROTOCOL_NAMES) is one
// --protocol takes, that its usage line shows and that its fault lists.
TEST(CommandLine, TakesEveryProtocolTheProjectBuilds) {
  // The macro holds the names as one string with white space between them, which the stream
  // iterators split into words.
  std::istringstream built(INTCHECK_PROTOCOL_NAMES);
  const std::vector<std::string> names{std::istream_iterator<std::string>(built),
                                       std::istream_iterator<std::string>()};
  // With no names the loop below would check nothing and still pass.
  ASSERT_FALSE(names.empty());
  const std::string usage = usageText;
  const std::string option = "--protocol ";
  const std::size_t at = usage.find(option);
  ASSERT_NE(at, std::string::npos);
  const std::size_t from = at + option.size();
  // Cuts the choices out of the usage line, up to the closing bracket, and puts a bar at both
  // ends. Each name can then be looked up as "|name|", the first and last included, and a name
  // that is only part of another, as "judge" is of "ejudge", is not found.
  const std::string choices = "|" + usage.substr(from, usage.find(']', from) - from) + "|";
  // "x" is no protocol, so this fault lists the names that are.
  const std::string fault = parseCommandLine({"--protocol", "x", "c", "i", "a"}).fault;
  for (const std::string& name : names) {
    const CommandLine line = parseCommandLine({"--protocol", name, "c", "i", "a"});
    EXPECT_EQ(line.fault, "") << name;
    // The name has to come back unchanged, so an alias such as domjudge, which comes back as
    // "kattis", would fail here if the built list held it.
    EXPECT_EQ(protocolName(line.settings.protocol), name);
    EXPECT_NE(choices.find("|" + name + "|"), std::string::npos) << name << " in " << usage;
    // The fault ends with its last name and no comma, so one is added: "ejudge" at the end then
    // matches " ejudge," just as a name in the middle does.
    EXPECT_NE((" " + fault + ",").find(" " + name + ","), std::string::npos)
        << name << " in " << fault;
  }
}

// The word after --strict is not taken as its value: "i" still counts as INPUT, or the list would
// be one name short and give a fault.
TEST(CommandLine, StrictTakesNoValue) {
  EXPECT_FALSE(parseCommandLine({"c", "i", "a"}).settings.strict);
  const CommandLine line = parseCommandLine({"c", "--strict", "i", "a"});
  EXPECT_EQ(line.fault, "");
  EXPECT_TRUE(line.settings.strict);
  EXPECT_EQ(parseCommandLine({"--strict=1", "c", "i", "a"}).fault, "--strict takes no value");
}

// What comes before the double dash still counts as options, so --json is set. The dash pair
// itself is no name, and the three words after it are names even when they look like options:
// --help here asks for no help.
TEST(CommandLine, DoubleDashEndsTheOptions) {
  const CommandLine line = parseCommandLine({"--json", "--", "--help", "-", "--x"});
  ASSERT_EQ(line.fault, "");
  EXPECT_FALSE(line.help);
  EXPECT_TRUE(line.settings.json);
  EXPECT_EQ(line.settings.checker, "--help");
  EXPECT_EQ(line.settings.input, "-");
  EXPECT_EQ(line.settings.answer, "--x");
}

TEST(CommandLine, LimitsAtTheirEdges) {
  struct Case {
    Arguments options;
    double seconds;
    std::uint64_t memory;
    std::uint64_t output;
  };
  // Both ends of each range are allowed, save that time has no smallest value, only the bound
  // above 0. Each case sets one limit and expects the other two at their defaults. "007" is read
  // as decimal 7, so leading zeros are no fault and mean no octal.
  const std::vector<Case> cases = {
      {{"--time-limit", "0.001"}, 0.001, 1024, 8},
      {{"--time-limit", "86400"}, 86400, 1024, 8},
      {{"--time-limit", "007"}, 7, 1024, 8},
      {{"--memory-limit", "1"}, 10, 1, 8},
      {{"--memory-limit", "1048576"}, 10, 1048576, 8},
      {{"--output-limit", "1"}, 10, 1024, 1},
      {{"--output-limit", "1024"}, 10, 1024, 1024},
  };
  for (const Case& c : cases) {
    Arguments arguments = c.options;
    arguments.insert(arguments.end(), {"c", "i", "a"});
    const CommandLine line = parseCommandLine(arguments);
    // options[1] is the value given, which tells the failing case apart.
    EXPECT_EQ(line.fault, "") << c.options[1];
    EXPECT_EQ(line.settings.timeLimitSeconds, c.seconds) << c.options[1];
    EXPECT_EQ(line.settings.memoryLimitMib, c.memory) << c.options[1];
    EXPECT_EQ(line.settings.outputLimitMib, c.output) << c.options[1];
  }
}

TEST(CommandLine, FaultsSayWhatIsWrong) {
  struct Case {
    Arguments arguments;
    std::string fault;
  };
  // The texts are compared whole, so any new wording has to be made here too. One name "was
  // given", other counts "were given". Protocol names heed case, and a repeated option is a fault
  // even when both values agree. The hint for a blank is built from the words around it: a tab
  // splits as a space does, the blank at the end of "1e-6 " adds no empty word, and a value of
  // blanks alone leaves no words, so its hint has no example.
  const std::vector<Case> cases = {
      {{"c", "i"}, "CHECKER, INPUT and ANSWER are three names; 2 were given"},
      {{"c", "i", "a", "b"}, "CHECKER, INPUT and ANSWER are three names; 4 were given"},
      {{}, "CHECKER, INPUT and ANSWER are three names; 0 were given"},
      {{"c"}, "CHECKER, INPUT and ANSWER are three names; 1 was given"},
      {{"--verbose", "c", "i", "a"}, "unknown option --verbose"},
      {{"--json=yes", "c", "i", "a"}, "--json takes no value"},
      {{"c", "i", "a", "--option"}, "--option needs a value"},
      {{"--protocol", "DOMjudge", "c", "i", "a"},
       "--protocol: \"DOMjudge\" is none of native, kattis, domjudge, cms, ejudge"},
      {{"--protocol", "Native", "c", "i", "a"},
       "--protocol: \"Native\" is none of native, kattis, domjudge, cms, ejudge"},
      {{"--protocol", "kattis", "--protocol", "domjudge", "c", "i", "a"},
       "--protocol is given twice"},
      // A word with a blank in it reaches a Kattis checker as one argument,
      // which no judge passes: each word is its own --option.
      {{"--option", "language en", "c", "i", "a"},
       "--option \"language en\" holds a blank, and a judge passes each word apart: give "
       "each word its own --option (--option language --option en)"},
      {{"--option=float_tolerance\t1e-6 ", "c", "i", "a"},
       "--option \"float_tolerance\t1e-6 \" holds a blank, and a judge passes each word "
       "apart: give each word its own --option (--option float_tolerance --option 1e-6)"},
      {{"c", "i", "a", "--option", " "},
       "--option \" \" holds a blank, and a judge passes each word apart: give each word "
       "its own --option"},
      {{"--protocol", "cms", "--protocol", "cms", "c", "i", "a"}, "--protocol is given twice"},
      {{"--time-limit", "1", "--time-limit=2", "c", "i", "a"}, "--time-limit is given twice"},
      {{"--memory-limit", "1", "--memory-limit", "1", "c", "i", "a"},
       "--memory-limit is given twice"},
      {{"--output-limit", "1", "--output-limit", "1", "c", "i", "a"},
       "--output-limit is given twice"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseCommandLine(c.arguments).fault, c.fault)
        << ::testing::PrintToString(c.arguments);
}

// The whole value must be plain digits, with a decimal point allowed for seconds only. Signs,
// exponents, units and blanks are refused, as are "inf" and "nan", which the C library's strtod
// would take. The long memory value does not fit in 64 bits and must give the range fault, not
// wrap round to some smaller number.
TEST(CommandLine, NumbersOutOfTheirRangeAreFaults) {
  const std::string seconds = " is no number of seconds above 0 and at most 86400";
  const std::string memory = " is no whole number of MiB from 1 to 1048576";
  const std::string output = " is no whole number of MiB from 1 to 1024";
  struct Case {
    std::string option;
    std::string value;
    std::string range;
  };
  const std::vector<Case> cases = {
      {"--time-limit", "0", seconds},       {"--time-limit", "0.0", seconds},
      {"--time-limit", "-1", seconds},      {"--time-limit", "+1", seconds},
      {"--time-limit", "1e3", seconds},     {"--time-limit", "inf", seconds},
      {"--time-limit", "nan", seconds},     {"--time-limit", "86400.5", seconds},
      {"--time-limit", "2s", seconds},      {"--time-limit", "", seconds},
      {"--time-limit", ".5", seconds},      {"--memory-limit", "0", memory},
      {"--memory-limit", "1.5", memory},    {"--memory-limit", "1048577", memory},
      {"--memory-limit", "-64", memory},    {"--memory-limit", "64M", memory},
      {"--memory-limit", "99999999999999999999999", memory},
      {"--output-limit", "0", output},      {"--output-limit", "1025", output},
      {"--output-limit", " 8", output},     {"--output-limit", "8 ", output},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseCommandLine({c.option, c.value, "c", "i", "a"}).fault,
              c.option + ": \"" + c.value + "\"" + c.range)
        << c.option << " " << c.value;
}

TEST(CommandLine, HelpWinsOverFaults) {
  // The second list has its unknown option before --help, so a parser that returned at the first
  // fault would fail here. The first has no names at all, which would be a fault without --help.
  for (const Arguments& arguments :
       {Arguments{"--help"}, Arguments{"--bogus", "--help"}, Arguments{"c", "--help", "x", "y"}}) {
    const CommandLine line = parseCommandLine(arguments);
    EXPECT_TRUE(line.help) << ::testing::PrintToString(arguments);
    EXPECT_EQ(line.fault, "") << ::testing::PrintToString(arguments);
  }
}

TEST(CommandLine, UsageNamesEveryOption) {
  // The options are looked up together with their value words, and the protocols as one string, so
  // their order in the usage text matters too.
  const std::string usage = usageText;
  for (const char* option :
       {"--protocol native|kattis|domjudge|cms|ejudge", "--option WORD", "--accepted FILE",
        "--rejected FILE", "--one-answer", "--strict", "--time-limit S", "--memory-limit MIB",
        "--output-limit MIB", "--json", "CHECKER INPUT ANSWER"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// --validator: one name, the validator's, the --valid files in order, the
// options the checker's probes share, and a seed of the whole 64-bit range.
TEST(CommandLine, ValidatorTakesOneNameAndItsFiles) {
  // The program's name comes before --validator, so how many names are right can be judged only
  // once all words are read. The one name is kept in settings.checker, the field a checker run
  // uses. The seed is 2^64 - 1, the largest that fits.
  const CommandLine line =
      parseCommandLine({"--valid", "1.in", "./validate", "--validator", "--protocol=kattis",
                        "--option", "n", "--valid=2.in", "--seed", "18446744073709551615",
                        "--strict", "--time-limit", "3", "--json"});
  ASSERT_EQ(line.fault, "");
  const Settings& settings = line.settings;
  EXPECT_TRUE(settings.validator);
  EXPECT_EQ(settings.checker, "./validate");
  EXPECT_EQ(settings.validFiles, (Arguments{"1.in", "2.in"}));
  EXPECT_EQ(settings.protocol, Protocol::Kattis);
  EXPECT_EQ(settings.optionWords, (Arguments{"n"}));
  // Must hold before the seed is read below, since reading an empty optional is undefined.
  ASSERT_TRUE(settings.seed);
  EXPECT_EQ(*settings.seed, 18446744073709551615U);
  EXPECT_TRUE(settings.strict);
  EXPECT_TRUE(settings.json);
  EXPECT_EQ(settings.timeLimitSeconds, 3);

  // The other two protocols the validator mode takes; kattis is covered above. With no --seed the
  // setting stays empty.
  for (const std::string protocol : {"native", "ejudge"}) {
    const CommandLine other =
        parseCommandLine({"--validator", "--protocol", protocol, "--valid", "a", "v"});
    EXPECT_EQ(other.fault, "") << protocol;
    EXPECT_FALSE(other.settings.seed) << protocol;
  }
  const CommandLine zero = parseCommandLine({"--validator", "--seed=0", "--valid", "a", "v"});
  ASSERT_EQ(zero.fault, "");
  // A seed of 0 is a given seed, not a missing one, so code that reads it must ask whether the
  // optional holds a value, not whether the value is zero.
  EXPECT_EQ(zero.settings.seed, std::optional<std::uint64_t>(0));
  EXPECT_FALSE(parseCommandLine({"c", "i", "a"}).settings.validator);
}

TEST(CommandLine, ValidatorFaultsSayWhatIsWrong) {
  const std::string seed = " is no whole number from 0 to 2^64 - 1";
  // Each list has one fault, so the order in which the parser checks for them is left open.
  // domjudge is named in its own fault although its protocol is Kattis, which is allowed here, so
  // the protocol value alone cannot decide this. 18446744073709551616 is 2^64, one above the
  // largest seed. The last two lists are checker runs, which refuse the validator's own options.
  const std::vector<std::pair<Arguments, std::string>> cases = {
      {{"--validator", "--protocol", "cms", "--valid", "a", "v"},
       "--protocol cms: CMS runs no input validator; --validator takes native, kattis or "
       "ejudge"},
      {{"--validator", "--protocol", "domjudge", "--valid", "a", "v"},
       "--protocol domjudge: DOMjudge runs no input validator; --validator takes native, "
       "kattis or ejudge"},
      {{"--validator", "--one-answer", "--valid", "a", "v"},
       "--one-answer has no meaning with --validator: an input has no answer"},
      {{"--validator", "--accepted", "o", "--valid", "a", "v"},
       "--accepted and --rejected are outputs for a checker; a validator's inputs are --valid"},
      {{"--validator", "--rejected", "o", "--valid", "a", "v"},
       "--accepted and --rejected are outputs for a checker; a validator's inputs are --valid"},
      {{"--validator", "v"}, "--validator needs at least one --valid file"},
      {{"--validator", "--valid", "a"}, "--validator takes one name, the PROGRAM; 0 were given"},
      {{"--validator", "--valid", "a", "v", "i", "a"},
       "--validator takes one name, the PROGRAM; 3 were given"},
      {{"--validator", "--valid", "a", "--seed", "1", "--seed", "2", "v"},
       "--seed is given twice"},
      {{"--validator", "--valid", "a", "--seed", "-1", "v"}, "--seed: \"-1\"" + seed},
      {{"--validator", "--valid", "a", "--seed", "18446744073709551616", "v"},
       "--seed: \"18446744073709551616\"" + seed},
      {{"--validator", "--valid", "a", "--seed", "", "v"}, "--seed: \"\"" + seed},
      {{"--validator", "--valid", "a", "--seed", "0x10", "v"}, "--seed: \"0x10\"" + seed},
      {{"--validator", "--valid", "a", "--seed", "+7", "v"}, "--seed: \"+7\"" + seed},
      {{"--validator=1", "--valid", "a", "v"}, "--validator takes no value"},
      {{"--valid", "a", "c", "i", "a"}, "--valid is an input for --validator"},
      {{"--seed", "7", "c", "i", "a"},
       "--seed is for --validator: a checker's probes have a fixed seed"},
  };
  for (const auto& [arguments, fault] : cases)
    EXPECT_EQ(parseCommandLine(arguments).fault, fault) << ::testing::PrintToString(arguments);
  // Without --help this list would lack both a name and a --valid file.
  EXPECT_TRUE(parseCommandLine({"--validator", "--help"}).help);
  EXPECT_EQ(parseCommandLine({"--validator", "--help"}).fault, "");
}

TEST(CommandLine, ValidatorUsageNamesEveryOption) {
  const std::string usage = validatorUsageText;
  // The bracket after ejudge fixes the end of the protocol list, and "FILE..." keeps "--valid"
  // from being found merely as the start of "--validator".
  for (const char* option :
       {"--validator", "--protocol native|kattis|ejudge]", "--option WORD", "--valid FILE...",
        "--seed N", "--strict", "--time-limit S", "--memory-limit MIB", "--output-limit MIB",
        "--json", "PROGRAM"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  // These are searched as plain substrings of the whole text, so even a sentence that mentions cms
  // or domjudge in passing would fail the test.
  for (const char* checkerOnly : {"--one-answer", "--accepted", "--rejected", "cms", "domjudge"})
    EXPECT_EQ(usage.find(checkerOnly), std::string::npos) << checkerOnly;
}

}  // namespace
}  // namespace intcheck::verify
