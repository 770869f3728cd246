// The core's shown texts (geometry/shown_text.h) as the windows take them: QStrings.
#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

#include "geometry/shown_text.h"

// A text of the core as the windows show it: the private-use formula symbols in their composite
// form ("R²"), which every font can draw.
inline QString ShownText(std::string_view text) {
  return QString::fromStdString(geometry::ShownText(text));
}

// The outcome's result lines as the result panel shows them, top to bottom.
inline QStringList ShownResultTexts(const geometry::TCalcOutcome& outcome) {
  QStringList shown;
  for (const geometry::TShownLine& line : geometry::ShownResultLines(outcome))
    shown << QString::fromStdString(geometry::LineText(line));
  return shown;
}
