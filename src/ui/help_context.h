#pragma once
// Help context ids for F1. The program gives a window, a control or a menu item the
// help topic it stands for, and where a topic's page covers more than it, the section of
// the page it is about; F1 then opens the topic of the highlighted menu item, or else of
// the active window, through the help object.

#include <string>

#include <QObject>

class QAction;
class QEvent;
class QWidget;

namespace ui {

class HelpFacility;

// The dynamic properties that carry a help context id and its section (an anchor on the
// topic's page).
inline constexpr const char* kHelpContextProperty = "helpContextId";
inline constexpr const char* kHelpSectionProperty = "helpSection";

void SetHelpContext(QWidget& widget, int topic);
void SetHelpContext(QAction& action, int topic, const std::string& section = {});
// The object's own help context id; 0 when it has none.
int HelpContext(const QObject& object);

// A help topic and the section of its page to open at; empty: the top of the page.
struct HelpRequest {
  int topic = 0;
  std::string section;
  bool operator==(const HelpRequest&) const = default;
};

// What F1 opens for a key press that reached receiver: with a menu popped up, the
// highlighted item's id, else that of the nearest menu up the chain that has one; with
// no menu, the nearest id of receiver and its ancestors within its window (receiver
// empty: the focus widget, else the active window). Topic 0 when nothing carries an id.
// The section is that of the object whose id it is.
HelpRequest HelpForHelpKey(QWidget* receiver);

// An application-wide event filter that answers F1 with ShowHelp(HelpForHelpKey):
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
