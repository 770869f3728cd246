// The folder the program's data files (the diagram bitmaps) are read from.
#pragma once

#include <QImage>
#include <QString>

namespace toolkit {

// On Windows the program's own folder: a program started from the Start menu or by a double
// click in another folder does not start in its folder, and the diagrams lie beside qelvaro.exe.
// Elsewhere an empty path, meaning the working directory: the Linux launcher changes into the
// installed data folder before it starts the program.
QString DataFolder();

// One of the program's own bitmaps (a solid's diagram), read from DataFolder(); throws as
// LoadBitmapFile does.
QImage LoadDataBitmap(const QString& fileName);

}  // namespace toolkit
