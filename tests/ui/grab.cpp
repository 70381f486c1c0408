#include "grab.h"

#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace ui::test {

void Grab(QWidget& widget, const std::string& name) {
  const QString folder = QStringLiteral(LIMNOVA_SCREENSHOT_DIR);
  if (!QDir().mkpath(folder)) {
    ADD_FAILURE() << "cannot create " << folder.toStdString();
    return;
  }
  // A widget that was never shown has not laid out its children yet.
  widget.ensurePolished();
  if (QLayout* layout = widget.layout()) layout->activate();
  const QString path = folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png");
  if (!widget.grab().save(path, "PNG")) ADD_FAILURE() << "cannot write " << path.toStdString();
}

}  // namespace ui::test
