#include "geometry/shown_text.h"

#include <algorithm>

#include "geometry/panel_order.h"

namespace geometry {
namespace {

// Replaces `shown` by `text` with its symbols in composite form, keeping the string's storage.
void AssignShownText(std::string& shown, std::string_view text) {
  shown.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    // All fourteen symbols are three-byte UTF-8 sequences starting with EE 80.
    if (text[pos] != '\xEE') {
      shown += text[pos++];
      continue;
    }
    const std::span<const TPrivateSymbol> symbols = PrivateSymbols();
    const auto symbol = std::find_if(symbols.begin(), symbols.end(), [&](const TPrivateSymbol& s) {
      return text.substr(pos).starts_with(s.Utf8);
    });
    if (symbol != symbols.end()) {
      shown += symbol->Composite;
      pos += symbol->Utf8.size();
    } else {
      shown += text[pos++];
    }
  }
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size() + 8);
  AssignShownText(shown, text);
  return shown;
}

std::string LineText(const TShownLine& line) {
  return line.Prefix + line.Value;
}

std::vector<TShownLine> ShownResultLines(const TCalcOutcome& outcome) {
  std::vector<TShownLine> lines;
  lines.resize(ShowResultLines(outcome, lines));
  return lines;
}

std::vector<const TResultLine*> InPanelOrder(const TCalcOutcome& outcome) {
  std::vector<const TResultLine*> lines;
  lines.reserve(outcome.ResultLines.size());
  for (const TResultLine& line : outcome.ResultLines) lines.push_back(&line);
  std::stable_sort(lines.begin(), lines.end(), [](const TResultLine* a, const TResultLine* b) {
    return a->LineIndex < b->LineIndex;
  });
  return lines;
}

std::size_t ShowResultLines(const TCalcOutcome& outcome, std::vector<TShownLine>& lines) {
  const std::vector<const TResultLine*> ordered = InPanelOrder(outcome);
  if (lines.size() < ordered.size()) lines.resize(ordered.size());
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const TResultLine& line = *ordered[i];
    TShownLine& shown = lines[i];
    shown.Index = line.LineIndex;
    AssignShownText(shown.Prefix, line.Prefix);
    shown.Value = FormatResult(line.Value);
    shown.Number = line.Value;
  }
  return ordered.size();
}

}  // namespace geometry
