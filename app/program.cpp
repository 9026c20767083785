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
      reporter(sys, strings) {
  // Every long operation shows the hint in the status, whether or not the hot keys are polled.
  reporter.GetStatus().SetStopHintSource([this] { return hotKeys.StopHint; });
}

}  // namespace nimbra
