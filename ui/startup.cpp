#include "ui/startup.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/toolkit/application.h"

void RunProgram(const std::function<void(TForm1*)>& beforeLoop) {
  toolkit::TApplication::SetTitle(QStringLiteral("Qelvaro"));
  Form1 = new TForm1();
  Form2 = new TForm2();  // places itself beside Form1, so it comes second
  if (beforeLoop) beforeLoop(Form1);
  Form1->show();
  Form1->activateWindow();
  qApp->exec();
  delete Form2;
  delete Form1;
  Form2 = nullptr;
  Form1 = nullptr;
}
