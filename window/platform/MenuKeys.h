// Keyboard routes to the menu bar, and back, for a window whose captions
// carry no access keys, where stock Qt gives none (seen on Qt 6.4; not
// reported; no version gate):
// - under a global menu Qt hands the menu bar to the desktop and hides the
//   window's own, which the keys then cannot reach (NewInWindowMenuBar());
// - releasing Alt highlights the menu bar only under a style that turns Alt
//   navigation on (QStyle::SH_MenuBar_AltKeyNavigation): Fusion and Windows
//   do, Adwaita's styles (adwaita-qt6) do not;
// - Qt's widgets give F10 and Shift+F10 no meaning, and an Alt chord that no
//   access key takes types its letter into the text box;
// - a menu bar that kept the focus, with nothing highlighted, while its
//   window was away keeps it when the window comes back, and ignores keys.
// tests/window/menu_keys_test.cpp shows the Alt, F10, Shift+F10 and Alt
// chord faults of stock Qt on the Qt it runs on. The global menu shows only
// with a registrar on the session bus and the window's return only with a
// window manager: e2e.global_menu and e2e.menu_keys keep those roles.
//
// On Windows (Qt 6.8.2's platform plugin, tried under Wine with real keys)
// the F10, Alt chord and window's return routes are built, and the rest not:
// - Qt's Windows platform hands a menu bar to Windows only when asked
//   (-platform windows:menus=native; QWindowsTheme::createPlatformMenuBar),
//   so NewInWindowMenuBar() is not built;
// - the styles Qt has on Windows turn Alt navigation on (QWindowsStyle's,
//   which windowsvista and windows11 inherit, and QFusionStyle's styleHint):
//   releasing Alt highlights File, and Down opens it, so no style is set;
// - Qt passes an F10 press to the window as a key, which Windows then never
//   sees (QWindowsKeyMapper::translateKeyEventInternal), and no menu opens;
// - Qt gives Shift+F10 to Windows while no shortcut takes it, and Windows
//   answers with WM_CONTEXTMENU, from which Qt opens the text box's context
//   menu at the caret: openContextMenu() is not built;
// - Alt+E, which no access key takes, types "e" into the text box as on
//   Linux: Windows' WM_SYSCHAR gives the chord its letter;
// - the window's return is QMenuBar's and QApplication's, on every platform.
// window_wine.sh presses F10 and an Alt chord in the program under Wine.
#pragma once

#include <QObject>

class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

#ifndef _WIN32
// A menu bar that stays in its window, also on desktops with a global menu
// (KDE Plasma's, Unity's), so that the routes below reach it, for
// QMainWindow::setMenuBar() to take.
[[nodiscard]] QMenuBar* NewInWindowMenuBar(QWidget* window);
#endif

// Watches the text box's keys and the window's activation:
// - F10 opens the first menu with no item highlighted, so that a screen reader
//   names the menu before any item; Down then reaches the first item. Return
//   with no item highlighted is the menu's own: it highlights the first item
//   and runs nothing;
// - Shift+F10 opens the text box's context menu at the caret, as the Menu key
//   does (not on Windows, whose own does);
// - pressing and releasing Alt highlights the menu bar's first menu under
//   every style, also those that turn Alt navigation off (not on Windows,
//   whose styles all turn it on);
// - an Alt+letter chord, which elsewhere would open a menu by its access key,
//   is kept out of the text instead of typing the letter. Characters typed
//   with AltGr carry no Alt modifier and still reach the text;
// - a window activated again while the menu bar kept the focus with nothing
//   highlighted, after Alt or Esc, gives it back to the text box.
class MenuKeys : public QObject {
  Q_OBJECT

 public:
  MenuKeys(QMenuBar* menuBar, QMenu* firstMenu, QWidget* textBox, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool textKeyPress(const QKeyEvent* key);
#ifndef _WIN32
  void openContextMenu();
#endif
  void windowActivated();

  QMenuBar* const bar;
  QMenu* const first;
  QWidget* const text;
};
