// A tiny hand-drawn pixel font for the dimension labels. The drawings are compared byte for
// byte on every machine, which system fonts (and their rasterisers) cannot promise.
#pragma once

#include <string_view>

#include "canvas.h"

namespace diagram {

// Capitals and ascenders are 7 pixels tall; the subscript digits U+2081 and U+2082 are
// smaller and sit 2 pixels below the baseline, as a draughtsman writes r₁ or h₂.
inline constexpr int kCapHeight = 7;

int TextWidth(std::u32string_view text);
// Writes `text` with the top of its capitals at `top`.
void DrawText(Canvas& canvas, int left, int top, std::u32string_view text, Color color = kBlack);
// Writes a label centred on the point, the centre being that of the capital-height box, on a
// patch of paper: lines drawn earlier are broken around it, so labels are drawn last.
void DrawLabel(Canvas& canvas, Vec2 centre, std::u32string_view text, Color color = kBlack);

}  // namespace diagram
