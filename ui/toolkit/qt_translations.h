// Qt's own texts (the message boxes' buttons, the edit menus) in simplified Chinese, like the
// rest of the program.
#pragma once

namespace toolkit {

// Installs Qt's simplified-Chinese catalogue of its base texts from Qt's translations folder.
// Returns false when the catalogue is not there; Qt's texts then stay English.
bool InstallQtChineseTexts();

}  // namespace toolkit
