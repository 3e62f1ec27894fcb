// Keyboard routes to the menu bar for a window whose captions carry no access
// keys.
#pragma once

#include <QObject>

class QMenu;
class QMenuBar;

// Watches the text box's keys:
// - F10 opens the first menu with its first item highlighted, as on other
//   desktops;
// - an Alt+letter chord, which elsewhere would open a menu by its access key,
//   is kept out of the text instead of typing the letter. Characters typed
//   with AltGr carry no Alt modifier and still reach the text.
class MenuKeys : public QObject {
  Q_OBJECT

 public:
  MenuKeys(QMenuBar* bar, QMenu* first, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openFirstMenu();

  QMenuBar* bar_;
  QMenu* first_;
};
