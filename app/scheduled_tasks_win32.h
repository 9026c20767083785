// The current user's tasks in the root folder of the Task Scheduler, through its COM interface.
#pragma once

#include <string>

namespace nimbra {

int RegisterTaskDefinition(const std::string& name, const std::string& xml);
int ReadTaskDefinition(const std::string& name, std::string* xml);
int RemoveTask(const std::string& name);

}  // namespace nimbra
