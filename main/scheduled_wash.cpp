// The scheduled wash's task definition, written and read back.
#include "main/scheduled_wash.h"

#include <cstdio>

#include "app/system.h"
#include "app/text.h"

namespace nimbra {
namespace {

constexpr const char* kArguments = "/wash /autoclose";

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Unescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities) {
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), plain);
    }
  }
  return text;
}

// The text of the first element named `tag` at or after `from` (empty when there is none), and
// where it ends. The scheduler writes its definitions without prefixes on the task's elements.
std::string ElementText(const std::string& xml, const std::string& tag, size_t from = 0,
                        size_t* end = nullptr) {
  const std::string open = "<" + tag;
  for (size_t at = xml.find(open, from); at != std::string::npos; at = xml.find(open, at + 1)) {
    const size_t after = at + open.size();
    if (after >= xml.size() || (xml[after] != '>' && xml[after] != ' ')) continue;
    const size_t start = xml.find('>', after);
    if (start == std::string::npos || xml[start - 1] == '/') return {};
    const size_t close = xml.find("</" + tag + ">", start);
    if (close == std::string::npos) return {};
    if (end) *end = close;
    return Unescaped(Trim(xml.substr(start + 1, close - start - 1)));
  }
  return {};
}

bool HasElement(const std::string& xml, const std::string& tag) {
  const std::string open = "<" + tag;
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const char next = at + open.size() < xml.size() ? xml[at + open.size()] : '\0';
    if (next == '>' || next == ' ' || next == '/') return true;
  }
  return false;
}

std::string Unquoted(std::string text) {
  text = Trim(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

}  // namespace

std::string WashTaskXml(const WashSchedule& schedule, const std::string& program,
                        const std::string& sid) {
  std::string trigger;
  if (schedule.trigger == WashTrigger::kAtLogon) {
    // A logon trigger of one user needs no administrator rights; one of every user would.
    trigger = "<LogonTrigger><Enabled>true</Enabled><UserId>" + Escaped(sid) +
              "</UserId></LogonTrigger>";
  } else {
    trigger = "<CalendarTrigger><StartBoundary>2004-01-01T" +
              TimeText(schedule.hour, schedule.minute) +
              ":00</StartBoundary><Enabled>true</Enabled><ScheduleByDay><DaysInterval>1"
              "</DaysInterval></ScheduleByDay></CalendarTrigger>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
         "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">"
         "<RegistrationInfo><Description>Nimbra: scheduled wash</Description></RegistrationInfo>"
         "<Triggers>" + trigger + "</Triggers>"
         "<Principals><Principal id=\"Author\"><UserId>" + Escaped(sid) + "</UserId>"
         "<LogonType>InteractiveToken</LogonType><RunLevel>LeastPrivilege</RunLevel>"
         "</Principal></Principals>"
         // A laptop on its battery washes too, and a wash missed while the computer was off runs
         // as soon as it can.
         "<Settings><MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>"
         "<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>"
         "<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>"
         "<StartWhenAvailable>true</StartWhenAvailable><Enabled>true</Enabled></Settings>"
         "<Actions Context=\"Author\"><Exec><Command>\"" + Escaped(program) + "\"</Command>"
         "<Arguments>" + kArguments + "</Arguments></Exec></Actions></Task>\n";
}

WashSchedule ScheduleFromTaskXml(const std::string& xml, const std::string& program) {
  WashSchedule schedule;
  size_t settingsEnd = 0;
  const std::string settings = ElementText(xml, "Settings", 0, &settingsEnd);
  if (LowerCase(ElementText(settings, "Enabled")) == "false") return schedule;
  if (LowerCase(Unquoted(ElementText(xml, "Command"))) != LowerCase(program)) return schedule;
  const std::string arguments = LowerCase(ElementText(xml, "Arguments"));
  if (arguments.find("/wash") == std::string::npos) return schedule;
  if (HasElement(xml, "LogonTrigger")) {
    schedule.on = true;
    schedule.trigger = WashTrigger::kAtLogon;
    return schedule;
  }
  const std::string calendar = ElementText(xml, "CalendarTrigger");
  const std::string start = ElementText(calendar, "StartBoundary");
  const size_t t = start.find('T');
  int hour = 0;
  int minute = 0;
  if (ElementText(calendar, "DaysInterval") == "1" && t != std::string::npos &&
      TimeFromText(start.substr(t + 1, 5), &hour, &minute)) {
    schedule.on = true;
    schedule.trigger = WashTrigger::kDaily;
    schedule.hour = hour;
    schedule.minute = minute;
  }
  return schedule;
}

WashSchedule ReadWashSchedule(System& system, const std::string& program) {
  std::string xml;
  if (system.ScheduledTaskXml(kScheduledWashTask, &xml) != kOk) return {};
  return ScheduleFromTaskXml(xml, program);
}

int ApplyWashSchedule(System& system, const WashSchedule& schedule, const std::string& program) {
  if (!schedule.on) {
    const int removed = system.DeleteScheduledTask(kScheduledWashTask);
    return removed == kFileNotFound ? kOk : removed;
  }
  return system.RegisterScheduledTask(kScheduledWashTask,
                                      WashTaskXml(schedule, program, system.CurrentUserSid()));
}

bool TimeFromText(const std::string& text, int* hour, int* minute) {
  const std::string time = Trim(text);
  const size_t colon = time.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 2 || time.size() != colon + 3) {
    return false;
  }
  for (size_t i = 0; i < time.size(); ++i) {
    if (i != colon && (time[i] < '0' || time[i] > '9')) return false;
  }
  const int h = std::stoi(time.substr(0, colon));
  const int m = std::stoi(time.substr(colon + 1));
  if (h > 23 || m > 59) return false;
  *hour = h;
  *minute = m;
  return true;
}

std::string TimeText(int hour, int minute) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

}  // namespace nimbra
