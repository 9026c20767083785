// The program context.
#include "app/program.h"

namespace nimbra {

Program::Program(System& sys)
    : system(sys),
      profileFiles(sys),
      profile(profileFiles),
      registry(sys),
      searches(sys),
      choosers(sys),
      reporter(sys, strings) {}

}  // namespace nimbra
