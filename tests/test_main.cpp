// Test entry point: --backend=memory (default) or --backend=win32 picks the system under test.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/backend.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--backend=win32") == 0) {
      nimbra::test::SelectBackend(nimbra::test::Backend::kWin32);
    } else if (std::strcmp(argv[i], "--backend=memory") == 0) {
      nimbra::test::SelectBackend(nimbra::test::Backend::kMemory);
    }
  }
  std::printf("system backend: %s\n", nimbra::test::BackendName());
  return RUN_ALL_TESTS();
}
