// A single PNG with every diagram at its real size and enlarged two times, each under its file
// name, for checking the drawings by eye.
#pragma once

#include <filesystem>

namespace diagram {

void WriteContactSheet(const std::filesystem::path& png_path);

}  // namespace diagram
