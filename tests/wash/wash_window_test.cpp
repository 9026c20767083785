// The wash window's design and how long it waits before closing by itself.
#include "wash/wash_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nimbra {
namespace {

TEST(WashWindow, DesignIsSound) {
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // faults.
  EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(WashWindowDesign()));
  for (const char* name : {"flHdr", "lbWash", "lblWash", "lblStop", "flnSep", "fbClose"}) {
    EXPECT_NE(nullptr, WashWindowDesign().Find(name)) << name;
  }
}

TEST(WashWindow, AutoCloseWaitsTheRoundedDelayOnlyWithTheOption) {
  struct Case {
    bool on;
    const char* delay;
    uint32_t wait;
    bool forced = false;  // the /autoclose switch
  };
  const Case cases[] = {
      {false, "1000", 0}, {true, "1000", 1000}, {true, "2.6", 3},
      {true, "0", 0},     {true, "-5", 0},      {true, "soon", 0},
      {false, "1500", 1500, true}, {true, "700", 700, true},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.WashAutoClose = c.on;
    settings.WashAutoCloseDelay = c.delay;
    EXPECT_EQ(c.wait, AutoCloseWait(settings, c.forced)) << c.on << " " << c.delay;
  }
}

}  // namespace
}  // namespace nimbra
