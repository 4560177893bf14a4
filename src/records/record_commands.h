#pragma once
// The record commands as the dispatcher calls them, with arguments already read from the
// page's JSON object. They use the real Secret Service and the real application data folder.
#include "shell/command_result.h"

#include <string>

namespace zorv::records {

CommandResult get_secret(const std::string& name);
CommandResult set_secret(const std::string& name, const std::string& value);

CommandResult session_save(const std::string& id, const std::string& json);
CommandResult session_list();
CommandResult session_delete(const std::string& id);

CommandResult append_metrics(const std::string& date, const std::string& line);

}  // namespace zorv::records
