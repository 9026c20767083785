// The scheduled wash's task: what it asks the Task Scheduler for and how a task is read back.
#include "main/scheduled_wash.h"

#include <gtest/gtest.h>

#include "app/memory_system.h"

namespace nimbra {
namespace {

// Checks that a wash schedule survives the trip into a scheduler task's XML and back, and that a
// task counts as on only if it would run this program's wash. WashTaskXml writes the definition
// and ScheduleFromTaskXml reads it, first on plain strings; ApplyWashSchedule and ReadWashSchedule
// then do the same against a MemorySystem. The shared program path holds spaces and an ampersand,
// so the path has to be escaped in the XML and unescaped again before it is compared.
const std::string kProgram = "C:\\Program Files\\Nimbra & Co\\nimbra.exe";

TEST(ScheduledWash, EachScheduleReadsBackFromItsOwnTask) {
  const WashSchedule schedules[] = {
      {true, WashTrigger::kAtLogon, 12, 0},
      {true, WashTrigger::kDaily, 18, 30},
      {true, WashTrigger::kDaily, 0, 5},
  };
  for (const WashSchedule& schedule : schedules) {
    const std::string xml = WashTaskXml(schedule, kProgram, "S-1-5-21-1");
    const WashSchedule back = ScheduleFromTaskXml(xml, kProgram);
    EXPECT_TRUE(back.on);
    EXPECT_EQ(back.trigger, schedule.trigger);
    // A logon schedule has no time to compare: the 12:00 of the first entry is not required to
    // come back.
    if (schedule.trigger == WashTrigger::kDaily) {
      EXPECT_EQ(TimeText(back.hour, back.minute), TimeText(schedule.hour, schedule.minute));
    }
    // The user's own logon and rights: no administrator is needed to register it.
    EXPECT_NE(xml.find("<LogonType>InteractiveToken</LogonType>"), std::string::npos);
    EXPECT_NE(xml.find("<RunLevel>LeastPrivilege</RunLevel>"), std::string::npos);
    EXPECT_NE(xml.find("<Arguments>/wash /autoclose</Arguments>"), std::string::npos);
    EXPECT_NE(xml.find("Nimbra &amp; Co"), std::string::npos);
  }
  EXPECT_NE(WashTaskXml(schedules[0], kProgram, "S-1-5-21-1").find("<UserId>S-1-5-21-1</UserId>"),
            std::string::npos);
}

TEST(ScheduledWash, ATaskIsOnlyOnAsItReallyIs) {
  const std::string ours = WashTaskXml({true, WashTrigger::kDaily, 7, 15}, kProgram, "S");
  // Gives a copy of the valid task with one piece of text exchanged. That text must occur in the
  // XML: otherwise find returns npos and replace throws std::out_of_range, so a changed layout
  // cannot pass unnoticed.
  auto replaced = [&ours](const std::string& from, const std::string& to) {
    std::string xml = ours;
    xml.replace(xml.find(from), from.size(), to);
    return xml;
  };
  // The disabled case searches for the Enabled element right behind StartWhenAvailable, so that no
  // other Enabled is changed instead. The 11 is the length of the closing Triggers tag, which
  // makes the cut include it.
  const std::pair<const char*, std::string> offs[] = {
      {"another program", replaced("nimbra.exe", "other.exe")},
      {"no /wash", replaced("/wash /autoclose", "/min")},
      {"disabled", replaced("<StartWhenAvailable>true</StartWhenAvailable><Enabled>true",
                            "<StartWhenAvailable>true</StartWhenAvailable><Enabled>false")},
      {"every other day", replaced("<DaysInterval>1<", "<DaysInterval>2<")},
      // What Wine 8 keeps of a definition: the triggers are dropped.
      {"no trigger", replaced(ours.substr(ours.find("<Triggers>"),
                                          ours.find("</Triggers>") + 11 - ours.find("<Triggers>")),
                              "<Triggers/>")},
      {"empty", ""},
  };
  for (const auto& [why, xml] : offs) EXPECT_FALSE(ScheduleFromTaskXml(xml, kProgram).on) << why;
  // The scheduler gives the definition back in its own layout and the path in any case.
  const std::string relaid =
      "<Task><Triggers>\r\n  <CalendarTrigger>\r\n    <StartBoundary>2004-01-01T07:15:00"
      "</StartBoundary>\r\n    <ScheduleByDay>\r\n      <DaysInterval>1</DaysInterval>\r\n"
      "    </ScheduleByDay>\r\n  </CalendarTrigger>\r\n</Triggers><Settings><Enabled>true"
      "</Enabled></Settings><Actions><Exec><Command>C:\\PROGRAM FILES\\Nimbra &amp; Co\\NIMBRA.EXE"
      "</Command><Arguments>/WASH /autoclose</Arguments></Exec></Actions></Task>";
  // Capitals in the path and in /WASH must not matter, and the time comes from the start boundary:
  // T07:15:00 reads as 07:15.
  const WashSchedule back = ScheduleFromTaskXml(relaid, kProgram);
  EXPECT_TRUE(back.on);
  EXPECT_EQ(TimeText(back.hour, back.minute), "07:15");
}

TEST(ScheduledWash, ApplyRegistersAndRemovesTheTask) {
  MemorySystem system;
  ASSERT_EQ(ApplyWashSchedule(system, {true, WashTrigger::kAtLogon, 0, 0}, kProgram), kOk);
  EXPECT_EQ(system.ScheduledTasks().count("nimbra scheduled wash"), 1u);
  EXPECT_TRUE(ReadWashSchedule(system, kProgram).on);
  EXPECT_EQ(ReadWashSchedule(system, kProgram).trigger, WashTrigger::kAtLogon);
  // Applied over the logon task without removing it first: the new trigger takes the old one's
  // place.
  ASSERT_EQ(ApplyWashSchedule(system, {true, WashTrigger::kDaily, 21, 0}, kProgram), kOk);
  EXPECT_EQ(ReadWashSchedule(system, kProgram).trigger, WashTrigger::kDaily);
  // A default WashSchedule is off, and applying it removes the task.
  ASSERT_EQ(ApplyWashSchedule(system, {}, kProgram), kOk);
  EXPECT_TRUE(system.ScheduledTasks().empty());
  EXPECT_FALSE(ReadWashSchedule(system, kProgram).on);
  // Unchecking a box whose task is gone already is no failure.
  EXPECT_EQ(ApplyWashSchedule(system, {}, kProgram), kOk);
}

TEST(ScheduledWash, TimesOfTheBox) {
  // An empty second text means that the input is refused. Hours may have one digit, minutes need
  // two, and blanks around the time are ignored: 7:05 reads as 07:05, but 12:3 is no time.
  const std::pair<const char*, const char*> times[] = {
      {"18:30", "18:30"}, {"7:05", "07:05"}, {" 00:00 ", "00:00"}, {"24:00", ""},
      {"12:60", ""},      {"1230", ""},      {"12:3", ""},         {"ab:cd", ""}, {"", ""}};
  for (const auto& [text, shown] : times) {
    int hour = -1;
    int minute = -1;
    const bool read = TimeFromText(text, &hour, &minute);
    EXPECT_EQ(read, *shown != '\0') << text;
    if (read) {
      EXPECT_EQ(TimeText(hour, minute), shown) << text;
    }
  }
}

}  // namespace
}  // namespace nimbra
