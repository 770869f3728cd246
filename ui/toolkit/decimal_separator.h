// The core's decimal separator follows the system locale.
#pragma once

#include <QLocale>
#include <string>

namespace toolkit {

// The first character of the locale's decimal symbol as UTF-8, "." when it gives none.
std::string DecimalSeparatorOf(const QLocale& locale);

// Hands QLocale::system()'s separator to the geometry core; run at start-up and whenever the
// system announces changed settings.
void ApplySystemDecimalSeparator();

}  // namespace toolkit
