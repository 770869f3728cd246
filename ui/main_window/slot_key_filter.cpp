#include "ui/main_window/slot_key_filter.h"

#include <QString>

#include "geometry/calc_frame.h"
#include "ui/toolkit/platform_seams.h"

bool IsSlotCharacter(QChar key) {
  const char16_t code = key.unicode();
  if (code == 8 || code == u'-' || code == u'.' || (code >= u'0' && code <= u'9')) return true;
  // The number conversion reads the locale's separator, so it must be typable. "." stays
  // admitted as well: it is the mark the slots have always taken.
  const QString separator = QString::fromStdString(geometry::DecimalSeparator());
  return separator.size() == 1 && separator.front() == key;
}

void FilterSlotKey(QChar& key) {
  if (IsSlotCharacter(key)) return;
  key = QChar();
  toolkit::PlatformSeams().Beep();
}
