#pragma once
// Help context ids for F1. The program gives a window, a control or a menu item the
// help topic it stands for; F1 then opens the topic of the highlighted menu item, or
// else of the active window, through the help object.

#include <QObject>

class QAction;
class QEvent;
class QWidget;

namespace ui {

class HelpFacility;

// The dynamic property that carries a help context id.
inline constexpr const char* kHelpContextProperty = "helpContextId";

void SetHelpContext(QWidget& widget, int topic);
void SetHelpContext(QAction& action, int topic);
// The object's own help context id; 0 when it has none.
int HelpContext(const QObject& object);

// The topic F1 opens for a key press that reached receiver: with a menu popped up, the
// highlighted item's id, else that of the nearest menu up the chain that has one; with
// no menu, the nearest id of receiver and its ancestors within its window (receiver
// empty: the focus widget, else the active window). 0 when nothing carries an id.
int TopicForHelpKey(QWidget* receiver);

// An application-wide event filter that answers F1 with ShowHelp(TopicForHelpKey):
// install it on the QApplication.
class HelpKeyFilter : public QObject {
  Q_OBJECT

 public:
  explicit HelpKeyFilter(HelpFacility& help, QObject* parent = nullptr);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HelpFacility& help_;
};

}  // namespace ui
