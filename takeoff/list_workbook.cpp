/*
 * Exports a quantity list as an Excel workbook of four sheets: the list, a summary, the take-off
 * by section and unit, and the bill items. Its formulas are live and carry the list's own figures
 * as cached results. ExportListWorkbook writes to a temporary path, has TWorkbookWriter fill the
 * sheets, and replaces the target only after the workbook has closed without error. The summary's
 * formulas point into the list sheet, and the bill sheet needs the row range that writing the
 * take-off returns. One TWriteCheck keeps the first library error.
 */
#include "takeoff/list_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "geometry/expression.h"
#include "geometry/shown_text.h"
#include "geometry/solid_catalog.h"
#include "takeoff/list_columns.h"
#include "takeoff/list_file_syntax.h"
#include "takeoff/row_formula.h"
#include "takeoff/take_off_lines.h"

namespace takeoff {

namespace {

constexpr std::size_t kRowsPerReport = 1024;
// What one cell holds at most; libxlsxwriter refuses a longer string.
constexpr std::size_t kExcelMaxStringBytes = 32767;
// Limits in Excel's character units: a column of short texts still gets 6, and one very long text
// cannot widen its column beyond 48.
constexpr double kMinColumnWidth = 6;
constexpr double kMaxColumnWidth = 48;

// The take-off sheet's columns, A to K.
enum class TTakeOffColumn {
  // The order is the column order on the sheet: a value's number is its column index and, added to
  // 'A', its letter, so Quantity (6) is column G.
  Number,      // 序号: the row's number in the list
  Element,     // 构件
  Formula,     // 计算式 as the list shows it
  Piece,       // 单件: the expression as a live formula, or a solid's quantity per piece
  Count,       // 数量
  LossFactor,  // 损耗系数
  Quantity,  // 工程量 = ROUND(单件 × 数量 × 损耗系数, decimals), negative for a deduction
  QuantityUnit,  // 计量单位
  BillCode,      // 项目编码
  Deduction,     // 扣减
  Note,          // 备注
};
// Must equal the number of values in TTakeOffColumn, since the width and title arrays of
// WriteTakeOff take their size from it.
constexpr lxw_col_t kTakeOffSheetColumns = 11;
constexpr lxw_row_t kTakeOffTitleRow = 3;
constexpr lxw_row_t kTakeOffFirstDataRow = kTakeOffTitleRow + 1;

// Whether a row subtracts a positive piece: marked 扣减, and not an expression that carries its
// minus sign itself.
bool NegatesPiece(const TRowInput& input) {
  // A deduction of 2*3 is negated to -6, while -2*3 already yields -6 and a second minus would
  // turn it into an addition.
  return input.Deduction &&
         !(input.Kind == TRowKind::Expression && geometry::StartsWithMinus(input.Expression));
}

int ColumnIndex(TListColumn column) {
  return static_cast<int>(column);
}

// "I" for the 体积小计 column.
std::string ColumnLetter(TListColumn column) {
  // One letter only, which holds for an index from 0 (A) to 25 (Z); index 8 gives I.
  return std::string(1, static_cast<char>('A' + ColumnIndex(column)));
}

// "I7": a cell of the first sheet by column and 0-based row.
std::string Cell(TListColumn column, std::size_t row) {
  return ColumnLetter(column) + std::to_string(row + 1);
}

// How wide a text shows in Excel's units: a Chinese character (or any other beyond ASCII) is as
// wide as two digits.
double DisplayWidth(std::string_view text) {
  double width = 0;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // In UTF-8 a byte below 0x80 is a whole character and 10xxxxxx a continuation, which adds
    // nothing: 材料A is 3 + 3 + 1 bytes and counts 2 + 2 + 1 = 5.
    if (byte < 0x80)
      width += 1;
    else if ((byte & 0xC0) != 0x80)
      width += 2;  // a sequence's first byte
  }
  return width;
}

// The text of SUMIF's criterion that matches exactly `name`: "=" first, so that a name that
// begins with < > or = is not taken for a comparison, and ~ before the wildcards * ? ~.
std::string ExactCriterion(std::string_view name) {
  // The quotes around the criterion belong to the result, so it can go straight into a formula:
  // the name M5*2 becomes "=M5~*2" with its quotes.
  std::string criterion = "\"=";
  for (const char c : name) {
    if (c == '*' || c == '?' || c == '~') criterion += '~';
    if (c == '"') criterion += '"';  // a quote inside a formula's string is doubled
    criterion += c;
  }
  return criterion + "\"";
}

// A text as a string inside a formula, its quotes doubled.
std::string FormulaString(std::string_view text) {
  // No ~ is added here as in ExactCriterion, because a comparison with = takes * and ? as plain
  // characters.
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The single quotes let the name hold spaces and other special characters; an apostrophe in it is
// not escaped, so the name must have none.
std::string QuotedSheet(std::string_view name) {
  return "'" + std::string(name) + "'!";
}

// The cell formats shared by the four sheets. The pointers belong to the workbook, which frees
// them, so a TFormats must not be used after the workbook is closed or freed.
struct TFormats {
  lxw_format* Title;
  lxw_format* Label;
  lxw_format* Heading;
  lxw_format* Whole;
  lxw_format* Decimal;
  lxw_format* Failure;
  lxw_format* TotalLabel;
  lxw_format* TotalDecimal;
  lxw_format* TotalWhole;
  lxw_format* Section;
  lxw_format* Wrapped;  // a text of several lines, such as 项目特征
  std::array<lxw_format*, kMaxUnitDecimals + 1> Rounded;       // "0", "0.0", "0.00" ...
  std::array<lxw_format*, kMaxUnitDecimals + 1> TotalRounded;  // the same, bold over a line
};

TFormats MakeFormats(lxw_workbook* workbook) {
  TFormats f{};
  f.Title = workbook_add_format(workbook);
  format_set_bold(f.Title);
  format_set_font_size(f.Title, 14);
  f.Label = workbook_add_format(workbook);
  format_set_bold(f.Label);
  f.Heading = workbook_add_format(workbook);
  format_set_bold(f.Heading);
  format_set_align(f.Heading, LXW_ALIGN_CENTER);
  format_set_align(f.Heading, LXW_ALIGN_VERTICAL_CENTER);
  format_set_bg_color(f.Heading, 0xD9E1F2);
  format_set_border(f.Heading, LXW_BORDER_THIN);
  f.Whole = workbook_add_format(workbook);
  format_set_num_format(f.Whole, "0");
  f.Decimal = workbook_add_format(workbook);
  format_set_num_format(f.Decimal, "0.000");
  f.Failure = workbook_add_format(workbook);
  format_set_font_color(f.Failure, LXW_COLOR_RED);
  f.TotalLabel = workbook_add_format(workbook);
  format_set_bold(f.TotalLabel);
  format_set_top(f.TotalLabel, LXW_BORDER_THIN);
  f.TotalDecimal = workbook_add_format(workbook);
  format_set_bold(f.TotalDecimal);
  format_set_num_format(f.TotalDecimal, "0.000");
  format_set_top(f.TotalDecimal, LXW_BORDER_THIN);
  f.TotalWhole = workbook_add_format(workbook);
  format_set_bold(f.TotalWhole);
  format_set_num_format(f.TotalWhole, "0");
  f.Wrapped = workbook_add_format(workbook);
  format_set_text_wrap(f.Wrapped);
  format_set_align(f.Wrapped, LXW_ALIGN_VERTICAL_TOP);
  f.Section = workbook_add_format(workbook);
  format_set_bold(f.Section);
  format_set_bg_color(f.Section, 0xF2F2F2);
  // One pair per number of decimals, with the index equal to the decimals: 0 gives "0" and 2 gives
  // "0.00".
  for (int d = 0; d <= kMaxUnitDecimals; ++d) {
    const std::string pattern = d == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(d), '0');
    f.Rounded[static_cast<std::size_t>(d)] = workbook_add_format(workbook);
    format_set_num_format(f.Rounded[static_cast<std::size_t>(d)], pattern.c_str());
    f.TotalRounded[static_cast<std::size_t>(d)] = workbook_add_format(workbook);
    format_set_bold(f.TotalRounded[static_cast<std::size_t>(d)]);
    format_set_num_format(f.TotalRounded[static_cast<std::size_t>(d)], pattern.c_str());
    format_set_top(f.TotalRounded[static_cast<std::size_t>(d)], LXW_BORDER_THIN);
  }
  return f;
}

// Collects the first failure of a run of libxlsxwriter calls, with the list row it came from.
class TWriteCheck {
 public:
  // The list row is 1-based, and 0 stands for a text outside the rows, such as a heading. Calls
  // after the first failure change nothing, so the reason names the cause and not what followed
  // from it.
  void operator()(lxw_error error, std::size_t listRow = 0) {
    if (error == LXW_NO_ERROR || failed_) return;
    failed_ = true;
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED && listRow > 0)
      reason_ =
          "第 " + std::to_string(listRow) + " 行有一段文字超过了 Excel 单元格能放的 32767 字节";
    else if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
      reason_ = "表头中有一段文字超过了 Excel 单元格能放的 32767 字节";
    else
      reason_ = "Excel 文件库报告错误（代码 " + std::to_string(static_cast<int>(error)) + "）";
  }
  bool Failed() const { return failed_; }
  const std::string& Reason() const { return reason_; }

