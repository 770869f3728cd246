#include "ui/toolkit/date_time_text.h"

namespace toolkit {
namespace {

// The blanks a time format separates its fields with: ASCII white space only. A no-break space
// inside a format (before a 12-hour marker, say) is part of the format.
bool IsFormatBlank(QChar c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The locale's long time format without its time-zone part, which the clock does not show,
// together with the blanks or brackets around it ("HH:mm:ss t", "t HH:mm:ss", "H:mm:ss (t)"):
// each run of t, with the "(" just before it and the ")" just after it where there are, and the
// blanks on both sides. Scanned by hand: a regular expression here cost the start-up its
// compilation and half a megabyte of the expression library's pages, for the clock alone.
QString LongTimeFormat(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString kept;
  qsizetype i = 0;
  while (i < format.size()) {
    qsizetype end = i;
    while (end < format.size() && IsFormatBlank(format[end])) ++end;
    if (end < format.size() && format[end] == u'(') ++end;
    if (end < format.size() && format[end] == u't') {
      while (end < format.size() && format[end] == u't') ++end;
      if (end < format.size() && format[end] == u')') ++end;
      while (end < format.size() && IsFormatBlank(format[end])) ++end;
      i = end;  // the zone and what surrounds it
    } else {
      kept += format[i++];
    }
  }
  return kept.trimmed();
}

}  // namespace

QString DateTimeText(const QDateTime& moment, const QLocale& locale) {
  const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
  const QTime time = moment.time();
  if (time.hour() == 0 && time.minute() == 0 && time.second() == 0) return date;
  return date + u' ' + locale.toString(time, LongTimeFormat(locale));
}

}  // namespace toolkit
