// A test-only entry point: the program's own start-up, ending after the main window's first
// paint. The program itself takes no command line, so this is a separate executable.
#include "bench/startup/first_paint.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/startup.h"
#include "ui/toolkit/application.h"

int main(int, char* argv[]) {
  int argumentCount = 1;
  toolkit::TApplication application(argumentCount, argv);
  RunProgram([](TForm1* mainWindow) { new QuitAfterFirstPaint(mainWindow); });
  return 0;
}
