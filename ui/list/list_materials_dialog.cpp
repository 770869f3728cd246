/*
 * Edits a copy of the list's materials in a two-column table and returns the outcome as a vector
 * of edits; the list itself is not touched here. The constructor stores the name each material
 * came with beside its cell, and removal and reading back both use that name to tell which
 * material a line was. On OK, accept() has readTable parse and check the table into edits_, and
 * the dialog closes only if that succeeds. ListMaterialsQuestion wraps this and copies the edits
 * out after OK.
 */
#include "ui/list/list_materials_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "takeoff/quantity_list.h"
#include "ui/sheet/dialog_parts.h"
#include "ui/toolkit/platform_seams.h"

namespace {

// Holds the name the material had when the dialog opened. Editing the cell changes its text but
// not this value, so a material renamed from A to B still comes back with OriginalName A and the
// caller can match it to its rows.
constexpr int kOriginalNameRole = Qt::UserRole + 1;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// No density gives an empty cell, which readTable turns back into no density; 0 is shown as "0"
// and stays a density. The decimal mark is always a point, whatever the locale.
QString DensityText(const std::optional<double>& density) {
  return density ? QString::number(*density, 'g', 12) : QString();
}

}  // namespace

TListMaterialsDialog::TListMaterialsDialog(const std::vector<takeoff::TMaterial>& materials,
                                           std::map<std::string, std::size_t> rowsUsing,
                                           QWidget* owner)
    : QDialog(owner), rowsUsing_(std::move(rowsUsing)) {
  setObjectName(QStringLiteral("ListMaterialsDialog"));
  setWindowTitle(QStringLiteral("材料"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  table_ = new QTableWidget(static_cast<int>(materials.size()), 2, this);
  table_->setObjectName(QStringLiteral("MaterialsTable"));
  table_->setAccessibleName(QStringLiteral("材料表"));
  table_->setHorizontalHeaderLabels({QStringLiteral("材料"), QStringLiteral("密度 (kg/m³)")});
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setColumnWidth(0, 160);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab moves on to the buttons instead of walking through the cells.
  table_->setTabKeyNavigation(false);
  for (int row = 0; row < static_cast<int>(materials.size()); ++row) {
    const takeoff::TMaterial& material = materials[static_cast<std::size_t>(row)];
    auto* name = new QTableWidgetItem(FromUtf8(material.Name));
    name->setData(kOriginalNameRole, FromUtf8(material.Name));
    table_->setItem(row, 0, name);
    auto* density = new QTableWidgetItem(DensityText(material.Density));
    density->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, 1, density);
  }

  auto* add = new QPushButton(QStringLiteral("添加(&A)"), this);
  add->setObjectName(QStringLiteral("AddMaterialButton"));
  remove_ = new QPushButton(QStringLiteral("删除(&D)"), this);
  remove_->setObjectName(QStringLiteral("RemoveMaterialButton"));
  connect(add, &QPushButton::clicked, this, [this] { addMaterial(); });
  connect(remove_, &QPushButton::clicked, this, [this] { removeMaterial(); });
  auto* side = new QVBoxLayout;
  side->addWidget(add);
  side->addWidget(remove_);
  side->addStretch(1);

  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("MaterialsProblem"));
  problem_->setStyleSheet(QStringLiteral("color: #b00000;"));
  problem_->setWordWrap(true);

  QDialogButtonBox* buttons = AddOkCancelButtons(this, false).Box;

  auto* top = new QHBoxLayout;
  top->addWidget(table_, 1);
  top->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("双击可修改名称和密度；密度留空表示不计质量。\n修改密"
                                              "度后，使用该材料且密度与原值相同的行随之重算。"),
                               this));
  layout->addLayout(top, 1);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
  resize(480, 440);  // the default table shows whole
}

// The new line gets no original name, which marks it as added in the dialog: readTable reports an
// empty OriginalName and removeMaterial lets it go without a check. Both cells must be given an
// item, since readTable uses them without testing for null.
void TListMaterialsDialog::addMaterial() {
  const int row = table_->rowCount();
  table_->insertRow(row);
  table_->setItem(row, 0, new QTableWidgetItem(QStringLiteral("新材料")));
  auto* density = new QTableWidgetItem(QString());
  density->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  table_->setItem(row, 1, density);
  table_->setCurrentCell(row, 0);
  table_->editItem(table_->item(row, 0));
}

