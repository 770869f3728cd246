// The calculation sheet's three entries: copy the result lines, export the sheet as PDF, print
// it. Each computes first, as the compute button does, so a sheet or a copy never holds results
// that do not belong to the dimensions beside them.
#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "geometry/calc_frame.h"
#include "ui/sheet/calculation_sheet.h"
#include "ui/sheet/sheet_computation_result.h"

class QAction;
class QSettings;
class QWidget;

class TSheetActions : public QObject {
  Q_OBJECT

 public:
  TSheetActions(QWidget* window, TSheetCompute compute);

  QAction* copyAction() const { return copy_; }
  QAction* exportAction() const { return export_; }
  QAction* printAction() const { return print_; }
  // The entries in menu order.
  QList<QAction*> entries() const { return {copy_, export_, print_}; }
  // Without a selected solid there is nothing to compute, and the entries are disabled.
  void setSolidSelected(bool selected);

  void copyResults();
  void exportSheet();
  void printSheet();

 private:
  std::optional<TSheetContent> makeSheet();

  QWidget* window_;
  TSheetCompute compute_;
  QAction* copy_;
  QAction* export_;
  QAction* print_;
};

// Asks for the header fields before a sheet is made; tests replace it.
std::function<bool(QWidget* owner, TSheetHeader& header)>& SheetHeaderQuestion();

// The user's settings, where the header fields and the folder of the last exported sheet are
// kept from one run to the next. Tests point it at a file of their own.
std::function<std::unique_ptr<QSettings>()>& SheetSettingsStore();

// The header fields entered last (cleaned as the sheet cleans them), and keeping new ones.
TSheetHeader RememberedSheetHeader();
void RememberSheetHeader(const TSheetHeader& header);

// The folder of the last exported sheet while it exists, else the user's documents folder (or
// home folder); and keeping a new one.
QString RememberedSheetFolder();
void RememberSheetFolder(const QString& folder);

// The name an exported sheet is offered under: the solid's name, the element when there is one,
// and the date, e.g. "园柱和空心园柱_KZ-3_2026-12-17.pdf". Characters that a file name cannot
// hold on Windows or Linux become "_".
QString SuggestedSheetFileName(const QString& solidName, const QString& element, const QDate& date);
