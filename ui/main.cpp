// Start-up: the application object, then the windows and the event loop.
#include "ui/startup.h"
#include "ui/toolkit/application.h"

int main(int, char* argv[]) {
  // The program takes no command line: Qt sees the program name alone.
  int argumentCount = 1;
  toolkit::TApplication application(argumentCount, argv);
  RunProgram();
  return 0;
}
