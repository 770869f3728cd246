// The key filter of the eight input slots: only what a number is typed with gets in.
#pragma once

#include <QChar>

// Backspace, "-", ".", the digits and the locale's decimal separator.
bool IsSlotCharacter(QChar key);

// Lets a slot character through; anything else becomes the null character, which the edit
// drops, and the desktop beeps once for it.
void FilterSlotKey(QChar& key);
