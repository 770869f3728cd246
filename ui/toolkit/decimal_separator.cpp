#include "ui/toolkit/decimal_separator.h"

#include <QString>

namespace toolkit {

std::string DecimalSeparatorOf(const QLocale& locale) {
  const QString symbol = locale.decimalPoint();
  if (symbol.isEmpty()) return ".";
  // One character, which may be a surrogate pair.
  const qsizetype length = symbol.at(0).isHighSurrogate() && symbol.size() > 1 ? 2 : 1;
  return symbol.left(length).toStdString();
}

}  // namespace toolkit
