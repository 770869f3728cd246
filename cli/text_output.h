// Fields of CSV output (RFC 4180) and strings of JSON output.
#pragma once

#include <string>
#include <string_view>

#include "cli/byte_stream.h"

namespace cli {

// The field, in quotes with doubled inner quotes when it holds the separator, a quote or a line
// break.
void WriteCsvField(TByteSink& out, std::string_view field, char separator = ',');

// Whether WriteCsvField puts the field in quotes.
bool NeedsCsvQuotes(std::string_view field, char separator = ',');

// A text cell for a spreadsheet: as WriteCsvField, but a text that a spreadsheet would take for
// a formula (beginning with =, +, -, @, a tab or a carriage return) gets a leading ' so it stays
// text. A plain number such as -2 or +1.5e3 is left as it is.
void WriteCsvTextCell(TByteSink& out, std::string_view field, char separator = ',');

// WriteCsvTextCell for a field known to hold no separator, quote or line break (one the reader
// found outside quotes): only the guard against formulas is looked at.
void WriteUnquotedCsvTextCell(TByteSink& out, std::string_view field, char separator = ',');

// Whether WriteCsvTextCell gives the field a leading ' .
bool IsFormulaLike(std::string_view field);

// Whether the text is a plain decimal number: an optional sign, digits with at most one "." or
// ",", and an optional exponent.
bool IsPlainNumber(std::string_view text);

// The text as a JSON string, quotes included. The text is valid UTF-8.
void WriteJsonString(TByteSink& out, std::string_view text);

// The double in the shortest form that reads back to the same value.
void WriteJsonNumber(TByteSink& out, double value);

// The same form with `decimalSeparator` in place of ".", for a spreadsheet cell.
std::string ShortestNumberText(double value, std::string_view decimalSeparator);

}  // namespace cli
