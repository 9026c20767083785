// The scheduled wash: a task of the current user in the Task Scheduler that starts the program
// with /wash /autoclose at logon or daily at a time, and the task read back as it really is.
#pragma once

#include <string>

namespace nimbra {

class System;

inline constexpr const char* kScheduledWashTask = "Nimbra scheduled wash";

enum class WashTrigger { kAtLogon, kDaily };

struct WashSchedule {
  bool on = false;
  WashTrigger trigger = WashTrigger::kAtLogon;
  int hour = 12;  // daily only
  int minute = 0;
};

// The task's definition: the program file `program` run with /wash /autoclose by the user `sid`
// with the rights of a logged-on user, at that user's logon or every day at the time.
std::string WashTaskXml(const WashSchedule& schedule, const std::string& program,
                        const std::string& sid);

// The schedule a task definition holds; off unless it starts `program` with /wash from a logon
// or daily trigger and is enabled.
WashSchedule ScheduleFromTaskXml(const std::string& xml, const std::string& program);

// What the Task Scheduler holds now for the program.
WashSchedule ReadWashSchedule(System& system, const std::string& program);
// Registers the task for a schedule that is on, removes it for one that is off; the result code
// of the scheduler (a missing task to remove is no failure).
int ApplyWashSchedule(System& system, const WashSchedule& schedule, const std::string& program);

// "hh:mm" (24 hours, the minutes of two digits) read into hour and minute; false for anything else.
bool TimeFromText(const std::string& text, int* hour, int* minute);
std::string TimeText(int hour, int minute);

}  // namespace nimbra
