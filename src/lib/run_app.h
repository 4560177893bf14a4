#pragma once

namespace zorv {
// Starts the desktop application and runs it until it quits. Returns the exit code; fatal
// start-up failures end the process with a message.
int run_app(int argc, char** argv);
}  // namespace zorv
