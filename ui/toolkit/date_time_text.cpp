#include "ui/toolkit/date_time_text.h"

#include <QRegularExpression>

namespace toolkit {
namespace {

// The locale's long time format without its time-zone part, which the clock does not show,
// together with the blanks or brackets around it ("HH:mm:ss t", "t HH:mm:ss", "H:mm:ss (t)").
QString LongTimeFormat(const QLocale& locale) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  format.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?\\s*")));
  return format.trimmed();
}

}  // namespace

QString DateTimeText(const QDateTime& moment, const QLocale& locale) {
  const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
  const QTime time = moment.time();
  if (time.hour() == 0 && time.minute() == 0 && time.second() == 0) return date;
  return date + u' ' + locale.toString(time, LongTimeFormat(locale));
}

}  // namespace toolkit
