// What a screen reader sees of a menu item that carries a shortcut.
//
// Qt's own menu item (QAccessibleMenuItem) gives no key binding, and its
// AT-SPI bridge then sends the item's accelerator text bare ("Ctrl+E"),
// which Orca 43 takes for a mnemonic and speaks only on request (seen on
// Qt 6.4.2; not reported). No version gate: qtsOwnMenuItemStillGivesTheShortcutBare
// (tests/window/accessible_menu_item_test.cpp) fails once Qt's own sends the
// accelerator field.
//
// Built off Windows only. Qt's UI Automation bridge reads no key binding:
// it gives an item's AccessKey property as Qt's own item's Accelerator text,
// the shortcut ("Ctrl+E"), and its Name as Qt's own, without '&'
// (qwindowsuiamainprovider.cpp's GetPropertyValue, Qt's qaccessiblemenu.cpp,
// Qt 6.8.2), so that there this interface would change nothing.
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

// Made by the factory (Accessibility.h) for an action in a QMenu that has a
// shortcut, no submenu and is no separator; every other item keeps Qt's own.
// It shows the item as Qt's own does (name, role, states, place, its one
// action), with the key binding AT-SPI readers expect of a menu item:
// "mnemonic;path;accelerator", the shortcut as the third field, which Orca
// speaks on arriving at the item.
class AccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  AccessibleMenuItem(QMenu* owner, QAction* action);

  [[nodiscard]] bool isValid() const override;
  [[nodiscard]] QObject* object() const override;
  [[nodiscard]] QWindow* window() const override;

  [[nodiscard]] QAccessibleInterface* parent() const override;
  [[nodiscard]] QAccessibleInterface* child(int index) const override;
  [[nodiscard]] int childCount() const override;
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
  [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;

  [[nodiscard]] QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  [[nodiscard]] QRect rect() const override;
  [[nodiscard]] QAccessible::Role role() const override;
  [[nodiscard]] QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  [[nodiscard]] QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  [[nodiscard]] QStringList keyBindingsForAction(const QString& actionName) const override;

 private:
  QPointer<QMenu> owner;
  QPointer<QAction> action;
};
