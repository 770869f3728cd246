// A locale's decimal separator as one UTF-8 character.
#pragma once

#include <QLocale>
#include <string>

namespace toolkit {

// The first character of the locale's decimal symbol as UTF-8, "." when it gives none.
std::string DecimalSeparatorOf(const QLocale& locale);

}  // namespace toolkit
