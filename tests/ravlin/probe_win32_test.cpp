// The program's start-up probe: which creation failures run the silent registration, and its
// command line.
#include <gtest/gtest.h>

#include "app/memory_system.h"
#include "app/program.h"
#include "main/component_probe_win32.h"

namespace nimbra::test {
namespace {

// Hands the probe a chosen creation result and checks whether it starts the silent registration.
// AnswerCreation stands in for creating the object; being a plain function, it takes its result
// from one global and counts its calls in another. Both are set before each probe.
HRESULT g_creation = S_OK;
int g_creations = 0;
HRESULT AnswerCreation() {
  ++g_creations;
  return g_creation;
}

TEST(StartupProbe, RegistersOnlyWhenTheClassOrItsModuleIsMissing) {
  struct Case {
    HRESULT creation;
    bool registers;
  };
  const Case cases[] = {
      {S_OK, false},
      {REGDB_E_CLASSNOTREG, true},               // error 429: not registered
      {static_cast<HRESULT>(0x800A01AD), true},  // error 429 itself
      {static_cast<HRESULT>(0x8007007E), true},  // the registered module is missing
      {CO_E_DLLNOTFOUND, true},
      {E_OUTOFMEMORY, false},
      {E_ACCESSDENIED, false},
      {static_cast<HRESULT>(0x80070002), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.creation);
    MemorySystem system;
    system.SetModuleFileName("C:\\Program Files\\Nimbra Tool\\nimbra.exe");
    Program program(system);
    g_creation = c.creation;
    g_creations = 0;
    const ProbeResult result = ProbeComponentLibrary(program, &AnswerCreation);
    EXPECT_EQ(c.registers ? 2 : 1, g_creations) << "once more only after a registration";
    EXPECT_EQ(c.creation, result.creation);
    EXPECT_EQ(c.registers, result.registrationRun);
    // Still failing after the registration (or without one): the user is told, once.
    EXPECT_EQ(c.creation == S_OK, result.Usable());
    TellUnusableComponentLibrary(program, result);
    ASSERT_EQ(c.creation == S_OK ? 0u : 1u, system.ShownMessages().size());
    if (c.creation != S_OK) {
      EXPECT_NE(std::string::npos, system.ShownMessages()[0].text.find("hot keys")) << std::hex;
    }
    const std::vector<std::string> expected =
        c.registers ? std::vector<std::string>{"\"C:\\WINDOWS\\system32\\regsvr32.exe\" /s "
                                               "\"C:\\Program Files\\Nimbra Tool\\ravlin.dll\""}
                    : std::vector<std::string>{};
    EXPECT_EQ(expected, system.StartedCommands());
  }
  // A registration that helps: the second creation succeeds and nothing is said.
  MemorySystem system;
  Program program(system);
  g_creation = REGDB_E_CLASSNOTREG;
  const ProbeResult result = ProbeComponentLibrary(program, [] {
    const HRESULT answer = g_creation;
    g_creation = S_OK;
    return answer;
  });
  EXPECT_TRUE(result.Usable());
  TellUnusableComponentLibrary(program, result);
  EXPECT_TRUE(system.ShownMessages().empty());
}

}  // namespace
}  // namespace nimbra::test
