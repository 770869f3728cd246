// The workbook writer as a module that the program loads on its first workbook export, so that
// libxlsxwriter (with the zlib, minizip and libcrypto it needs) is not loaded at every start.
// The module and the program come from one build: the entry point's name carries the version of
// this interface, and a module that lacks it is refused.
#pragma once

#include <filesystem>

#include "takeoff/list_file.h"
#include "takeoff/quantity_list.h"
#include "takeoff/replaced_file.h"

namespace takeoff {

// The module's file name; where the program looks for it is the list window's business
// (ui/list/workbook_module.h).
inline constexpr char kWorkbookModuleName[] = "libqelvaro_workbook.so";

// ExportListWorkbook through plain pointers, under C linkage so that the name is known.
using TExportListWorkbookEntry = void (*)(const TQuantityList* list,
                                          const std::filesystem::path* target,
                                          const TProgress* progress, TExportOutcome* outcome);
inline constexpr char kExportListWorkbookEntry[] = "qelvaro_export_list_workbook_v1";

}  // namespace takeoff
