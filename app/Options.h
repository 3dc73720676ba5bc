#pragma once
// The command line of the hornstorm executable.
#include "app/Runtime.h"

namespace hs::app {

// Fills `settings` from the command line. Returns an exit code when the program should stop
// here (help, version, a bad argument), or -1 to go on.
int ParseOptions(int argc, char** argv, RuntimeSettings& settings);

}  // namespace hs::app
