// The workbook writer as a module (QELVARO_WORKBOOK_MODULE, on Linux): the program loads it on
// its first workbook export instead of loading libxlsxwriter at every start. Defined only in
// builds that have the module.
#pragma once

#include <QString>
#include <QStringList>

// Where the module is looked for, relative to the program's folder: where the package installs
// it, then lib/qelvaro one and two folders up, where the build folder keeps it for the program
// and for the tests and benchmarks in their subfolders. The first that exists is loaded.
QStringList WorkbookModuleCandidates();

// Loads the module as the export does, from the first of `candidates` that exists: empty when
// it can be used, else the export's Chinese error (no module, one that does not load, or one
// without this program's entry point).
QString WorkbookModuleProblem(const QStringList& candidates);
