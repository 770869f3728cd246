/*
 * Takes the first program argument as a list file, makes its path absolute and opens it through
 * the main window's TListActions child.
 */
#include "ui/main_window/list_command_line.h"

#include <QFile>
#include <QFileInfo>

#include "ui/main_window/list_actions.h"
#include "ui/main_window/main_window.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#endif

namespace {

QString FirstArgument(int argc, char* argv[]) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  // The wide command line is split again because argv, in the ANSI code page, can lose characters
  // of a file name.
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return {};
  const QString first = count > 1 ? QString::fromWCharArray(arguments[1]) : QString();
  // The array is one block owned by the caller; first already holds its own copy.
  LocalFree(arguments);
  return first;
#else
  return argc > 1 ? QFile::decodeName(argv[1]) : QString();
#endif
}

}  // namespace

QString ListFileArgument(int argc, char* argv[]) {
  const QString first = FirstArgument(argc, argv);
  return first.isEmpty() ? QString() : QFileInfo(first).absoluteFilePath();
}

bool OpenListFromCommandLine(TForm1* form, const QString& path) {
  auto* actions = form->findChild<TListActions*>();
  return actions != nullptr && actions->openListFile(path);
}
