// The Latin face of the calculation sheet travels inside the program, so a sheet sets its
// digits and formula signs in the same face on every system, whether or not the system has it.
#pragma once

#include <QStringList>

// Registers the program's own copies of DejaVu Serif (regular and bold) with Qt's font
// database. Safe to call more than once: the faces are registered once per process. Returns
// the files that could not be registered (empty when both are there).
QStringList LoadSheetFonts();
