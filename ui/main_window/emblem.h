// The program's emblem, the 32 × 32 sixteen-colour picture shown in both windows.
#pragma once

#include <QImage>

// The emblem with its white background made transparent, so the window colour shows through.
QImage EmblemPicture();
