// A quantity list named on the command line (`qelvaro LIST`, and what the desktop passes when a
// list file is opened with the program): the main window starts as always, and the list window
// opens with that list.
#pragma once

#include <QString>

class TForm1;

// The list file among the program's arguments: the first one, made absolute against the working
// directory, or an empty text when there is none. On Windows the arguments are read from the
// wide command line, since the narrow `argv` cannot hold every Chinese file name.
QString ListFileArgument(int argc, char* argv[]);

// Opens `path` in the list window of `form` and brings that window up. A file that cannot be
// read leaves the list window closed and says why in the list's error box; the main window is
// not touched either way. Returns whether the list was opened.
bool OpenListFromCommandLine(TForm1* form, const QString& path);
