// What the command line asks for, read from the arguments by hand: the forms are few.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/encoding.h"

namespace cli {

enum class TMode { Single, List, Csv, ListFile, Help, Version };

// Where a list's totals block goes besides the output, if anywhere.
enum class TTotalsTarget { None, StandardError, File };

struct TCommand {
  TMode Mode = TMode::Single;
  bool Json = false;
  // For a list file: write its rows in the list's CSV form (--csv without a file of its own).
  bool Csv = false;
  std::string DecimalSeparator = ".";
  std::string InputPath = "-";  // for --csv and --list-file; "-" is standard input
  std::string OutputPath;       // empty: standard output ("-o -" too)
  TTotalsTarget Totals = TTotalsTarget::None;
  std::string TotalsPath;                // for TTotalsTarget::File
  TEncoding Encoding = TEncoding::Auto;  // of the list
  char Separator = 0;                    // of the list's fields; 0: found from its header
  std::string Solid;                     // for one calculation
  std::vector<std::string> SlotTexts;
};

// A command line that asks for nothing this program does; what() says why in a few words, in
// Chinese.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A solid name that names none of the seventeen: told in one line, without the usage text, since
// the rest of the command was well formed.
class TUnknownSolidError : public TUsageError {
 public:
  using TUsageError::TUsageError;
};

// Reads the arguments after the program name. An argument that begins with "-" is an option
// unless it is "-" itself or a minus sign before a digit, a "." or a ",", so negative slot texts
// need no quoting; after "--" every argument is a solid or a slot text. Throws TUsageError.
TCommand ParseCommandLine(std::span<const std::string> arguments);

// The one-line synopsis printed with a usage error, and the full help.
std::string UsageLine();
std::string HelpText();

}  // namespace cli