 private:
  bool failed_ = false;
  std::string reason_;
};

// Fills the four sheets of an open workbook. It neither closes nor frees the workbook, and it
// keeps references to the list and the progress callback, so both must outlive it.
class TWorkbookWriter {
 public:
  TWorkbookWriter(const TQuantityList& list, lxw_workbook* workbook, const TProgress& progress)
      : list_(list), workbook_(workbook), progress_(progress), formats_(MakeFormats(workbook)) {}

  // False when cancelled or failed (check().Failed() tells which).
  bool Write() {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook_, std::string(kListSheetName).c_str());
    lxw_worksheet* summary =
        workbook_add_worksheet(workbook_, std::string(kSummarySheetName).c_str());
    lxw_worksheet* takeOff =
        workbook_add_worksheet(workbook_, std::string(kTakeOffSheetName).c_str());
    lxw_worksheet* bills = workbook_add_worksheet(workbook_, std::string(kBillSheetName).c_str());
    // In constant-memory mode the library opens a temporary file for each sheet, so a sheet that
    // could not be added is reported as that error.
    if (sheet == nullptr || summary == nullptr || takeOff == nullptr || bills == nullptr) {
      check_(LXW_ERROR_CREATING_TMPFILE);
      return false;
    }
    // False without an entry in check_ means a cancel, which ExportListWorkbook tells apart by
    // asking Check().
    if (!SetColumnWidths(sheet)) return false;
    SetUpPage(sheet);
    WriteHeaderFields(sheet);
    if (!WriteTable(sheet)) return false;
    WriteSummary(summary);
    if (check_.Failed()) return false;
    // Must come before WriteBills, whose formulas need the rows the take-off really took up.
    const TTakeOffLayout layout = WriteTakeOff(takeOff);
    if (check_.Failed()) return false;
    WriteBills(bills, layout);
    return !check_.Failed();
  }

  const TWriteCheck& Check() const { return check_; }

 private:
  // The list is passed over twice, once for the widths and once for the table, so progress runs to
  // twice the row count: with 3000 rows, the table starts at 3000 of 6000. An empty callback never
  // cancels.
  bool Report(std::size_t done) {
    return !progress_ || progress_(done, 2 * static_cast<std::uint64_t>(list_.size()));
  }

  // The totals stand directly below the last data row; with an empty list they take the first data
  // row itself.
  std::size_t TotalsRow() const { return kWorkbookFirstDataRow + list_.size(); }

  // Starts every column at its title's width, widens it by the texts measured in rows and totals,
  // then adds 2 and clamps: ten Chinese characters need 20 and get 22, thirty need 60 and get 48.
  bool SetColumnWidths(lxw_worksheet* sheet) {
    std::array<double, kListColumnCount> widths{};
    for (const TListColumn column : ListColumns())
      widths[ColumnIndex(column)] = DisplayWidth(ColumnTitle(column));
    const auto widen = [&](TListColumn column, std::string_view text) {
      double& width = widths[ColumnIndex(column)];
      width = std::max(width, DisplayWidth(text));
    };
    widen(TListColumn::Number, std::to_string(list_.size()));
    widen(TListColumn::Number, "合计");
    for (std::size_t i = 0; i < list_.size(); ++i) {
      if (i % kRowsPerReport == 0 && !Report(i)) return false;
      const TRow& row = list_.Row(i);
      widen(TListColumn::Element, row.Input.Element);
      widen(TListColumn::Solid, SolidCellText(row.Input));
      widen(TListColumn::Dimensions, DimensionCellText(row.Input));
      widen(TListColumn::Count, std::to_string(row.Input.Count));
      widen(TListColumn::Material, row.Input.Material);
      widen(TListColumn::Note, row.Input.Note);
      if (row.Result.Computed()) {
        widen(TListColumn::UnitVolume, ThreeDecimals(row.Result.UnitVolume));
        widen(TListColumn::VolumeSubtotal, ThreeDecimals(row.Result.VolumeSubtotal));
        if (row.Result.Mass) widen(TListColumn::Mass, ThreeDecimals(*row.Result.Mass));
      }
    }
    // A total can be wider than any single row's figure: two rows of 600.000 add up to 1200.000,
    // one character more.
    const TTotals totals = list_.Totals();
    widen(TListColumn::VolumeSubtotal, ThreeDecimals(totals.Volume));
    widen(TListColumn::AreaSubtotal, ThreeDecimals(totals.Area));
    widen(TListColumn::Mass, ThreeDecimals(totals.Mass));
    for (const TListColumn column : ListColumns()) {
      const double width =
          std::clamp(widths[ColumnIndex(column)] + 2, kMinColumnWidth, kMaxColumnWidth);
      const lxw_col_t index = static_cast<lxw_col_t>(ColumnIndex(column));
      check_(worksheet_set_column(sheet, index, index, width, nullptr));
    }
    return true;
  }

  void SetUpPage(lxw_worksheet* sheet) {
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9);  // A4
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_set_margins(sheet, 0.5, 0.5, 0.75, 0.75);
    check_(worksheet_repeat_rows(sheet, kWorkbookTitleRow, kWorkbookTitleRow));
    check_(worksheet_print_area(sheet, 0, 0, static_cast<lxw_row_t>(TotalsRow()),
                                kListColumnCount - 1));
    check_(worksheet_set_header(sheet, "&C工程量清单"));
    check_(worksheet_set_footer(sheet, "&C第 &P 页，共 &N 页"));
    worksheet_freeze_panes(sheet, kWorkbookFirstDataRow, 0);
  }

  void WriteHeaderFields(lxw_worksheet* sheet) {
    check_(worksheet_write_string(sheet, 0, 0, "工程量清单", formats_.Title));
    const TListHeader& header = list_.Header();
    const std::pair<const char*, const std::string*> fields[] = {
        {"工程名称", &header.Project}, {"计算人", &header.Author}, {"备注", &header.Note}};
    lxw_row_t row = 1;
    for (const auto& [label, value] : fields) {
      check_(worksheet_write_string(sheet, row, 0, label, formats_.Label));
      if (!value->empty()) check_(worksheet_write_string(sheet, row, 1, value->c_str(), nullptr));
      ++row;
    }
    for (const TListColumn column : ListColumns())
      check_(worksheet_write_string(sheet, kWorkbookTitleRow, ColumnIndex(column),
                                    std::string(ColumnTitle(column)).c_str(), formats_.Heading));
  }

  void Text(lxw_worksheet* sheet, lxw_row_t row, TListColumn column, std::string_view text,
            std::size_t listRow, lxw_format* format = nullptr) {
    if (text.empty()) return;
    // Measured in bytes: a Chinese character mostly takes 3 in UTF-8, so 10922 such characters
    // (32766 bytes) pass and 10923 do not. The list row goes with the error so that the message
    // can name it.
    if (text.size() > kExcelMaxStringBytes) {
      check_(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, listRow);
      return;
    }
    check_(
        worksheet_write_string(sheet, row, ColumnIndex(column), std::string(text).c_str(), format),
        listRow);
  }

  void Number(lxw_worksheet* sheet, lxw_row_t row, TListColumn column, double value,
              lxw_format* format) {
    check_(worksheet_write_number(sheet, row, ColumnIndex(column), value, format));
  }

  // Goes to ShownUnits and back, the same pair of calls that gives the take-off sheet its cached
  // quantities, so that both sheets round a figure in one way.
  static long double Shown(long double value, int decimals) {
    return ShownUnitsValue(ShownUnits(value, decimals), decimals);
  }

  // =ROUND(expression, decimals), caching the value as the list shows it.
  void RoundedFormula(lxw_worksheet* sheet, lxw_row_t row, TListColumn column,
                      const std::string& expression, long double value, int decimals) {
    Formula(sheet, row, column, "=ROUND(" + expression + "," + std::to_string(decimals) + ")",
            Shown(value, decimals), Rounded(decimals, false));
  }

  void Formula(lxw_worksheet* sheet, lxw_row_t row, TListColumn column, const std::string& formula,
               long double value, lxw_format* format) {
    // Excel calculates the formula anew on loading; the number passed here is what a program that
    // only reads cells gets. It is narrowed because a cell holds a double.
    check_(worksheet_write_formula_num(sheet, row, ColumnIndex(column), formula.c_str(), format,
                                       static_cast<double>(value)));
  }

  // Writes one sheet row per list row and then the totals, strictly downwards; within a row the
  // order of the columns is free, since the library holds the current row in memory.
  bool WriteTable(lxw_worksheet* sheet) {
    for (std::size_t i = 0; i < list_.size(); ++i) {
      if (i % kRowsPerReport == 0 && !Report(list_.size() + i)) return false;
      if (check_.Failed()) return false;
      const TRow& row = list_.Row(i);
      const TRowInput& input = row.Input;
      const TRowResult& result = row.Result;
      const std::size_t at = kWorkbookFirstDataRow + i;
      const lxw_row_t r = static_cast<lxw_row_t>(at);
      Number(sheet, r, TListColumn::Number, static_cast<double>(i + 1), formats_.Whole);
      Text(sheet, r, TListColumn::Element, input.Element, i + 1);
      Text(sheet, r, TListColumn::Solid, SolidCellText(input), i + 1);
      Text(sheet, r, TListColumn::Dimensions, DimensionCellText(input), i + 1);
      Text(sheet, r, TListColumn::Unit, LengthUnitCellText(input), i + 1);
      Number(sheet, r, TListColumn::Count, static_cast<double>(input.Count), formats_.Whole);
      Number(sheet, r, TListColumn::LossFactor, input.LossFactor, formats_.Decimal);
      // Subtotals are rounded as the list shows them, so that the totals' SUM is the sum of
      // the rows as shown; a deduction whose piece is positive subtracts them.
      const std::string sign = NegatesPiece(input) ? "-" : "";
      // Count, piece and loss factor are joined as cell references, so changing a count in Excel
      // updates the subtotal. A count of 4, a piece of 0.5 and a factor of 1.02 give 2.04, or
      // -2.04 for a deduction.
      const std::string times = Cell(TListColumn::Count, at) + "*";
      const std::string loss = "*" + Cell(TListColumn::LossFactor, at);
      if (result.Computed()) {
        if (result.HasVolume) {
          // The full value goes into the cell and only the format cuts it to three decimals, so
          // that the subtotal is worked out from the unrounded piece.
          Number(sheet, r, TListColumn::UnitVolume, static_cast<double>(result.UnitVolume),
                 formats_.Decimal);
          RoundedFormula(sheet, r, TListColumn::VolumeSubtotal,
                         sign + times + Cell(TListColumn::UnitVolume, at) + loss,
                         result.VolumeSubtotal, volumeDecimals_);
        }
        if (result.UnitArea) {
          Number(sheet, r, TListColumn::UnitArea, static_cast<double>(*result.UnitArea),
                 formats_.Decimal);
          RoundedFormula(sheet, r, TListColumn::AreaSubtotal,
                         sign + times + Cell(TListColumn::UnitArea, at) + loss, result.AreaSubtotal,
                         areaDecimals_);
        }
      } else {
        // The reason stands where the volume would be and the subtotal cells stay blank, so SUM
        // passes over the row.
        Text(sheet, r, TListColumn::UnitVolume, FailureCellText(result), i + 1, formats_.Failure);
      }
      Text(sheet, r, TListColumn::Material, input.Material, i + 1);
      if (input.Density) Number(sheet, r, TListColumn::Density, *input.Density, formats_.Decimal);
      // A mass from the full volume, not the rounded one; a row measured in t or kg has its
      // mass as it is.
      if (result.Computed() && result.Mass && result.HasVolume)
        RoundedFormula(sheet, r, TListColumn::Mass,
                       sign + times + Cell(TListColumn::UnitVolume, at) + loss + "*" +
                           Cell(TListColumn::Density, at) + "/1000",
                       *result.Mass, massDecimals_);
      else if (result.Computed() && result.Mass)
        Number(sheet, r, TListColumn::Mass, static_cast<double>(Shown(*result.Mass, massDecimals_)),
               Rounded(massDecimals_, false));
      Text(sheet, r, TListColumn::Note, input.Note, i + 1);
    }
    if (!Report(2 * list_.size())) return false;

    const lxw_row_t totals = static_cast<lxw_row_t>(TotalsRow());
    const TTotals sums = list_.Totals();
    check_(worksheet_write_string(sheet, totals, ColumnIndex(TListColumn::Number), "合计",
                                  formats_.TotalLabel));
    const std::pair<TListColumn, TShownSum> columns[] = {
        {TListColumn::VolumeSubtotal, sums.ShownVolume},
        {TListColumn::AreaSubtotal, sums.ShownArea},
        {TListColumn::Mass, sums.ShownMass}};
    for (const auto& [column, shown] : columns) {
      // With no rows the range would end above its start and take in the totals cell itself, a
      // circular reference, so a plain 0 is written.
      if (list_.empty())
        Number(sheet, totals, column, 0, Rounded(shown.Decimals, true));
      else
        Formula(sheet, totals, column, "=SUM(" + ColumnRange(column, false) + ")", shown.Value(),
                Rounded(shown.Decimals, true));
    }
    return !check_.Failed();
  }

  // "I7:I18", or "'工程量清单'!$I$7:$I$18" from another sheet.
  std::string ColumnRange(TListColumn column, bool fromOtherSheet) const {
    // For twelve rows from row 7 on, the last is 6 + 12 = 18. An empty list gives a last row
    // before the first, which is no usable range.
    const std::string letter = ColumnLetter(column);
    const std::string first = std::to_string(kWorkbookFirstDataRow + 1);
    const std::string last = std::to_string(kWorkbookFirstDataRow + list_.size());
    if (!fromOtherSheet) return letter + first + ":" + letter + last;
    return QuotedSheet(kListSheetName) + "$" + letter + "$" + first + ":$" + letter + "$" + last;
  }

  void WriteSummary(lxw_worksheet* sheet) {
    worksheet_set_paper(sheet, 9);
    check_(worksheet_set_column(sheet, 0, 0, 24, nullptr));
    check_(worksheet_set_column(sheet, 1, 3, 16, nullptr));
    const char* titles[] = {"材料", "计入合计的行数", "体积合计 (m³)", "质量合计 (t)"};
    for (lxw_col_t c = 0; c < 4; ++c)
      check_(worksheet_write_string(sheet, 0, c, titles[c], formats_.Heading));
    worksheet_freeze_panes(sheet, 1, 0);

    const TTotals totals = list_.Totals();
    lxw_row_t row = 1;
    const std::string materials = ColumnRange(TListColumn::Material, true);
    for (const TMaterialTotal& material : totals.PerMaterial) {
      if (material.Material.size() > kExcelMaxStringBytes) {
        check_(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED);
        return;
      }
      check_(worksheet_write_string(sheet, row, 0, material.Material.c_str(), nullptr));
      check_(worksheet_write_number(sheet, row, 1, static_cast<double>(material.Rows),
                                    formats_.Whole));
      const std::string criterion = ExactCriterion(material.Material);
      // SUMIF adds the list sheet's rounded subtotals of the rows whose material matches: with
      // 1.500 and 0.250 for one material and 2.000 for another, the first gets 1.750.
      const std::string volume = "=SUMIF(" + materials + "," + criterion + "," +
                                 ColumnRange(TListColumn::VolumeSubtotal, true) + ")";
      check_(worksheet_write_formula_num(sheet, row, 2, volume.c_str(),
                                         Rounded(material.ShownVolume.Decimals, false),
                                         static_cast<double>(material.ShownVolume.Value())));
      // Without a mass the cell stays blank instead of showing a 0 that would look like a result.
      if (material.HasMass) {
        const std::string mass = "=SUMIF(" + materials + "," + criterion + "," +
                                 ColumnRange(TListColumn::Mass, true) + ")";
        check_(worksheet_write_formula_num(sheet, row, 3, mass.c_str(),
                                           Rounded(material.ShownMass.Decimals, false),
                                           static_cast<double>(material.ShownMass.Value())));
      }
      ++row;
    }

    ++row;  // a blank row before the grand totals
    const std::pair<const char*, std::pair<TListColumn, TShownSum>> sums[] = {
        {"体积合计 (m³)", {TListColumn::VolumeSubtotal, totals.ShownVolume}},
        {"面积合计 (m²)", {TListColumn::AreaSubtotal, totals.ShownArea}},
        {"质量合计 (t)", {TListColumn::Mass, totals.ShownMass}}};
    for (const auto& [label, sum] : sums) {
      check_(worksheet_write_string(sheet, row, 0, label, formats_.TotalLabel));
      if (list_.empty()) {
        check_(worksheet_write_number(sheet, row, 1, 0, Rounded(sum.second.Decimals, true)));
      } else {
        const std::string formula = "=SUM(" + ColumnRange(sum.first, true) + ")";
        check_(worksheet_write_formula_num(sheet, row, 1, formula.c_str(),
                                           Rounded(sum.second.Decimals, true),
                                           static_cast<double>(sum.second.Value())));
      }
      ++row;
    }
    const std::pair<const char*, std::size_t> counts[] = {
        {"行数", totals.Rows},
        {"计入合计的行数", totals.ComputedRows},
        {"未能计算的行数", totals.FailedRows},
        {"可疑的行数", totals.SuspiciousRows}};
    for (const auto& [label, count] : counts) {
      check_(worksheet_write_string(sheet, row, 0, label, formats_.Label));
      check_(worksheet_write_number(sheet, row, 1, static_cast<double>(count), formats_.Whole));
      ++row;
    }
  }

  // ---- 工程量计算表: the rows by section and unit, each group closed by its SUBTOTAL ----

  // Where the take-off sheet's rows lie, for the bill sheet's formulas.
  struct TTakeOffLayout {
    lxw_row_t FirstRow = kTakeOffFirstDataRow;
    // Moves down with each subtotal and stops at the last one, so the unit totals below stay
    // outside the range.
    lxw_row_t LastRow = kTakeOffFirstDataRow;  // the last row of rows and subtotals
    // Stays true when no subtotal was written; the two rows above then mean nothing, and the bill
    // sheet writes 0 instead of a formula.
    bool Empty = true;
  };

  // "G12" on the take-off sheet.
  static std::string TakeOffCell(TTakeOffColumn column, lxw_row_t row) {
    return std::string(1, static_cast<char>('A' + static_cast<int>(column))) +
           std::to_string(row + 1);
  }
  // "'工程量计算表'!$G$5:$G$40".
  static std::string TakeOffRange(TTakeOffColumn column, const TTakeOffLayout& layout) {
    const std::string letter(1, static_cast<char>('A' + static_cast<int>(column)));
    return QuotedSheet(kTakeOffSheetName) + "$" + letter + "$" +
           std::to_string(layout.FirstRow + 1) + ":$" + letter + "$" +
           std::to_string(layout.LastRow + 1);
  }

  // Does for TTakeOffColumn what Text does for the list sheet's columns; a listRow of 0 marks a
  // heading or total, whose failure is reported without a row number.
  void TakeOffText(lxw_worksheet* sheet, lxw_row_t row, TTakeOffColumn column,
                   std::string_view text, std::size_t listRow, lxw_format* format = nullptr) {
    if (text.empty()) return;
    if (text.size() > kExcelMaxStringBytes) {
      check_(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, listRow);
      return;
    }
    check_(worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column),
                                  std::string(text).c_str(), format),
           listRow);
  }

  lxw_format* Rounded(int decimals, bool total) const {
    // Clamped so that a number of decimals outside the table takes the nearest format instead of
    // reading past the array.
    const std::size_t d = static_cast<std::size_t>(std::clamp(decimals, 0, kMaxUnitDecimals));
    return total ? formats_.TotalRounded[d] : formats_.Rounded[d];
  }

  // One row of the take-off: 单件 is the expression as a live formula (its value cached), or a
  // solid's quantity per piece; 工程量 rounds 单件 × 数量 × 损耗系数 as the list shows it, negative
  // for a deduction.
  void WriteTakeOffRow(lxw_worksheet* sheet, lxw_row_t r, std::size_t index) {
    const TRow& row = list_.Row(index);
    const TRowInput& input = row.Input;
    const TRowResult& result = row.Result;
    // The number in the list and not on this sheet, where the rows are grouped, so that a reader
    // can find the row in the first sheet again.
    const std::size_t listRow = index + 1;
    check_(worksheet_write_number(sheet, r, static_cast<lxw_col_t>(TTakeOffColumn::Number),
                                  static_cast<double>(listRow), formats_.Whole));
    TakeOffText(sheet, r, TTakeOffColumn::Element, input.Element, listRow);
    TakeOffText(sheet, r, TTakeOffColumn::Formula, geometry::ShownText(RowFormulaText(input)),
                listRow);
    check_(worksheet_write_number(sheet, r, static_cast<lxw_col_t>(TTakeOffColumn::Count),
                                  static_cast<double>(input.Count), formats_.Whole));
    check_(worksheet_write_number(sheet, r, static_cast<lxw_col_t>(TTakeOffColumn::LossFactor),
                                  input.LossFactor, nullptr));
    TakeOffText(sheet, r, TTakeOffColumn::QuantityUnit, input.QuantityUnit, listRow);
    TakeOffText(sheet, r, TTakeOffColumn::BillCode, input.BillCode, listRow);
    if (result.IsDeduction || input.Deduction)
      TakeOffText(sheet, r, TTakeOffColumn::Deduction, "扣减", listRow);
    TakeOffText(sheet, r, TTakeOffColumn::Note, input.Note, listRow);
    // The message goes into 单件 and 工程量 stays blank. A text in 工程量 would turn the bill sheet's
    // SUMPRODUCT, which multiplies that column, into an error, while a blank counts as 0.
    if (!result.Computed()) {
      TakeOffText(sheet, r, TTakeOffColumn::Piece, FailureCellText(result), listRow,
                  formats_.Failure);
      return;
    }

    const bool negate = NegatesPiece(input);
    std::string scale;
    if (input.Kind == TRowKind::Expression) {
      const std::string formula = "=" + geometry::ExpressionAsSpreadsheetFormula(input.Expression);
      // Evaluated again because 单件 needs the value of the expression alone, before count, loss
      // factor, sign and scale.
      const long double piece = geometry::EvaluateExpression(input.Expression);
      check_(worksheet_write_formula_num(sheet, r, static_cast<lxw_col_t>(TTakeOffColumn::Piece),
                                         formula.c_str(), formats_.Decimal,
                                         static_cast<double>(piece)),
             listRow);
      // The piece stays in millimetres as typed, and the factor converts it in the quantity
      // formula: 2000*500 is 1000000 mm², and 1000000 × 1E-6 = 1 m². A unit other than m³ or m²
      // takes the length factor.
      if (input.InMillimetres) {
        scale = input.QuantityUnit == kCubicMetre    ? "*1E-9"
                : input.QuantityUnit == kSquareMetre ? "*1E-6"
                                                     : "*1E-3";
      }
    } else {
      // The volume stands unless the row is measured in m² or t: 2 m³ at 2500 kg/m³ give 2 × 2500
      // / 1000 = 5 t. A missing area or density counts as 0.
      long double piece = result.UnitVolume;
      if (input.QuantityUnit == kSquareMetre) piece = result.UnitArea.value_or(0);
      if (input.QuantityUnit == kTonne)
        piece = result.UnitVolume * input.Density.value_or(0) / 1000;
      check_(worksheet_write_number(sheet, r, static_cast<lxw_col_t>(TTakeOffColumn::Piece),
                                    static_cast<double>(piece), formats_.Decimal));
    }
    const int decimals = list_.Decimals(input.QuantityUnit);
    // In row 5 a deduction typed in millimetres and measured in m² with 2 decimals reads
    // =ROUND(-D5*E5*F5*1E-6,2). With a piece of 1000000, a count of 3 and a factor of 1.02 it
    // gives -3.06.
    const std::string quantity =
        "=ROUND(" + std::string(negate ? "-" : "") + TakeOffCell(TTakeOffColumn::Piece, r) + "*" +
        TakeOffCell(TTakeOffColumn::Count, r) + "*" + TakeOffCell(TTakeOffColumn::LossFactor, r) +
        scale + "," + std::to_string(decimals) + ")";
    check_(worksheet_write_formula_num(
        sheet, r, static_cast<lxw_col_t>(TTakeOffColumn::Quantity), quantity.c_str(),
        Rounded(decimals, false),
        static_cast<double>(ShownUnitsValue(ShownUnits(result.Quantity, decimals), decimals))));
  }

  // Writes the lines in the order TakeOffLines gives them and returns where rows and subtotals
  // lie. After a failure the layout may be incomplete, so Write checks for one before passing it
  // on.
  TTakeOffLayout WriteTakeOff(lxw_worksheet* sheet) {
    TTakeOffLayout layout;
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9);
    worksheet_fit_to_pages(sheet, 1, 0);
    const double widths[kTakeOffSheetColumns] = {6, 12, 40, 12, 8, 8, 12, 8, 14, 6, 16};
    for (lxw_col_t c = 0; c < kTakeOffSheetColumns; ++c)
      check_(worksheet_set_column(sheet, c, c, widths[c], nullptr));
    check_(worksheet_write_string(sheet, 0, 0, "工程量计算表", formats_.Title));
    check_(worksheet_write_string(sheet, 1, 0, "工程名称", formats_.Label));
    if (!list_.Header().Project.empty())
      TakeOffText(sheet, 1, TTakeOffColumn::Element, list_.Header().Project, 0);
    const char* titles[kTakeOffSheetColumns] = {"序号",     "构件",     "计算式", "单件",
                                                "数量",     "损耗系数", "工程量", "计量单位",
                                                "项目编码", "扣减",     "备注"};
    for (lxw_col_t c = 0; c < kTakeOffSheetColumns; ++c)
      check_(worksheet_write_string(sheet, kTakeOffTitleRow, c, titles[c], formats_.Heading));
    check_(worksheet_repeat_rows(sheet, kTakeOffTitleRow, kTakeOffTitleRow));
    worksheet_freeze_panes(sheet, kTakeOffFirstDataRow, 0);

    // The lines of the take-off in their order; a subtotal sums the rows right above it, a
    // unit's total the rows of that unit (the subtotal lines leave 计量单位 empty).
    lxw_row_t r = kTakeOffFirstDataRow;
    bool totalsStarted = false;
    for (const TTakeOffLine& line : TakeOffLines(list_)) {
      const std::string heading = line.Section.empty() ? "（未分部）" : line.Section;
      const int decimals = list_.Decimals(line.Unit);
      switch (line.Kind) {
        case TTakeOffLineKind::Section:
          TakeOffText(sheet, r, TTakeOffColumn::Number, heading, 0, formats_.Section);
          break;
        case TTakeOffLineKind::Row:
          WriteTakeOffRow(sheet, r, line.Row);
          if (check_.Failed()) return layout;
          break;
        case TTakeOffLineKind::Subtotal: {
          TakeOffText(sheet, r, TTakeOffColumn::Formula, heading + " 小计（" + line.Unit + "）", 0,
                      formats_.TotalLabel);
          // The group's rows must lie directly above without a gap: with r = 9 and 4 rows, first
          // is 5, and the range reads G6:G9.
          const lxw_row_t first = r - static_cast<lxw_row_t>(line.Rows);
          // Function 9 is a sum that leaves out other SUBTOTAL cells in its range, so a user's own
          // SUBTOTAL over the groups counts nothing twice.
          const std::string subtotal = "=SUBTOTAL(9," +
                                       TakeOffCell(TTakeOffColumn::Quantity, first) + ":" +
                                       TakeOffCell(TTakeOffColumn::Quantity, r - 1) + ")";
          check_(worksheet_write_formula_num(
              sheet, r, static_cast<lxw_col_t>(TTakeOffColumn::Quantity), subtotal.c_str(),
              Rounded(decimals, true), static_cast<double>(line.Shown.Value())));
          layout.LastRow = r;
          layout.Empty = false;
          break;
        }
        case TTakeOffLineKind::Total: {
          // The totals have to follow the last group: the range ends at LastRow, which a later
          // subtotal would move, and must not reach the cell that holds the sum.
          if (!totalsStarted) ++r;  // a blank line before the totals
          totalsStarted = true;
          TakeOffText(sheet, r, TTakeOffColumn::Formula, "合计（" + line.Unit + "）", 0,
                      formats_.TotalLabel);
          const std::string sum = "=SUMIF(" + TakeOffRange(TTakeOffColumn::QuantityUnit, layout) +
                                  "," + ExactCriterion(line.Unit) + "," +
                                  TakeOffRange(TTakeOffColumn::Quantity, layout) + ")";
          check_(worksheet_write_formula_num(
              sheet, r, static_cast<lxw_col_t>(TTakeOffColumn::Quantity), sum.c_str(),
              Rounded(decimals, true), static_cast<double>(line.Shown.Value())));
          break;
        }
      }
      ++r;
    }
    return layout;
  }

  // ---- 清单汇总: one line per bill item, as pricing software takes it ----

  void WriteBills(lxw_worksheet* sheet, const TTakeOffLayout& layout) {
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9);
    worksheet_fit_to_pages(sheet, 1, 0);
    check_(worksheet_repeat_rows(sheet, 0, 0));
    const double widths[] = {6, 16, 24, 40, 10, 14};
    for (lxw_col_t c = 0; c < 6; ++c) check_(worksheet_set_column(sheet, c, c, widths[c], nullptr));
    const char* titles[] = {"序号", "项目编码", "项目名称", "项目特征描述", "计量单位", "工程量"};
    for (lxw_col_t c = 0; c < 6; ++c)
      check_(worksheet_write_string(sheet, 0, c, titles[c], formats_.Heading));
    worksheet_freeze_panes(sheet, 1, 0);
    const TTotals totals = list_.Totals();
    lxw_row_t r = 1;
    for (const TBillTotal& bill : totals.PerBill) {
      const TBillItem& item = bill.Item;
      for (const std::string* text : {&item.Name, &item.Features, &item.Unit}) {
        if (text->size() > kExcelMaxStringBytes) {
          check_(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED);
          return;
        }
      }
      // The sheet row doubles as the item's number, because the titles take row 0 and the items
      // follow from row 1 without gaps.
      check_(worksheet_write_number(sheet, r, 0, static_cast<double>(r), formats_.Whole));
      check_(worksheet_write_string(sheet, r, 1, item.Code.c_str(), nullptr));  // text: 0 leads
      if (!item.Name.empty())
        check_(worksheet_write_string(sheet, r, 2, item.Name.c_str(), nullptr));
      if (!item.Features.empty())
        check_(worksheet_write_string(sheet, r, 3, item.Features.c_str(), formats_.Wrapped));
      check_(worksheet_write_string(sheet, r, 4, item.Unit.c_str(), nullptr));
      const int decimals = list_.Decimals(item.Unit);
      if (layout.Empty) {
        check_(worksheet_write_number(sheet, r, 5, 0, Rounded(decimals, false)));
      } else {
        // The item's rows in its unit (a row in another unit cannot be added to it), compared
        // as texts: a criterion of SUMIF would read the code 010501002001 as a number.
        const std::string formula =
            "=SUMPRODUCT((" + TakeOffRange(TTakeOffColumn::BillCode, layout) + "=" +
            FormulaString(item.Code) + ")*(" + TakeOffRange(TTakeOffColumn::QuantityUnit, layout) +
            "=" + FormulaString(item.Unit) + ")*" + TakeOffRange(TTakeOffColumn::Quantity, layout) +
            ")";
        // Each comparison counts as 1 or 0, so a row adds its quantity only when code and unit
        // both match: 1 × 1 × 2.5 is 2.5, and 1 × 0 × 7 is 0. Section and subtotal lines leave
        // 项目编码 blank, so they do not match an item's code.
        check_(worksheet_write_formula_num(sheet, r, 5, formula.c_str(), Rounded(decimals, false),
                                           static_cast<double>(bill.Total.Shown.Value())));
      }
      ++r;
    }
  }

  // Must stay declared before the three decimals below: members are initialised in the order of
  // their declaration, and each of them calls list_.
  const TQuantityList& list_;
  const int volumeDecimals_ = list_.Decimals(kCubicMetre);
  const int areaDecimals_ = list_.Decimals(kSquareMetre);
  const int massDecimals_ = list_.Decimals(kTonne);
  lxw_workbook* workbook_;
  const TProgress& progress_;
  TFormats formats_;
  TWriteCheck check_;
};

