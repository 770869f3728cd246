// TForm2, the About window. For now a hidden placeholder created at start-up after the main
// window, so the start-up order is already the final one.
#pragma once

#include "ui/toolkit/form.h"

class TForm2 : public toolkit::TForm {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);
};

extern TForm2* Form2;
