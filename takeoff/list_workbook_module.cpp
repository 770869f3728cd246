// The module's one entry point (see list_workbook_module.h); everything else in it is hidden.
#include "takeoff/list_workbook_module.h"

#include "takeoff/list_workbook.h"

extern "C" __attribute__((visibility("default"))) void qelvaro_export_list_workbook_v1(
    const takeoff::TQuantityList* list, const std::filesystem::path* target,
    const takeoff::TProgress* progress, takeoff::TExportOutcome* outcome) {
  *outcome = takeoff::ExportListWorkbook(*list, *target, *progress);
}

// The program calls the entry through this type: a change on either side fails the build.
static_assert(
    std::is_same_v<decltype(&qelvaro_export_list_workbook_v1), takeoff::TExportListWorkbookEntry>);
