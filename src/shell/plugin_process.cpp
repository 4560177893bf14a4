// plugin:process — starts the program again (after an update installed).
#include <unistd.h>

#include <vector>

#include "shell/app_impl.h"
#include "shell/plugin_table.h"

namespace zorv::shell {
namespace {

// Owned copies of the arguments, empty until remember_command_line runs; restart fails while it is
// empty.
std::vector<std::string> saved_argv;

}  // namespace

void remember_command_line(int argc, char** argv) { saved_argv.assign(argv, argv + argc); }

const CommandTable& process_commands() {
  static const CommandTable table = {
      {"restart", now([](const PluginCall& c) -> CommandResult {
         // Saved first: a successful execv replaces the process without running destructors.
         c.shell.save_state_and_stores();
         if (!saved_argv.empty()) {
           std::vector<char*> argv;
           for (auto& s : saved_argv) argv.push_back(s.data());
           // execv needs a null pointer after the last argument.
           argv.push_back(nullptr);
           execv("/proc/self/exe", argv.data());
         }
         // Reached only without a saved command line or when execv failed.
         return fail("failed to restart the program");
       })},
  };
  return table;
}

}  // namespace zorv::shell
