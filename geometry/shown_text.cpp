#include "geometry/shown_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

#include "geometry/panel_order.h"

namespace geometry {
namespace {

// Replaces `shown` by `text` with its symbols in composite form, keeping the string's storage.
// The text between symbols is copied in runs.
void AssignShownText(std::string& shown, std::string_view text) {
  shown.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    // All fourteen symbols are three-byte UTF-8 sequences starting with EE 80.
    const std::size_t lead = text.find('\xEE', pos);
    if (lead == std::string_view::npos) {
      shown.append(text, pos);
      return;
    }
    shown.append(text, pos, lead - pos);
    pos = lead;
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

namespace {

// `TLine` is TResultLine or TCalculatorLine: the lines of a TCalcOutcome or of a TCalcLines.
template <typename TLine, typename TEach>
std::size_t ShowEachLine(std::span<const TLine> source, std::vector<TShownLine>& lines,
                         TEach each) {
  // The panel's order without a list of its own for the usual few lines: a stable insertion sort
  // by line index.
  constexpr std::size_t kFew = 16;
  std::array<const TLine*, kFew> few;
  std::vector<const TLine*> many;
  std::span<const TLine*> ordered;
  if (source.size() <= kFew) {
    std::size_t count = 0;
    for (const TLine& line : source) {
      std::size_t at = count++;
      for (; at > 0 && few[at - 1]->LineIndex > line.LineIndex; --at) few[at] = few[at - 1];
      few[at] = &line;
    }
    ordered = std::span<const TLine*>(few.data(), count);
  } else {
    for (const TLine& line : source) many.push_back(&line);
    std::stable_sort(many.begin(), many.end(), [](const TLine* a, const TLine* b) {
      return a->LineIndex < b->LineIndex;
    });
    ordered = many;
  }
  if (lines.size() < ordered.size()) lines.resize(ordered.size());
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const TLine& line = *ordered[i];
    TShownLine& shown = lines[i];
    shown.Index = line.LineIndex;
    AssignShownText(shown.Prefix, line.Prefix);
    shown.Number = line.Value;
    each(i, shown);
  }
  return ordered.size();
}

}  // namespace

std::size_t ShowResultLines(const TCalcOutcome& outcome, std::vector<TShownLine>& lines) {
  return ShowEachLine(std::span<const TResultLine>(outcome.ResultLines), lines,
                      [](std::size_t, TShownLine& shown) {
                        shown.Value = FormatResult(shown.Number);
                      });
}

namespace {

// Each line's shortest text into `shortest`, and the value text worked out from it.
auto WithShortestNumbers(std::vector<std::string>& shortest) {
  return [&shortest](std::size_t i, TShownLine& shown) {
    if (shortest.size() <= i) shortest.resize(i + 1);
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, shown.Number);
    shortest[i].assign(digits, end.ptr);
    shown.Value = FormatResult(shown.Number, shortest[i]);
  };
}

}  // namespace

std::size_t ShowResultLines(const TCalcOutcome& outcome, std::vector<TShownLine>& lines,
                            std::vector<std::string>& shortest) {
  return ShowEachLine(std::span<const TResultLine>(outcome.ResultLines), lines,
                      WithShortestNumbers(shortest));
}

std::size_t ShowResultLines(const TCalcLines& outcome, std::vector<TShownLine>& lines,
                            std::vector<std::string>& shortest) {
  return ShowEachLine(outcome.Lines.Lines(), lines, WithShortestNumbers(shortest));
}

}  // namespace geometry
