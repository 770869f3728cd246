// Fields of CSV output (RFC 4180) and strings of JSON output.
#pragma once

#include <string_view>

#include "cli/byte_stream.h"

namespace cli {

// The field, in quotes with doubled inner quotes when it holds a comma, a quote or a line break.
void WriteCsvField(TByteSink& out, std::string_view field);

// The text as a JSON string, quotes included. The text is valid UTF-8.
void WriteJsonString(TByteSink& out, std::string_view text);

// The double in the shortest form that reads back to the same value.
void WriteJsonNumber(TByteSink& out, double value);

}  // namespace cli
