#include "cli/command_line.h"

#include <cstddef>

#include "cli/utf8.h"

namespace cli {
namespace {

bool LooksLikeOption(const std::string& argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  return !(next >= '0' && next <= '9') && next != '.' && next != ',';
}

// The number of characters of a valid UTF-8 text: its bytes that do not continue a character.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

TCommand ParseCommandLine(std::span<const std::string> arguments) {
  TCommand command;
  bool list = false, csv = false, help = false, version = false;
  std::vector<std::string> positional;
  bool optionsEnded = false;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    if (optionsEnded || !LooksLikeOption(argument)) {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name=value" is the same as "--name value".
    std::string inlineValue;
    bool hasInlineValue = false;
    if (argument.rfind("--", 0) == 0) {
      if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
        inlineValue = argument.substr(equals + 1);
        hasInlineValue = true;
        argument.resize(equals);
      }
    }
    auto value = [&](const char* what) {
      if (hasInlineValue) return inlineValue;
      if (i + 1 >= arguments.size()) throw TUsageError(argument + " needs " + what);
      return arguments[++i];
    };
    if (argument == "--list") {
      list = true;
    } else if (argument == "--json") {
      command.Json = true;
    } else if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--csv") {
      csv = true;
      if (hasInlineValue) {
        command.InputPath = inlineValue;
      } else if (i + 1 < arguments.size() &&
                 (arguments[i + 1] == "-" || !LooksLikeOption(arguments[i + 1]))) {
        command.InputPath = arguments[++i];
      }
    } else if (argument == "-o" || argument == "--output") {
      command.OutputPath = value("a file name");
    } else if (argument == "--decimal-separator") {
      command.DecimalSeparator = value("a character");
      if (!IsValidUtf8(command.DecimalSeparator) || CharacterCount(command.DecimalSeparator) != 1)
        throw TUsageError("the decimal separator must be one character");
      // Those would read as part of the number syntax itself.
      if (command.DecimalSeparator.find_first_of("0123456789+-eE ") != std::string::npos)
        throw TUsageError("the decimal separator cannot be a digit, a sign, e or a blank");
    } else {
      throw TUsageError("unknown option " + argument);
    }
    if (hasInlineValue && argument != "--csv" && argument != "--output" &&
        argument != "--decimal-separator")
      throw TUsageError(argument + " takes no value");
  }

  if (help) {
    command.Mode = TMode::Help;
    return command;
  }
  if (version) {
    command.Mode = TMode::Version;
    return command;
  }
  if (list + csv > 1) throw TUsageError("--list and --csv cannot be combined");
  if (list || csv) {
    if (!positional.empty())
      throw TUsageError((list ? "--list" : "--csv") + std::string(" takes no solid"));
    command.Mode = list ? TMode::List : TMode::Csv;
    return command;
  }
  if (positional.empty()) throw TUsageError("no solid given");
  // Slot texts come from edits, which hold Unicode text only, and JSON must be UTF-8 too. File
  // names are left as they are.
  for (const std::string& argument : positional)
    if (!IsValidUtf8(argument)) throw TUsageError("an argument is not valid UTF-8");
  command.Mode = TMode::Single;
  command.Solid = positional.front();
  command.SlotTexts.assign(positional.begin() + 1, positional.end());
  return command;
}

std::string UsageLine() {
  return "usage: qelvaro-calc [--json] [--decimal-separator SEP] SOLID [SLOT_TEXT ...]\n"
         "       qelvaro-calc [--json] [--decimal-separator SEP] --csv [FILE|-] [-o FILE]\n"
         "       qelvaro-calc [--json] --list | --help | --version\n";
}

std::string HelpText() {
  return UsageLine() +
         "\n"
         "Volumes and surfaces of seventeen solids, with the numbers and texts of the Qelvaro\n"
         "window.\n"
         "\n"
         "  SOLID [SLOT_TEXT ...]  one calculation: SOLID is the name in the window's list\n"
         "                         (e.g. 长方体) or its English alias (cuboid); the slot texts\n"
         "                         follow in the window's order, an empty argument is an empty\n"
         "                         slot and missing trailing slots are empty. Prints the result\n"
         "                         lines as the window shows them.\n"
         "  --list                 the solids: name, alias and slot captions, tab-separated\n"
         "  --csv [FILE|-]         a whole list: a CSV file with a header naming the columns\n"
         "                         solid and s1..s8 (others are passed through); writes the\n"
         "                         columns with line0..line6 and error added. Default: standard\n"
         "                         input.\n"
         "  -o, --output FILE      write to FILE instead of standard output\n"
         "  --json                 JSON instead of text (one object per row for --csv)\n"
         "  --decimal-separator SEP\n"
         "                         the decimal separator of slot texts and results (default .)\n"
         "  --help, --version      this help, the version\n"
         "  --                     what follows is a solid and slot texts, even if it begins\n"
         "                         with a minus sign\n"
         "\n"
         "Exit status: 0 success; 1 a calculation failed (missing input, not a number, an\n"
         "arithmetic fault); 2 usage error, unreadable or malformed input, or output failure.\n";
}

}  // namespace cli
