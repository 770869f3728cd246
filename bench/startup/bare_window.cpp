// The yardstick for start-up: a bare Qt window of the main window's size with one Chinese label,
// in the same CJK font, and nothing else. With --quit-after-first-paint it ends after its first
// frame, for counting instructions.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

#include "bench/startup/first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare");
  window.setFixedSize(596, 529);
  QFont font("Noto Serif CJK SC");
  font.setPixelSize(14);
  QLabel label("请选择要计算的图形：", &window);
  label.setFont(font);
  label.move(8, 14);
  window.move(122, 28);
  if (argc > 1 && std::strcmp(argv[1], "--quit-after-first-paint") == 0) {
    new QuitAfterFirstPaint(&window);
  }
  window.show();
  return app.exec();
}
