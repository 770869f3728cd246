// qelvaro_diagram_generator OUTPUT_FOLDER [--contact-sheet FILE.png]
//
// Draws the seventeen solid diagrams, the emblem and the program icons into OUTPUT_FOLDER
// (normally data/). The output depends on nothing but this code, so running it again gives
// the committed files byte for byte.
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "bmp_writer.h"
#include "contact_sheet.h"
#include "diagram_catalog.h"
#include "emblem.h"

namespace {

int Usage() {
  std::fputs("usage: qelvaro_diagram_generator OUTPUT_FOLDER [--contact-sheet FILE.png]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path output;
  std::filesystem::path contact_sheet;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--contact-sheet" && i + 1 < argc) {
      contact_sheet = argv[++i];
    } else if (!argument.starts_with("-") && output.empty()) {
      output = argument;
    } else {
      return Usage();
    }
  }
  if (output.empty()) return Usage();

  try {
    // PNG encoding needs the GUI module's image plug-ins, not a display.
    QGuiApplication application(argc, argv);
    std::filesystem::create_directories(output);
    for (const diagram::DiagramSheet& sheet : diagram::AllDiagrams()) {
      diagram::WriteFile(output / sheet.file_name,
                         diagram::EncodeBmp(diagram::Render(sheet), sheet.bits_per_pixel));
    }
    diagram::WriteEmblemFiles(output);
    if (!contact_sheet.empty()) diagram::WriteContactSheet(contact_sheet);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qelvaro_diagram_generator: %s\n", error.what());
    return 1;
  }
  return 0;
}
