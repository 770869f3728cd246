// What differs between Linux and Windows for a terminal program: the encoding of the arguments
// and file names, and text-mode translation of the standard streams.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace cli {

// Binary standard streams (the CSV's CRLF must pass unchanged) and UTF-8 console output.
void PrepareStandardStreams();

// The arguments after the program name, in UTF-8.
std::vector<std::string> Utf8Arguments(int argc, char* argv[]);

// A file named in UTF-8.
std::filesystem::path PathOf(const std::string& utf8Name);
std::FILE* OpenFile(const std::string& utf8Name, const char* mode);

}  // namespace cli
