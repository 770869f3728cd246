// The three things the program does: list the solids, run one calculation, run a CSV list.
#pragma once

#include <string_view>

#include "cli/byte_stream.h"
#include "cli/command_line.h"
#include "cli/encoding.h"
#include "cli/list_totals.h"

namespace cli {

// Exit statuses.
inline constexpr int kSucceeded = 0;
inline constexpr int kCalculationFailed = 1;
inline constexpr int kUsageOrInputError = 2;

// Every solid with its alias and slot captions, as text or JSON. Returns kSucceeded.
int RunList(bool json, TByteSink& out);

// One calculation: the panel's lines on `out`, or the failure's text on `err` (in JSON both go
// to `out`). Throws TUsageError for an unknown solid or more slot texts than it has slots.
int RunSingle(const TCommand& command, TByteSink& out, TByteSink& err);

struct TCsvOptions {
  bool Json = false;
  TEncoding Encoding = TEncoding::Auto;
  char Separator = 0;  // 0: found from the header line
};

// A whole list, row by row as it is read. A failing row gets its text in the error column and
// the list goes on (kCalculationFailed at the end); input that is not text in its encoding or
// not CSV stops the list with a message naming `inputName` and the line (kUsageOrInputError).
// Header columns it does not know are passed through with a warning on `err`.
// `totals` says where the totals of a take-off (a list with 单位, 数量 and 材料 or 密度 columns)
// go, if anywhere; a list without those columns is then refused at its header.
int RunCsv(const TCsvOptions& options, TByteSource& in, TByteSink& out, TByteSink& err,
           std::string_view inputName, const TTotalsOutput& totals = {});

}  // namespace cli
