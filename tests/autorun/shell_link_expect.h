// Comparison of two sets of link fields, shared by the format tests and the shell interop tests.
#pragma once

#include <gtest/gtest.h>

#include "autorun/shell_link.h"

namespace nimbra::test {

inline void ExpectSameLinkFields(const ShellLinkFields& want, const ShellLinkFields& got,
                                 bool showCommand = true) {
  EXPECT_EQ(want.path, got.path);
  EXPECT_EQ(want.workingDirectory, got.workingDirectory);
  EXPECT_EQ(want.description, got.description);
  EXPECT_EQ(want.arguments, got.arguments);
  EXPECT_EQ(want.iconFile, got.iconFile);
  EXPECT_EQ(want.iconIndex, got.iconIndex);
  EXPECT_EQ(want.hotKey, got.hotKey);
  if (showCommand) {
    EXPECT_EQ(want.showCommand, got.showCommand);
  }
}

}  // namespace nimbra::test
