// A test helper: reads a list file and exports it, so that the exports can be read back by
// independent readers and tried against full or read-only disks.
//   qelvaro_export_list xlsx|csv|qlist LIST.qlist TARGET   (qlist: saved as the window saves)
// Exits 0 when written, 1 with the Chinese message on standard error when not, 2 for bad use.
#include <fstream>
#include <iostream>

#include "takeoff/list_csv.h"
#include "takeoff/list_file.h"
#include "takeoff/list_workbook.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: qelvaro_export_list xlsx|csv|qlist LIST.qlist TARGET\n";
    return 2;
  }
  const std::string kind = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  const takeoff::TReadOutcome read = takeoff::ReadListFile(in);
  if (!read.Succeeded()) {
    std::cerr << read.Error << '\n';
    return 2;
  }
  takeoff::TExportOutcome outcome;
  if (kind == "xlsx")
    outcome = takeoff::ExportListWorkbook(*read.List, argv[3]);
  else if (kind == "csv")
    outcome = takeoff::ExportListCsv(*read.List, argv[3]);
  else if (kind == "qlist")
    outcome = takeoff::SaveListFileAs(*read.List, argv[3]);
  else
    return 2;
  if (!outcome.Succeeded()) {
    std::cerr << outcome.Error << '\n';
    return 1;
  }
  return 0;
}
