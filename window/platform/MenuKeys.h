// Keyboard routes to the menu bar, and back, for a window whose captions
// carry no access keys.
#pragma once

#include <QObject>

class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

// A menu bar that stays in its window, also on desktops with a global menu
// (KDE Plasma's, Unity's), so that the routes below reach it, for
// QMainWindow::setMenuBar() to take.
[[nodiscard]] QMenuBar* NewInWindowMenuBar(QWidget* window);

// Watches the text box's keys and the window's activation:
// - F10 opens the first menu with no item highlighted, so that a screen reader
//   names the menu before any item; Down then reaches the first item. Return
//   with no item highlighted is the menu's own: it highlights the first item
//   and runs nothing;
// - Shift+F10 opens the text box's context menu at the caret, as the Menu key
//   does;
// - pressing and releasing Alt highlights the menu bar's first menu under
//   every style, also those that turn Alt navigation off;
// - an Alt+letter chord, which elsewhere would open a menu by its access key,
//   is kept out of the text instead of typing the letter. Characters typed
//   with AltGr carry no Alt modifier and still reach the text;
// - a window activated again while the menu bar kept the focus with nothing
//   highlighted, after Alt or Esc, gives it back to the text box.
class MenuKeys : public QObject {
  Q_OBJECT

 public:
  MenuKeys(QMenuBar* bar, QMenu* first, QWidget* text, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool textKeyPress(const QKeyEvent* key);
  void openContextMenu();
  void windowActivated();

  QMenuBar* bar_;
  QMenu* first_;
  QWidget* text_;
};
