/*
 * Lets the rest of the program handle arguments and file names as UTF-8 on either system. On
 * Windows they are converted from or to UTF-16 at the system calls, and OpenFile takes its wide
 * name from PathOf; elsewhere the bytes pass through as they are.
 */
#include "cli/platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>
#endif

namespace cli {

#ifdef _WIN32

namespace {

std::string ToUtf8(const wchar_t* text) {
  // With a length of -1 the size counts the terminating NUL, so "a" gives 2; 1 is an empty text
  // and 0 a failure, and both give "".
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace

void PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
}

std::vector<std::string> Utf8Arguments(int, char*[]) {
  int count = 0;
  // The wide command line is split afresh because argv holds the ANSI code page, which cannot
  // spell every name. The array is one block, released by LocalFree.
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(ToUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::filesystem::path PathOf(const std::string& utf8Name) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8Name.data()), utf8Name.size()));
}

std::FILE* OpenFile(const std::string& utf8Name, const char* mode) {
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(PathOf(utf8Name).c_str(), wideMode.c_str());
}

#else

void PrepareStandardStreams() {}

std::vector<std::string> Utf8Arguments(int argc, char* argv[]) {
  // With argc 0 there is no program name to skip, and starting at 1 would pass the end of the
  // range.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::filesystem::path PathOf(const std::string& utf8Name) {
  return utf8Name;
}

std::FILE* OpenFile(const std::string& utf8Name, const char* mode) {
  return std::fopen(utf8Name.c_str(), mode);
}

#endif

}  // namespace cli
