#include "ui/startup.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/qt_translations.h"

void RunProgram(const std::function<void(TForm1*)>& beforeLoop) {
  toolkit::TApplication::SetTitle(QStringLiteral("Qelvaro"));
  toolkit::InstallQtChineseTexts();
  Form1 = new TForm1();
  // Places itself beside Form1, so it comes second; as Form1's child it stays above it and
  // has no taskbar entry of its own.
  Form2 = new TForm2(Form1);
  if (beforeLoop) beforeLoop(Form1);
  Form1->show();
  Form1->activateWindow();
  qApp->exec();
  delete Form2;
  delete Form1;
  Form2 = nullptr;
  Form1 = nullptr;
}
