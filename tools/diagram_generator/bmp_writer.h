// Writes a canvas as an uncompressed Windows bitmap with a palette: 4 bits per pixel with the
// sixteen standard colours, or 1 bit per pixel black and white. Qt writes only 24 or 32 bits,
// which is why the files are assembled here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "canvas.h"

namespace diagram {

// bits_per_pixel is 1 or 4. A 1-bit picture may hold only black and white.
std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, int bits_per_pixel);
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace diagram
