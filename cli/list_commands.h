// A quantity list file (.qlist) on the command line: read and computed by the list library, then
// written as a table with its totals, as the list's CSV export, or as JSON lines.
#pragma once

#include <string_view>

#include "cli/byte_stream.h"
#include "cli/list_totals.h"

namespace cli {

enum class TListFileFormat { Text, Csv, Json };

struct TListFileOptions {
  TListFileFormat Format = TListFileFormat::Text;
  TTotalsOutput Totals;  // a further totals block, if asked for
};

// Reads the list from `in` and writes it to `out`. A file that is damaged, of a newer version or
// not a list file is refused with the reader's message, naming `inputName` and the line, on
// `err` (kUsageOrInputError) before anything is written. Otherwise kCalculationFailed when a row
// does not compute, kSucceeded when all do.
int RunListFile(const TListFileOptions& options, TByteSource& in, TByteSink& out, TByteSink& err,
                std::string_view inputName);

}  // namespace cli
