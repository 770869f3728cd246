// The clock's text: the date in the system's short format, a blank and the time with seconds;
// the date alone at exactly midnight.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace toolkit {

QString DateTimeText(const QDateTime& moment, const QLocale& locale);

}  // namespace toolkit
