/*
 * Draws short texts pixel by pixel from glyphs spelled out as strings. The measuring and drawing
 * functions all look characters up through GlyphOf(), so a character without a glyph stops any of
 * them with an exception. DrawLabel() measures the text, clears a patch of paper around its ink
 * and then hands over to DrawText(), which plots the ink alone.
 */
#include "bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace diagram {

namespace {

// All rows of a glyph must be equally long, since the width is taken from the first. The baseline
// lies below row 6: a small letter with top 2 and five rows ends there, while `p` with seven rows
// and the subscripts with top 4 reach two rows further down.
struct Glyph {
  char32_t code;
  int top;  // row of the glyph's first line, counted from the top of the capitals
  std::vector<std::string_view> rows;
};

// Rows of '#' (ink) and '.' (paper); a glyph's width is the length of its rows.
const std::vector<Glyph>& Glyphs() {
  // Built on the first call and kept until the program ends, so references to its glyphs stay
  // valid. There is no glyph for a space.
  static const std::vector<Glyph> glyphs = {
      {U'a', 2, {".##.", "...#", ".###", "#..#", ".###"}},
      {U'b', 0, {"#...", "#...", "###.", "#..#", "#..#", "#..#", "###."}},
      {U'c', 2, {".##.", "#..#", "#...", "#..#", ".##."}},
      {U'd', 0, {"...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"}},
      {U'f', 0, {"..#", ".#.", "###", ".#.", ".#.", ".#.", ".#."}},
      {U'h', 0, {"#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#"}},
      {U'l', 0, {"#.", "#.", "#.", "#.", "#.", "#.", ".#"}},
      {U'm', 2, {"####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
      {U'p', 2, {"###.", "#..#", "#..#", "#..#", "###.", "#...", "#..."}},
      {U'r', 2, {"#.#", "##.", "#..", "#..", "#.."}},
      {U't', 0, {".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"}},
      {U'D', 0, {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
      {U'F', 0, {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
      {U'G', 0, {".####", "#....", "#....", "#..##", "#...#", "#...#", ".###."}},
      {U'O', 0, {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {U'P', 0, {"###.", "#..#", "#..#", "###.", "#...", "#...", "#..."}},
      {U'R', 0, {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
      {U'α', 2, {".##.#", "#..#.", "#..#.", "#..#.", ".##.#"}},
      {U'0', 0, {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
      {U'1', 0, {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
      {U'2', 0, {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
      {U'3', 0, {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
      {U'4', 0, {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."}},
      {U'5', 0, {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},
      {U'6', 0, {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}},
      {U'7', 0, {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."}},
      {U'8', 0, {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},
      {U'9', 0, {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
      {U'.', 6, {"#"}},
      {U'x', 2, {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
      {U'₁', 4, {".#.", "##.", ".#.", ".#.", "###"}},
      {U'₂', 4, {"##.", "..#", ".#.", "#..", "###"}},
  };
  return glyphs;
}

const Glyph& GlyphOf(char32_t code) {
  for (const Glyph& glyph : Glyphs()) {
    if (glyph.code == code) return glyph;
  }
  throw std::invalid_argument("the label font has no glyph U+" +
                              std::to_string(static_cast<unsigned>(code)));
}

int GlyphWidth(const Glyph& glyph) {
  return static_cast<int>(glyph.rows[0].size());
}

constexpr int kLetterSpacing = 1;

}  // namespace

int TextWidth(std::u32string_view text) {
  int width = 0;
  for (const char32_t code : text) width += GlyphWidth(GlyphOf(code)) + kLetterSpacing;
  // The last glyph has no gap after it: "10" is 3 + 1 + 4 = 8 wide. Empty text must give 0, not
  // -1.
  return text.empty() ? 0 : width - kLetterSpacing;
}

void DrawText(Canvas& canvas, int left, int top, std::u32string_view text, Color color) {
  int x = left;
  for (const char32_t code : text) {
    const Glyph& glyph = GlyphOf(code);
    for (std::size_t row = 0; row < glyph.rows.size(); ++row) {
      for (std::size_t column = 0; column < glyph.rows[row].size(); ++column) {
        // Paper pixels are skipped, so whatever lies behind the text shows through between the
        // strokes.
        if (glyph.rows[row][column] == '#') {
          canvas.Plot(x + static_cast<int>(column), top + glyph.top + static_cast<int>(row), color);
        }
      }
    }
    x += GlyphWidth(glyph) + kLetterSpacing;
  }
}

namespace {

// The rows the text inks, counted from the top of the capitals: first, and one past the last.
std::pair<int, int> InkedRows(std::u32string_view text) {
  // Both start at the opposite extreme so that the first glyph replaces them. For "r₁" the result
  // is {2, 9}; for empty text it stays {7, 0}, which makes the patch loop in DrawLabel() run zero
  // times.
  int first = kCapHeight;
  int end = 0;
  for (const char32_t code : text) {
    const Glyph& glyph = GlyphOf(code);
    first = std::min(first, glyph.top);
    end = std::max(end, glyph.top + static_cast<int>(glyph.rows.size()));
  }
  return {first, end};
}

}  // namespace

void DrawLabel(Canvas& canvas, Vec2 centre, std::u32string_view text, Color color) {
  const Pixel c = Round(centre);
  // "r₁" is 7 wide, so around (50, 20) it starts at x = 47 with its capital line at y = 17. An
  // even width cannot be centred exactly and leans one pixel to the left.
  const int left = c.x - TextWidth(text) / 2;
  const int top = c.y - kCapHeight / 2;
  // A draughtsman breaks any line that runs through a label, leaving a pixel of paper around it.
  const auto [first, end] = InkedRows(text);
  // For that label the ink covers x 47 to 53 and y 19 to 25, and the patch x 46 to 54 and y 18 to
  // 26. The patch must fit on the canvas as well, because Plot() throws outside it.
  for (int y = top + first - 1; y <= top + end; ++y) {
    for (int x = left - 1; x <= left + TextWidth(text); ++x) canvas.Plot(x, y, kWhite);
  }
  DrawText(canvas, left, top, text, color);
}

}  // namespace diagram
