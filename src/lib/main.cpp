#include <unistd.h>
#include <cstdio>

#include "lib/run_app.h"

int main(int argc, char** argv) {
  const int code = zorv::run_app(argc, argv);
  // Capture or blocking work may still hold threads; the program's state is saved by now, so
  // end at once with the code rather than wait for them.
  std::fflush(nullptr);
  _exit(code);
}
