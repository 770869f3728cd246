/*
 * Turns the program's arguments into a TCommand, and holds the synopsis and help texts. One loop
 * splits the arguments into positional texts and options; each option is looked up in a table
 * whose entry says how its value is found and which function stores it. Those functions write into
 * a TParsed, partly straight into its command and partly as flags. Only after the last argument
 * are the flags checked against each other and a mode chosen, so the order of options does not
 * affect which combinations are accepted. Bad input leaves by TUsageError, and no partly filled
 * command reaches the caller.
 */
#include "cli/command_line.h"

#include <cstddef>
#include <string_view>

#include "cli/utf8.h"

namespace cli {
namespace {

bool LooksLikeOption(const std::string& argument) {
  // The second character alone decides: "-5", "-.5" and "-,5" are texts, "-h" is an option. "--"
  // counts as an option here too, so the parsing loop must catch it before the table lookup.
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  return !(next >= '0' && next <= '9') && next != '.' && next != ',';
}

// The number of characters of a valid UTF-8 text: its bytes that do not continue a character.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80. For "é" (C3 A9)
  // the first byte is counted and the second is not, giving 1.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// What the options said, before the forms they make up are checked.
struct TParsed {
  TCommand Command;
  // CsvFileGiven is separate from Csv because InputPath cannot tell the two apart: it is "-" both
  // by default and after "--csv -".
  bool List = false, Csv = false, CsvFileGiven = false, ListFile = false, Help = false,
       Version = false, Totals = false, TotalsFile = false;
};

enum class TArity {
  Flag,          // takes no value
  Value,         // takes the next argument, or the text after "="
  OptionalFile,  // takes the next argument when it is "-" or no option, or the text after "="
};

struct TOption {
  std::string_view Name;
  std::string_view ShortName;  // empty when there is none
  TArity Arity;
  std::string_view ValueName;  // what the value is, for "-o 后面要跟文件名"
  // Takes the value into `parsed`; `value` is null for a flag or an optional value not given.
  void (*Take)(TParsed& parsed, const std::string* value);
};

void TakeDecimalSeparator(TParsed& parsed, const std::string* value) {
  std::string& separator = parsed.Command.DecimalSeparator;
  separator = *value;
  // Validity is tested first, since the count means nothing for malformed bytes. An empty value
  // has 0 characters and is refused here. The value is already stored at this point, but the throw
  // discards the whole TParsed.
  if (!IsValidUtf8(separator) || CharacterCount(separator) != 1)
    throw TUsageError("小数点必须是一个字符");
  // Those would read as part of the number syntax itself.
  if (separator.find_first_of("0123456789+-eE ") != std::string::npos)
    throw TUsageError("小数点不能是数字、正负号、e或空格");
}

void TakeEncoding(TParsed& parsed, const std::string* value) {
  if (!ParseEncodingName(*value, parsed.Command.Encoding))
    throw TUsageError("不认识的编码 " + *value + "（可用 auto、utf-8、gbk）");
}

// A tab may be given as the character itself or as the word. "auto" stores 0, the default, so it
// also undoes an earlier --separator.
void TakeSeparator(TParsed& parsed, const std::string* value) {
  const std::string& separator = *value;
  char& field = parsed.Command.Separator;
  if (separator == "," || separator == ";" || separator == "\t")
    field = separator[0];
  else if (separator == "tab")
    field = '\t';
  else if (separator == "auto")
    field = 0;
  else
    throw TUsageError("字段分隔符只能是 , ; tab 或 auto");
}

// Every option, read by the one loop below.
const TOption kOptions[] = {
    {"--list", "", TArity::Flag, "", [](TParsed& p, const std::string*) { p.List = true; }},
    {"--json", "", TArity::Flag, "", [](TParsed& p, const std::string*) { p.Command.Json = true; }},
    {"--help", "-h", TArity::Flag, "", [](TParsed& p, const std::string*) { p.Help = true; }},
    {"--version", "", TArity::Flag, "", [](TParsed& p, const std::string*) { p.Version = true; }},
    {"--csv", "", TArity::OptionalFile, "文件名",
     [](TParsed& p, const std::string* value) {
       p.Csv = true;
       // Without a value InputPath must stay untouched: in "--list-file a.qlist --csv" it already
       // holds the list's name.
       if (value != nullptr) {
         p.CsvFileGiven = true;
         p.Command.InputPath = *value;
       }
     }},
    {"--list-file", "", TArity::Value, "工程量清单文件名",
     [](TParsed& p, const std::string* value) {
       // Shares InputPath with --csv, so whichever comes last overwrites it. That does no harm,
       // because the pair is rejected after the loop through CsvFileGiven.
       p.ListFile = true;
       p.Command.InputPath = *value;
     }},
    {"--totals", "", TArity::Flag, "", [](TParsed& p, const std::string*) { p.Totals = true; }},
    {"--totals-file", "", TArity::Value, "文件名",
     [](TParsed& p, const std::string* value) {
       if (value->empty() || *value == "-")
         throw TUsageError("--totals-file 要给一个文件名（合计写到标准错误输出请用 --totals）");
       p.TotalsFile = true;
       p.Command.TotalsPath = *value;
     }},
    {"--output", "-o", TArity::Value, "文件名",
     [](TParsed& p, const std::string* value) {
       p.Command.OutputPath = *value == "-" ? std::string() : *value;
     }},
    {"--decimal-separator", "", TArity::Value, "一个字符", TakeDecimalSeparator},
    {"--encoding", "", TArity::Value, "编码名", TakeEncoding},
    {"--separator", "", TArity::Value, "分隔符", TakeSeparator},
};

// Names match exactly, with no abbreviations. The result points into the static table, so it stays
// valid; it is null for an unknown name.
const TOption* FindOption(std::string_view name) {
  for (const TOption& option : kOptions)
    if (name == option.Name || (!option.ShortName.empty() && name == option.ShortName))
      return &option;
  return nullptr;
}

}  // namespace

TCommand ParseCommandLine(std::span<const std::string> arguments) {
  TParsed parsed;
  TCommand& command = parsed.Command;
  std::vector<std::string> positional;
  bool optionsEnded = false;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    // Once "--" has been seen everything is positional, including a second "--".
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
    // Kept apart from the text so that "--output=" counts as an empty value given, rather than
    // making the next argument the value.
    bool hasInlineValue = false;
    if (argument.rfind("--", 0) == 0) {
      // The split is at the first "=", so "--output=a=b.csv" gives "--output" and "a=b.csv". The
      // value has to be copied out before resize cuts it off. Short options do not come here, so
      // "-o=x" is looked up whole and not found.
      if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
        inlineValue = argument.substr(equals + 1);
        hasInlineValue = true;
        argument.resize(equals);
      }
    }
    const TOption* option = FindOption(argument);
    if (option == nullptr) throw TUsageError("不认识的选项 " + argument);
    switch (option->Arity) {
      case TArity::Flag:
        if (hasInlineValue) throw TUsageError(argument + " 不带值");
        option->Take(parsed, nullptr);
        break;
      case TArity::Value:
        if (!hasInlineValue) {
          if (i + 1 >= arguments.size())
            throw TUsageError(argument + " 后面要跟" + std::string(option->ValueName));
          // The next argument is taken whatever it looks like, which is what lets "-o -" work.
          // Advancing i keeps the loop from reading it again as an argument of its own.
          inlineValue = arguments[++i];
        }
        option->Take(parsed, &inlineValue);
        break;
      case TArity::OptionalFile:
        // "--csv --json" leaves --csv without a file, while "--csv -" and "--csv a.csv" take one.
        // A following "--" is not taken either, because it looks like an option.
        if (!hasInlineValue && i + 1 < arguments.size() &&
            (arguments[i + 1] == "-" || !LooksLikeOption(arguments[i + 1]))) {
          inlineValue = arguments[++i];
          hasInlineValue = true;
        }
        option->Take(parsed, hasInlineValue ? &inlineValue : nullptr);
        break;
    }
  }

  // Help, then version, return before the combination checks, so "--help --list --csv" still shows
  // help. Errors thrown inside the loop, such as an unknown option, come before this.
  if (parsed.Help) {
    command.Mode = TMode::Help;
    return command;
  }
  if (parsed.Version) {
    command.Mode = TMode::Version;
    return command;
  }
  if (parsed.Totals && parsed.TotalsFile) throw TUsageError("--totals 和 --totals-file 只能用一个");
  command.Totals = parsed.Totals       ? TTotalsTarget::StandardError
                   : parsed.TotalsFile ? TTotalsTarget::File
                                       : TTotalsTarget::None;
  // Must precede the general --csv checks, because beside --list-file a bare --csv chooses the
  // output format instead of naming an input.
  if (parsed.ListFile) {
    if (parsed.List) throw TUsageError("--list 和 --list-file 不能同时使用");
    if (parsed.CsvFileGiven)
      throw TUsageError(
          "--list-file 和 --csv 文件 不能同时使用（同 --list-file 一起用的 --csv "
          "只选择输出格式，不带文件）");
    // Refused in this form only: for an ordinary --csv list, --json is allowed and selects JSON
    // output.
    if (parsed.Csv && command.Json) throw TUsageError("--csv 和 --json 只能选一种输出格式");
    if (!positional.empty()) throw TUsageError("--list-file 后面不能跟形体");
    command.Mode = TMode::ListFile;
    command.Csv = parsed.Csv;
    return command;
  }
  if (parsed.List && parsed.Csv) throw TUsageError("--list 和 --csv 不能同时使用");
  // The list-file form has already returned, so --csv is the one remaining form that has totals.
  if (command.Totals != TTotalsTarget::None && !parsed.Csv)
    throw TUsageError("--totals 和 --totals-file 只用于 --csv 或 --list-file 的清单");
  if (parsed.List || parsed.Csv) {
    if (!positional.empty())
      throw TUsageError((parsed.List ? "--list" : "--csv") + std::string(" 后面不能跟形体"));
    // Exactly one of the two flags is set here, since both together were refused above.
    command.Mode = parsed.List ? TMode::List : TMode::Csv;
    return command;
  }
  // Guarantees the first element that front() and begin() + 1 rely on below.
  if (positional.empty()) throw TUsageError("没有给出形体");
  // Slot texts come from edits, which hold Unicode text only, and JSON must be UTF-8 too. File
  // names are left as they are.
  for (const std::string& argument : positional)
    if (!IsValidUtf8(argument)) throw TUsageError("有一个参数不是有效的UTF-8编码");
  command.Mode = TMode::Single;
  command.Solid = positional.front();
  // Empty arguments are kept, since each text's position decides its slot. How many the solid
  // accepts is not checked here; RunSingle does that once it has found the solid.
  command.SlotTexts.assign(positional.begin() + 1, positional.end());
  return command;
}

