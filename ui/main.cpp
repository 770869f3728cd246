// Start-up: the application object, then the windows and the event loop.
#include "ui/main_window/list_command_line.h"
#include "ui/main_window/startup.h"
#include "ui/toolkit/application.h"

int main(int argc, char* argv[]) {
  // Qt sees the program name alone: the only argument the program takes is a list file, which
  // Qt must not read as one of its own options.
  int argumentCount = 1;
  toolkit::TApplication application(argumentCount, argv);
  RunProgram({}, ListFileArgument(argc, argv));
  return 0;
}
