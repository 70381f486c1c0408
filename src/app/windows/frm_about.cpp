/*
 * Builds the Program Information dialog by hand: an icon, three centred title lines, a white rule
 * and three buttons, each placed from twip coordinates, with the whole box fixed in size.
 * Documentation and Disclaimer each pass a help topic to the callback the owner supplied, and OK
 * accepts the dialog. SetVersionTitle fills the first title line, which the constructor leaves
 * empty.
 */
#include "app/windows/frm_about.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "ui/twips.h"

namespace app {

namespace {

// Word wrap lets a long caption break inside the label's fixed box. The text colour is set to
// black explicitly rather than taken from the palette.
QLabel* TitleLabel(const char* name, const QString& text, double points, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(points);
  font.setBold(bold);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  return label;
}

// Buttons use a 9-point font, smaller than the 9.6-point titles.
QPushButton* Button(const char* name, const char* caption, const char* tip, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(tip);
  QFont font = button->font();
  font.setPointSize(9);
  button->setFont(font);
  return button;
}

}  // namespace

frmAbout::frmAbout(std::function<void(int)> showHelp, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      showHelp_(std::move(showHelp)) {
  setObjectName("frmAbout");
  setWindowTitle("Program Information");

  auto* picIcon = new QLabel(this);
  picIcon->setObjectName("picIcon");
  // The standard style icon is scaled to the pixel width of 432 twips, the same width as the box
  // it is placed in.
  picIcon->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(ui::TwipsToPixelsX(432, this)));
  ui::PlaceTwips(*picIcon, 120, 120, 432, 432);

  title0_ = TitleLabel("lblTitle0", "", 9.6, true, this);
  ui::PlaceTwips(*title0_, 960, 240, 3885, 600);
  auto* title1 = TitleLabel("lblTitle1", "Eutrophication Assessment of Lakes and Reservoirs", 9.6, false, this);
  ui::PlaceTwips(*title1, 840, 960, 3885, 600);
  auto* title2 = TitleLabel("lblTitle2", "Limnova water-quality engineering tools", 8.4, false, this);
  ui::PlaceTwips(*title2, 1440, 1560, 2805, 480);

  auto* line = new QFrame(this);
  line->setObjectName("Line1");
  line->setStyleSheet("background-color: white;");
  // The rule is 2 pixels tall and runs from the left edge across 5552 twips, just short of the
  // dialog's 5628-twip width.
  line->setGeometry(0, ui::TwipsToPixelsY(2160, this), ui::TwipsToPixelsX(5552, this), 2);

  auto* documentation = Button("Command1", "Documentation", "View documentation & help screens", this);
  ui::PlaceTwips(*documentation, 840, 2280, 1500, 362);
  auto* disclaimer = Button("Command2", "Disclaimer", "Read disclaimer statement", this);
  ui::PlaceTwips(*disclaimer, 2640, 2280, 1140, 362);
  auto* ok = Button("cmdOK", "OK", "Start program", this);
  ui::PlaceTwips(*ok, 4080, 2280, 780, 362);
  // OK is the default button, so Enter accepts the dialog as well.
  ok->setDefault(true);
  ok->setAutoDefault(true);

  // With an empty callback, both help buttons do nothing.
  connect(documentation, &QPushButton::clicked, this, [this] {
    if (showHelp_) showHelp_(100);
  });
  connect(disclaimer, &QPushButton::clicked, this, [this] {
    if (showHelp_) showHelp_(31);
  });
  // Esc rejects a dialog: the box closes the same way as with OK.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // The positions above are laid out for this fixed size, and the dialog cannot be resized.
  setFixedSize(ui::TwipsToPixelsX(5628, this), ui::TwipsToPixelsY(2880, this));
}

void frmAbout::SetVersionTitle(const QString& title) { title0_->setText(title); }

}  // namespace app
