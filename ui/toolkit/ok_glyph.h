// The green tick shown on OK buttons.
#pragma once

#include <QIcon>

namespace toolkit {

// Drawn here rather than taken from the style: the style looks the icon up in the desktop's
// icon themes, a search of the file system that cost more at start-up than the whole window.
QIcon OkGlyph();

}  // namespace toolkit