void TListMaterialsDialog::removeMaterial() {
  const int row = table_->currentRow();
  // currentRow() is -1 when no cell is current, as in an empty table.
  if (row < 0) return;
  // The use count is looked up by the original name and not by the text shown, because rowsUsing_
  // was counted before the dialog opened. A material with 3 rows that has just been renamed here
  // is therefore still refused.
  const std::string original =
      table_->item(row, 0)->data(kOriginalNameRole).toString().toStdString();
  const auto used = rowsUsing_.find(original);
  if (!original.empty() && used != rowsUsing_.end() && used->second > 0) {
    toolkit::PlatformSeams().ShowMessageBox(
        {this, QMessageBox::Warning, QStringLiteral("材料"),
         QStringLiteral("清单中有 %1 行使用“%2”，不能删除。\n请先修改这些行的材料。")
             .arg(used->second)
             .arg(FromUtf8(original))});
    return;
  }
  table_->removeRow(row);
}

// Stops at the first bad line, leaving `edits` with the lines before it, so its contents count
// only when the result is true. Names and densities are trimmed; an empty density cell leaves
// Density unset.
bool TListMaterialsDialog::readTable(std::vector<TMaterialEdit>& edits, QString& problem) const {
  edits.clear();
  std::vector<takeoff::TMaterial> materials;
  for (int row = 0; row < table_->rowCount(); ++row) {
    TMaterialEdit edit;
    edit.OriginalName = table_->item(row, 0)->data(kOriginalNameRole).toString().toStdString();
    edit.Material.Name = table_->item(row, 0)->text().trimmed().toStdString();
    const QString density = table_->item(row, 1)->text().trimmed();
    if (!density.isEmpty()) {
      bool ok = false;
      // Tries the plain form with a point first, then the user's locale: "7850.5" is read at once,
      // while "7850,5" fails here and becomes 7850.5 only where the locale's decimal mark is a
      // comma.
      double value = density.toDouble(&ok);
      if (!ok) value = QLocale().toDouble(density, &ok);
      if (!ok || !std::isfinite(value) || value < 0) {
        problem = QStringLiteral("第 %1 行：密度“%2”不是 0 以上的数").arg(row + 1).arg(density);
        return false;
      }
      edit.Material.Density = value;
    }
    // Copied before `edit` is moved from on the next line; the other order would store an emptied
    // name.
    materials.push_back(edit.Material);
    edits.push_back(std::move(edit));
  }
  // Checked once the whole table is read, so that a problem between lines can be found as well as
  // one within a line.
  if (const auto tableProblem = takeoff::MaterialTableProblem(materials)) {
    problem = FromUtf8(*tableProblem);
    return false;
  }
  return true;
}

// A problem is shown in the red label and the dialog stays open with what was typed, so the user
// can mend it and confirm again.
void TListMaterialsDialog::accept() {
  QString problem;
  if (!readTable(edits_, problem)) {
    problem_->setText(problem);
    return;
  }
  QDialog::accept();
}

// Meaningful only after the dialog was accepted: empty before the first OK, and possibly partial
// after a refused one.
std::vector<TMaterialEdit> TListMaterialsDialog::edits() const {
  return edits_;
}

std::function<bool(QWidget*, const std::vector<takeoff::TMaterial>&,
                   const std::map<std::string, std::size_t>&, std::vector<TMaterialEdit>&)>&
ListMaterialsQuestion() {
  static std::function<bool(QWidget*, const std::vector<takeoff::TMaterial>&,
                            const std::map<std::string, std::size_t>&, std::vector<TMaterialEdit>&)>
      question = [](QWidget* owner, const std::vector<takeoff::TMaterial>& materials,
                    const std::map<std::string, std::size_t>& rowsUsing,
                    std::vector<TMaterialEdit>& edits) {
        TListMaterialsDialog dialog(materials, rowsUsing, owner);
        // Returns before `edits` is assigned, so a cancel leaves the caller's vector alone.
        if (dialog.exec() != QDialog::Accepted) return false;
        edits = dialog.edits();
        return true;
      };
  return question;
}
