// A test-only entry point: the program's own start-up, ending after the main window's first
// paint. The program itself takes no command line, so this is a separate executable.
#include "bench/startup/first_paint.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/toolkit/application.h"

int main(int, char* argv[]) {
  int argumentCount = 1;
  toolkit::TApplication application(argumentCount, argv);
  toolkit::TApplication::SetTitle(QStringLiteral("Qelvaro"));
  Form1 = new TForm1();
  Form2 = new TForm2();
  new QuitAfterFirstPaint(Form1);
  Form1->show();
  Form1->activateWindow();
  application.exec();
  delete Form2;
  delete Form1;
  return 0;
}
