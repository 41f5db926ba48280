// brickvolley reminders: the reminders scheduled in the data folder, with their fire times.
#pragma once

#include <iosfwd>
#include <string>

#include "app/ToolCommand.h"

namespace BrickVolley {

void AddRemindersCommand(CLI::App& app, ToolAction& chosen);

// 0 with one line per reminder on out; 1 with "brickvolley: FILE: reason" on err.
int RunReminders(const std::string& dataDir, std::ostream& out, std::ostream& err);

}  // namespace BrickVolley
