/*
 * Builds the titled About window; its global pointer starts null.
 */
#include "ui/Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : toolkit::TForm(parent, 344, 152) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("关于本软件"));
}
