// The program's emblem, a dark-red tower ringed by three ellipses in yellow, red and green,
// and the program icon drawn from the same shapes at the sizes a desktop asks for.
#pragma once

#include <filesystem>

namespace diagram {

// Writes emblem.bmp (32 x 32, sixteen colours), icons/qelvaro.svg and
// icons/hicolor/NxN/apps/qelvaro.png below `output`.
void WriteEmblemFiles(const std::filesystem::path& output);

}  // namespace diagram
