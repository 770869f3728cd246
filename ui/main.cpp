// Start-up: the application and its title, the main window, the hidden About window, the event
// loop.
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/toolkit/application.h"

int main(int, char* argv[]) {
  // The program takes no command line: Qt sees the program name alone.
  int argumentCount = 1;
  toolkit::TApplication application(argumentCount, argv);
  toolkit::TApplication::SetTitle(QStringLiteral("Qelvaro"));
  Form1 = new TForm1();
  Form2 = new TForm2();  // places itself beside Form1, so it comes second
  Form1->show();
  Form1->activateWindow();
  application.exec();
  delete Form2;
  delete Form1;
  return 0;
}
