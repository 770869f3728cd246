// The Latin face of the calculation sheet travels inside the program, so a sheet sets its
// digits and formula signs in the same face on every system, whether or not the system has it.
#pragma once

#include <QStringList>

// Registers the program's own copies of DejaVu Serif (regular and bold) with Qt's font
// database. Safe to call more than once: the faces are registered once per process, when the
// first sheet is drawn, since registering them costs about a quarter of the program's start-up.
// Returns the files that could not be registered (empty when both are there); the sheet then
// falls back to the system's faces and still prints, so that is said on the error output only.
QStringList LoadSheetFonts();