// The system's own error says more, so it is used when there is one; the library's code is the
// fallback. savedErrno must be the errno taken right after the close.
std::string CloseFailureReason(lxw_error error, int savedErrno) {
  if (savedErrno != 0) return FileErrorReason({savedErrno, std::generic_category()});
  if (error == LXW_ERROR_MEMORY_MALLOC_FAILED) return "内存不足";
  return "打包 Excel 文件时出错（代码 " + std::to_string(static_cast<int>(error)) + "）";
}

}  // namespace

// Leaves the outcome without an error and without the cancel flag only when the new file has been
// committed. Commit is reached only after a successful close, so a failure or cancel on the way
// does not replace the target.
TExportOutcome ExportListWorkbook(const TQuantityList& list, const std::filesystem::path& target,
                                  const TProgress& progress) {
  TExportOutcome outcome;
  TReplacedFile file(target);
  if (!file.Create()) {
    outcome.Error = file.Error();
    return outcome;
  }
  // The library takes a char path and u8string yields char8_t, so the UTF-8 bytes are copied over.
  const std::u8string name = file.TemporaryPath().u8string();
  lxw_workbook_options options{};
  // Keeps only the current row of a sheet in memory, so a long list does not need space for its
  // cells at once. In exchange a row already passed can no longer be written, so each sheet must
  // be filled downwards.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook =
      workbook_new_opt(std::string(name.begin(), name.end()).c_str(), &options);
  if (workbook == nullptr) {
    outcome.Error = CannotWriteMessage(target, "内存不足");
    return outcome;
  }
  TWorkbookWriter writer(list, workbook, progress);
  if (!writer.Write()) {
    // workbook_close would save the file and free the workbook; here nothing is to be saved, so it
    // is freed directly.
    lxw_workbook_free(workbook);
    if (writer.Check().Failed())
      outcome.Error = CannotWriteMessage(target, writer.Check().Reason());
    else
      outcome.Cancelled = true;
    return outcome;
  }
  // Cleared first, because a successful call does not reset errno and an old value would pass for
  // the cause.
  errno = 0;
  const lxw_error closed = workbook_close(workbook);
  // Taken before any other call can change errno. The workbook is gone from here on, as
  // workbook_close frees it on failure too.
  const int savedErrno = errno;
  if (closed != LXW_NO_ERROR) {
    outcome.Error = CannotWriteMessage(target, CloseFailureReason(closed, savedErrno));
    return outcome;
  }
  if (!file.Commit()) outcome.Error = file.Error();
  return outcome;
}

}  // namespace takeoff
