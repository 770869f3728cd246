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
      if (i + 1 >= arguments.size()) throw TUsageError(argument + " 后面要跟" + what);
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
      command.OutputPath = value("文件名");
      if (command.OutputPath == "-") command.OutputPath.clear();
    } else if (argument == "--decimal-separator") {
      command.DecimalSeparator = value("一个字符");
      if (!IsValidUtf8(command.DecimalSeparator) || CharacterCount(command.DecimalSeparator) != 1)
        throw TUsageError("小数点必须是一个字符");
      // Those would read as part of the number syntax itself.
      if (command.DecimalSeparator.find_first_of("0123456789+-eE ") != std::string::npos)
        throw TUsageError("小数点不能是数字、正负号、e或空格");
    } else if (argument == "--encoding") {
      const std::string name = value("编码名");
      if (!ParseEncodingName(name, command.Encoding))
        throw TUsageError("不认识的编码 " + name + "（可用 auto、utf-8、gbk）");
    } else if (argument == "--separator") {
      const std::string separator = value("分隔符");
      if (separator == "," || separator == ";" || separator == "\t")
        command.Separator = separator[0];
      else if (separator == "tab")
        command.Separator = '\t';
      else if (separator == "auto")
        command.Separator = 0;
      else
        throw TUsageError("字段分隔符只能是 , ; tab 或 auto");
    } else {
      throw TUsageError("不认识的选项 " + argument);
    }
    if (hasInlineValue && argument != "--csv" && argument != "--output" &&
        argument != "--decimal-separator" && argument != "--encoding" && argument != "--separator")
      throw TUsageError(argument + " 不带值");
  }

  if (help) {
    command.Mode = TMode::Help;
    return command;
  }
  if (version) {
    command.Mode = TMode::Version;
    return command;
  }
  if (list + csv > 1) throw TUsageError("--list 和 --csv 不能同时使用");
  if (list || csv) {
    if (!positional.empty())
      throw TUsageError((list ? "--list" : "--csv") + std::string(" 后面不能跟形体"));
    command.Mode = list ? TMode::List : TMode::Csv;
    return command;
  }
  if (positional.empty()) throw TUsageError("没有给出形体");
  // Slot texts come from edits, which hold Unicode text only, and JSON must be UTF-8 too. File
  // names are left as they are.
  for (const std::string& argument : positional)
    if (!IsValidUtf8(argument)) throw TUsageError("有一个参数不是有效的UTF-8编码");
  command.Mode = TMode::Single;
  command.Solid = positional.front();
  command.SlotTexts.assign(positional.begin() + 1, positional.end());
  return command;
}

std::string UsageLine() {
  return "用法：qelvaro-calc [--json] [--decimal-separator 小数点] 形体 [输入框文字 ...]\n"
         "      qelvaro-calc [--json] [--decimal-separator 小数点] [--encoding 编码]\n"
         "                   [--separator 分隔符] --csv [文件|-] [-o 文件|-]\n"
         "      qelvaro-calc [--json] --list | --help | --version\n";
}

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
         "2 用法错误、清单无法读取或格式错误、输出无法写入。\n";
}

}  // namespace cli
