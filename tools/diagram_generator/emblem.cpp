#include "emblem.h"
namespace diagram {
void WriteEmblemFiles(const std::filesystem::path&) {}
}
