#include "ui/qt_prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWindow>

namespace ui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QMessageBox::Icon QtIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

// A box sized to a short text ("Quit?") is narrower than its title, which the window
// manager then cuts: the box is made wide enough for the title in a title bar's font
// (often larger and bold) and for the bar's icon and buttons.
void WidenForTitle(QMessageBox& box) {
  if (box.windowTitle().isEmpty()) return;
  QFont font = box.font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.25);
  const int decoration = 8 * QFontMetrics(box.font()).height();
  const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + decoration;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
}

}  // namespace

QStringList QtFileFilters(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString pattern = parts[i + 1].trimmed();
    if (pattern.isEmpty()) continue;
    const QString patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    // Qt reads the patterns from the parentheses at the end of the text.
    if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))) {
      filters << description;
    } else {
      filters << (description.isEmpty() ? QString() : description + QLatin1Char(' ')) + QLatin1Char('(') + patterns +
                     QLatin1Char(')');
    }
  }
  return filters;
}

QWidget* QtPrompts::Owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return parent_;
}

int QtPrompts::Exec(QDialog& dialog) const {
  QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : Owner();
  if (owner == nullptr) {
    // Nothing to be modal to: the whole application waits.
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec();
  }
  if (!dialog.parentWidget()) {
    // A window-modal dialog blocks the windows of its transient parent's family.
    dialog.winId();
    if (QWindow* handle = dialog.windowHandle()) {
      owner->winId();
      handle->setTransientParent(owner->windowHandle());
    }
  }
  dialog.setWindowModality(Qt::WindowModal);
  return dialog.exec();
}

Answer QtPrompts::Message(const std::string& text, Buttons buttons, Icon icon, const std::string& title) {
  QMessageBox box(QtIcon(icon), Q(title), Q(text), QMessageBox::NoButton, Owner());
  box.setTextFormat(Qt::PlainText);
  WidenForTitle(box);
  if (buttons == Buttons::Ok) {
    box.setStandardButtons(QMessageBox::Ok);
    Exec(box);
    return Answer::Ok;
  }
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  Exec(box);
  // Closing the box any other way than with Yes counts as No.
  return box.clickedButton() == box.button(QMessageBox::Yes) ? Answer::Yes : Answer::No;
}

std::optional<std::string> QtPrompts::Input(const std::string& prompt, const std::string& title,
                                            const std::string& initial) {
  QInputDialog box(Owner());
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(Q(title));
  box.setLabelText(Q(prompt));
  box.setTextValue(Q(initial));
  if (Exec(box) != QDialog::Accepted) return std::nullopt;
  return box.textValue().toStdString();
}

std::optional<std::string> QtPrompts::OpenFile(const FileDialog& dialog) { return RunFileDialog(dialog, false); }
std::optional<std::string> QtPrompts::SaveFile(const FileDialog& dialog) { return RunFileDialog(dialog, true); }

std::optional<std::string> QtPrompts::RunFileDialog(const FileDialog& dialog, bool save) {
  QFileDialog box(Owner(), Q(dialog.title), Q(dialog.folder));
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The commands ask their own overwrite question.
  if (save) box.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = QtFileFilters(dialog.filter);
  if (!filters.isEmpty()) {
    box.setNameFilters(filters);
    if (dialog.filterIndex >= 1 && dialog.filterIndex <= filters.size())
      box.selectNameFilter(filters[dialog.filterIndex - 1]);
  }
  // A proposed name such as "*.txt" only repeats the filter; a real name is proposed.
  const QString proposed = Q(dialog.fileName);
  if (!proposed.isEmpty() && !proposed.contains(QLatin1Char('*')) && !proposed.contains(QLatin1Char('?'))) {
    box.selectFile(proposed);
  }
  if (Exec(box) != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.front().toStdString();
}

int QtPrompts::RunModal(QDialog& dialog) { return Exec(dialog); }

}  // namespace ui
