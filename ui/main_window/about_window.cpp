// TForm2, the About window: its construction and its handlers.
#include "ui/main_window/about_window.h"

#include <QStyle>

#include "ui/main_window/addresses.h"
#include "ui/main_window/control_look.h"
#include "ui/main_window/emblem.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/guarded_connect.h"
#include "ui/toolkit/ok_glyph.h"
#include "ui/toolkit/platform_seams.h"
#include "ui/toolkit/system_colors.h"

TForm2* Form2 = nullptr;

namespace {

// A link's look follows the pointer; the label keeps fitting its text as the font changes.
void SetLinkLit(QLabel* link, bool lit) {
  QFont font = link->font();
  toolkit::SetSongBold(font, lit);
  font.setUnderline(lit);
  link->setFont(font);
  link->adjustSize();
}

// A label at its place, sized to its text.
template <typename Label>
Label* TextLabel(Label* label, const char* name, int left, int top) {
  PlacedAt(label, name, left, top);
  label->adjustSize();
  return label;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : toolkit::TForm(parent, 344, 152) {
  CreateControls();
  ConnectHandlers();
  FormCreate(this);
}

void TForm2::CreateControls() {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("关于本软件"));
  setFont(toolkit::SongFont(14, toolkit::THeight::Character));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, toolkit::ButtonFaceColor());
  palette.setColor(QPalette::WindowText, toolkit::WindowTextColor());
  setPalette(palette);
  setAutoFillBackground(true);
  move(236, 215);  // replaced by FormCreate

  Label1 = TextLabel(new QLabel(QStringLiteral("软件名称：Qelvaro"), this), "Label1", 16, 16);
  SetFontColor(Label1, kGreen);
  QPalette namePalette = Label1->palette();
  namePalette.setColor(QPalette::Window, toolkit::ScrollBarColor());
  Label1->setPalette(namePalette);
  Label1->setAutoFillBackground(true);

  Label2 = TextLabel(new QLabel(QStringLiteral("版本：1.0.1.1"), this), "Label2", 16, 44);
  Label3 =
      TextLabel(new QLabel(QStringLiteral("软件制作：Torvessa－Malrik"), this), "Label3", 16, 72);

  Label4 = TextLabel(new toolkit::TLabel(QStringLiteral("E-mail:") + ContactMailAddress(), this),
                     "Label4", 16, 100);
  Label4->setToolTip(QStringLiteral("如有什么问题或建议请与我联系"));
  Label5 = TextLabel(new toolkit::TLabel(WebsiteAddress(), this), "Label5", 16, 128);
  Label5->setToolTip(QStringLiteral("点击进入我的网站即可得到升级版本"));

  Panel1 = PlacedAt(new toolkit::TPanel(this), "Panel1", 272, 15);
  Panel1->resize(65, 49);
  Panel1->setSingleBorder(true);
  Panel1->setBevelWidth(3);
  Panel1->setBorderWidth(15);
  Panel1->setColor(toolkit::DesktopColor());
  Image1 = PlacedAt(new toolkit::TImageBox(Panel1), "Image1", 15, 5);
  Image1->resize(32, 32);
  Image1->setPicture(EmblemPicture());

  Bevel1 = PlacedAt(new toolkit::TBevel(this, toolkit::TBevelShape::BottomLine), "Bevel1", 8, 37);
  Bevel1->resize(329, 3);
  Bevel1->lower();  // a divider drawn on the window's surface, beneath the emblem's panel

  BitBtn1 = PlacedAt(new QPushButton(QStringLiteral("确　定"), this), "BitBtn1", 248, 112);
  BitBtn1->resize(89, 33);
  BitBtn1->setIcon(toolkit::OkGlyph());
  BitBtn1->setDefault(true);
  BitBtn1->setFocus();
}

void TForm2::ConnectHandlers() {
  toolkit::ConnectGuarded(Label4, &toolkit::TLabel::clicked, this, [this] { Label4Click(Label4); });
  toolkit::ConnectGuardedWithData(Label4, &toolkit::TLabel::mouseMoved, this,
                                  [this](QPoint position) { Label4MouseMove(Label4, position); });
  toolkit::ConnectGuardedWithData(Label5, &toolkit::TLabel::mouseMoved, this,
                                  [this](QPoint position) { Label5MouseMove(Label5, position); });
  toolkit::ConnectGuarded(Label5, &toolkit::TLabel::clicked, this, [this] { Label5Click(Label5); });
  toolkit::ConnectGuardedWithData(this, &toolkit::TForm::mouseMoved, this,
                                  [this](QPoint position) { FormMouseMove(this, position); });
  // The OK kind of button ends the modal run with the OK result by itself; the handler then
  // closes the window.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  toolkit::ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
}

// Placed once, relative to where the main window was put at start-up; later moves of the main
// window do not carry it along.
void TForm2::FormCreate(QObject*) {
  if (Form1 == nullptr) return;
  move(Form1->x() + 50, Form1->y() + 100);
}

void TForm2::Label4MouseMove(QObject*, QPoint) {
  SetLinkLit(Label4, true);
  SetFontColor(Label4, kGreen);
  Label4->setCursor(Qt::PointingHandCursor);
}

void TForm2::Label5MouseMove(QObject*, QPoint) {
  SetLinkLit(Label5, true);
  SetFontColor(Label5, kGreen);
  Label5->setCursor(Qt::PointingHandCursor);
}

// Only the window's bare area puts the links back; a link clicked stays lit until then, also
// across showings.
void TForm2::FormMouseMove(QObject*, QPoint) {
  SetLinkLit(Label4, false);
  SetFontColor(Label4, kBlack);
  SetLinkLit(Label5, false);
  SetFontColor(Label5, kBlack);
  Label4->setCursor(Qt::ArrowCursor);
  Label5->setCursor(Qt::ArrowCursor);
}

// The desktop's mail program gets a new message to the contact address; whether one could be
// started is not reported, and the window closes either way.
void TForm2::Label4Click(QObject*) {
  toolkit::PlatformSeams().OpenUrl(ContactMailUrl());
  close();
}

void TForm2::Label5Click(QObject*) {
  toolkit::PlatformSeams().OpenUrl(WebsiteUrl());
  close();
}

void TForm2::BitBtn1Click(QObject*) {
  close();
}
