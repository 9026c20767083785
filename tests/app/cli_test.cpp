// The console kit: options with and without values, and what makes a usage error.
#include "app/cli.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/backend.h"

namespace nimbra {
namespace {

// Checks how the command line is split into options, values and positional arguments, first on the
// parser alone and then through whole verbs. The parser is told which options take a value;
// Problem is told which flags are also allowed and returns an empty text when all is well. The
// last test runs verbs on an in-memory system and reads the message from the console's error
// lines.
TEST(CliArgs, ValuedOptionsTakeTheirValueInEitherForm) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
  } cases[] = {
      {"separate value", {"FILE", "--passes", "3", "--yes"}, {"FILE"}, {{"passes", "3"}}},
      {"joined value", {"FILE", "--passes=3", "--yes"}, {"FILE"}, {{"passes", "3"}}},
      {"value before the file", {"--passes", "3", "FILE"}, {"FILE"}, {{"passes", "3"}}},
      {"a flag takes no value", {"--yes", "FILE"}, {"FILE"}, {}},
      {"a value that looks like an option", {"--name", "--odd", "x"}, {"x"}, {{"name", "--odd"}}},
      {"two valued options",
       {"--name", "a b", "--command=c.exe"},
       {},
       {{"name", "a b"}, {"command", "c.exe"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the options named here take the next argument as their value. That is why "--yes"
    // leaves FILE positional, while "--name" takes even "--odd".
    const CliArgs args(c.args, {"passes", "name", "command"});
    EXPECT_EQ(c.positional, args.Positional());
    // All three options are asked for in each case, so one that was not given must be reported as
    // absent.
    for (const char* name : {"passes", "name", "command"}) {
      std::string value = "<none>";
      const auto expected = c.values.find(name);
      EXPECT_EQ(expected != c.values.end(), args.Value(name, &value)) << name;
      if (expected != c.values.end()) {
        EXPECT_EQ(expected->second, value) << name;
      }
    }
    EXPECT_EQ("", args.Problem({"yes"}));
  }
}

TEST(CliArgs, ProblemNamesTheOptionAtFault) {
  // An empty joined value counts as a missing one. For an unknown option the message stops before
  // the "=", so a value such as a password is not repeated on the console.
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {{"FILE", "--passes"}, "--passes needs a value"},
      {{"FILE", "--passes="}, "--passes needs a value"},
      {{"FILE", "--passes", "2", "--nope"}, "unknown option --nope"},
      {{"--password=secret"}, "unknown option --password"},
      {{"--yes", "--passes", "2"}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.problem, CliArgs(c.args, {"passes"}).Problem({"yes"})) << c.args.back();
  }
}

// Every verb's valued options reach the verb in the form the README documents: an unusable
// value is judged as that option's value, not as a stray argument.
TEST(CliVerbOptions, SeparateValuesReachTheirOption) {
  // The value 11 lies just above the limit of 10. If it were taken for a stray argument, the
  // message would not speak of the range of "--passes".
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"wipe", "C:\\f.bin", "--passes", "11", "--yes"}, "--passes takes a number from 1 to 10"},
      {{"wipe", "C:\\f.bin", "--yes", "--passes"}, "--passes needs a value"},
      {{"autorun", "list", "--location", "99"}, "--location takes a location index"},
      {{"autorun", "edit", "x", "--command"}, "--command needs a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    MemorySystem system;
    Program program(system);
    MemoryConsole console;
    EXPECT_EQ(kExitUsage, RunCli(program, c.args, console));
    // The next line reads the first error line, so the test has to stop here when there is none.
    ASSERT_EQ(1u, console.err.size());
    EXPECT_NE(std::string::npos, console.err[0].find(c.message)) << console.err[0];
  }
}

// The autorun verb names what is missing from an action it knows, and its help the locations.
TEST(CliVerbOptions, AutorunSaysWhatIsMissingAndListsItsLocations) {
  const struct {
    std::vector<std::string> args;
    int exit;
    const char* err;
  } cases[] = {
      {{"autorun", "add", "OnlyName"}, kExitUsage, "COMMAND missing for autorun add NAME COMMAND"},
      {{"autorun", "add"}, kExitUsage, "NAME and COMMAND missing for autorun add NAME COMMAND"},
      {{"autorun", "remove"}, kExitUsage, "NAME missing for autorun remove NAME"},
      {{"autorun", "list", "x"}, kExitUsage, "too many arguments for autorun list"},
      {{"autorun", "frob", "x"}, kExitUsage, "unknown action \"frob\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    MemorySystem system;
    Program program(system);
    MemoryConsole console;
    EXPECT_EQ(c.exit, RunCli(program, c.args, console));
    ASSERT_EQ(1u, console.err.size());
    EXPECT_NE(std::string::npos, console.err[0].find(c.err)) << console.err[0];
  }
  MemorySystem system;
  Program program(system);
  MemoryConsole console;
  EXPECT_EQ(kExitOk, RunCli(program, {"autorun", "--help"}, console));
  std::string out;
  for (const std::string& line : console.out) out += line + "\n";
  const std::string run = "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
  EXPECT_NE(std::string::npos, out.find("\n  0: " + run + "\n  1: " + run + " [disabled]\n"))
      << out;
  EXPECT_NE(std::string::npos, out.find("\n  12: Current user Startup folder, links\n")) << out;
  EXPECT_NE(std::string::npos, out.find("\n  19: Common Startup folder [disabled], other files\n"))
      << out;
  EXPECT_EQ(std::string::npos, out.find("\n  20: ")) << out;
}

}  // namespace
}  // namespace nimbra