// Written by hand, not built from the option table, so a new or renamed option must be entered
// here and in HelpText as well.
std::string UsageLine() {
  return "用法：qelvaro-calc [--json] [--decimal-separator 小数点] 形体 [输入框文字 ...]\n"
         "      qelvaro-calc [--json] [--decimal-separator 小数点] [--encoding 编码]\n"
         "                   [--separator 分隔符] [--totals | --totals-file 文件]\n"
         "                   --csv [文件|-] [-o 文件|-]\n"
         "      qelvaro-calc [--csv | --json] [--decimal-separator 小数点]\n"
         "                   [--totals | --totals-file 文件] --list-file 文件|- [-o 文件|-]\n"
         "      qelvaro-calc [--json] --list | --help | --version\n";
}

// Starts with the synopsis, so a change to UsageLine shows in the help too.
std::string HelpText() {
  return UsageLine() +
         "\n"
         "计算十七种形体的体积和表面积，数字和文字与 Qelvaro 窗口中的完全相同。\n"
         "\n"
         "  形体 [输入框文字 ...]    一次计算：形体是窗口列表中的名称（如 长方体）或其英文\n"
         "                           别名（cuboid）；输入框文字按窗口中的顺序给出，空参数\n"
         "                           是空输入框，末尾缺少的输入框为空。输出与窗口结果栏相同\n"
         "                           的各行。\n"
         "  --list                   列出各形体：名称、别名和输入框标题，以制表符分隔\n"
         "  --csv [文件|-]           计算整张清单：CSV 文件的表头用 solid 或 形体 列给出形体，\n"
         "                           用 s1..s8 或输入框标题（R、r、h 等）列给出输入框文字，\n"
         "                           其余列原样输出；输出加上 line0..line6、error、\n"
         "                           value0..value6、volume 和 area 列。默认读标准输入。\n"
         "                           表头有单位、数量和材料（或密度）列时，再加上换算成\n"
         "                           m³、m² 的单件体积、体积小计、单件面积、面积小计和质量列。\n"
         "  --list-file 文件|-       读工程量清单文件（.qlist），输出清单表格、按材料的合计、\n"
         "                           分部合计和清单汇总；\n"
         "                           加 --csv 时按清单窗口“导出 CSV”的格式输出各行，加 --json\n"
         "                           时每行一个对象，最后一个对象是合计\n"
         "  --totals                 另把清单的合计（按材料、分部、清单项和总计）写到标准错误输出\n"
         "  --totals-file 文件       另把清单的合计写入文件（同样先写临时文件）\n"
         "  -o, --output 文件        写入文件而不是标准输出（- 表示标准输出）；只有计算结束、\n"
         "                           退出状态为 0 或 1 时才替换原文件\n"
         "  --encoding 编码          清单的编码：auto（默认：不是 UTF-8 时按 GBK/GB18030 读）、\n"
         "                           utf-8 或 gbk\n"
         "  --separator 分隔符       清单的字段分隔符：, ; 或 tab（默认按表头行判断 , 或 ;）\n"
         "  --json                   输出 JSON 而不是文字（清单每行一个对象）\n"
         "  --decimal-separator 小数点\n"
         "                           输入框文字和结果的小数点（默认 .）\n"
         "  --help, --version        本帮助、版本号\n"
         "  --                       其后是形体和输入框文字，即使以减号开头\n"
         "\n"
         "退出状态：0 全部计算成功；1 有计算失败（缺少输入、不是数字、算术错误）；\n"
         "2 用法错误、清单无法读取或格式错误（包括损坏的清单文件）、输出无法写入。\n";
}

}  // namespace cli
