// The small dialog that asks how a computed solid goes into the quantity list: the element's
// name, how many, the unit its dimensions were typed in, the material, and which result lines
// are its volume and its area.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// One result line the user can pick: its index in the result panel and its text as shown.
struct TListLineChoice {
  int LineIndex;
  QString Text;
};

struct TListMaterialChoice {
  QString Name;
  double Density;  // kg/m³; 0 for a material without weight
};

// What the dialog shows to choose from.
struct TListAddOffer {
  QString SolidName;
  std::vector<TListLineChoice> VolumeLines;  // the first is the default
  std::vector<TListLineChoice> AreaLines;    // none is the default
  std::vector<TListMaterialChoice> Materials;
  QStringList UnitNames;  // "mm", "cm", "m"
  // The dimensions as the list will show them in the given unit, hints included.
  std::function<QString(int unitIndex)> DimensionsText;
};

// What the user chose.
struct TListAddChoice {
  QString Element;
  int Count = 1;
  int UnitIndex = 0;
  QString Material;
  double Density = 0;
  int VolumeLine = -1;
  int AreaLine = -1;  // -1: no area
  double LossFactor = 1;
  QString Note;
};

class TListAddDialog : public QDialog {
  Q_OBJECT

 public:
  TListAddDialog(const TListAddOffer& offer, const TListAddChoice& initial, QWidget* owner);
  TListAddChoice choice() const;

 private:
  void showMaterialDensity();
  void showDimensions();
  void showTitleLine();

  TListAddOffer offer_;
  QLabel* title_;
  QLineEdit* element_;
  QSpinBox* count_;
  QComboBox* unit_;
  QComboBox* material_;
  QDoubleSpinBox* density_;
  QComboBox* volume_;
  QComboBox* area_;
  QDoubleSpinBox* loss_;
  QLineEdit* note_;
  QLabel* dimensions_;
};

// Shows the dialog; when the user confirms, `choice` takes the answers and the result is true.
// Tests replace it.
std::function<bool(QWidget* owner, const TListAddOffer& offer, TListAddChoice& choice)>&
ListAddQuestion();
