// The menu items as a screen reader sees them, in-process: the File menu's
// items with the key binding Qt's AT-SPI bridge sends for them, their names
// as Qt's own gives them, which items get the program's own interface, and
// Qt's own item beside them.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QtTest>
#include <memory>

#include "window/Form1.h"
#include "window/accessibility/Accessibility.h"
#include "window/accessibility/AccessibleMenuItem.h"

namespace {

// The interface a menu gives its item: Qt's menu asks for the action's own
// and makes its own item where there is none.
QAccessibleInterface* Item(QMenu* menu, QAction* action) {
  return QAccessible::queryAccessibleInterface(menu)->child(
      static_cast<int>(menu->actions().indexOf(action)));
}

// The key binding Qt's AT-SPI bridge sends for an item's press action
// (GetKeyBinding, atspiadaptor.cpp): the interface's bindings joined with
// ';', or, where it gives none, its accelerator text.
QString SentBinding(QAccessibleInterface* item) {
  QStringList bindings;
  if (QAccessibleActionInterface* actions = item->actionInterface())
    bindings = actions->keyBindingsForAction(QAccessibleActionInterface::pressAction());
  if (bindings.isEmpty() && !item->text(QAccessible::Accelerator).isEmpty())
    bindings.append(item->text(QAccessible::Accelerator));
  return bindings.join(u';');
}

}  // namespace

class AccessibleMenuItemTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();

  void fileMenuItemsGiveTheShortcutAsAccelerator_data();
  void fileMenuItemsGiveTheShortcutAsAccelerator();
  void namesReadAmpersandsAsQtsOwn_data();
  void namesReadAmpersandsAsQtsOwn();
  void onlyItemsWithAShortcutGetTheirOwn_data();
  void onlyItemsWithAShortcutGetTheirOwn();
  void qtsOwnMenuItemStillGivesTheShortcutBare();

 private:
  std::unique_ptr<QMenu> stockMenu;
  QAccessibleInterface* stockItem = nullptr;
  std::unique_ptr<Form1> form;
};

void AccessibleMenuItemTest::initTestCase() {
  // Qt's own item, made before the program's interfaces are installed: an
  // action keeps the interface it first gets.
  stockMenu = std::make_unique<QMenu>();
  QAction* encrypt = stockMenu->addAction(QStringLiteral("Encrypt Text"));
  encrypt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  stockItem = Item(stockMenu.get(), encrypt);
  QVERIFY(stockItem);
  QVERIFY(!dynamic_cast<AccessibleMenuItem*>(stockItem));
  InstallAccessibleInterfaces();
  form = std::make_unique<Form1>();
}

void AccessibleMenuItemTest::cleanupTestCase() {
  form.reset();
  stockMenu.reset();
}

void AccessibleMenuItemTest::fileMenuItemsGiveTheShortcutAsAccelerator_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("binding");
  QTest::newRow("Encrypt Text") << "mnuET" << "Encrypt Text" << ";;Ctrl+E";
  QTest::newRow("Decrypt Text") << "mnuDT" << "Decrypt Text" << ";;Ctrl+D";
}

// "mnemonic;path;accelerator": no mnemonic, no path, the shortcut.
void AccessibleMenuItemTest::fileMenuItemsGiveTheShortcutAsAccelerator() {
  QFETCH(QString, item);
  QFETCH(QString, name);
  QFETCH(QString, binding);
  auto* menu = form->findChild<QMenu*>(QStringLiteral("mnuFile"));
  QAccessibleInterface* shown = Item(menu, form->findChild<QAction*>(item));
  QVERIFY(shown);
  QCOMPARE(shown->text(QAccessible::Name), name);
  QCOMPARE(shown->role(), QAccessible::MenuItem);
  QCOMPARE(SentBinding(shown), binding);
}

void AccessibleMenuItemTest::namesReadAmpersandsAsQtsOwn_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("name");
  QTest::newRow("no ampersand") << "Encrypt Text" << "Encrypt Text";
  QTest::newRow("a mnemonic") << "&Encrypt Text" << "Encrypt Text";
  QTest::newRow("an ampersand, then a mnemonic") << "Save && &Quit" << "Save & Quit";
  QTest::newRow("an ampersand first") << "&&Save" << "&Save";
  QTest::newRow("an ampersand, then a mnemonic, unspaced") << "A&&&B" << "A&B";
  QTest::newRow("two ampersands, then a mnemonic") << "A&&&&&B" << "A&&B";
  QTest::newRow("a second mnemonic mark stays") << "&Save &Quit" << "Save &Quit";
  QTest::newRow("an ampersand at the end stays") << "Save &" << "Save &";
  QTest::newRow("ampersands only") << "&&&&" << "&&";
  QTest::newRow("empty") << "" << "";
}

// The program's item (with a shortcut) and Qt's own (without) name the same
// caption alike.
void AccessibleMenuItemTest::namesReadAmpersandsAsQtsOwn() {
  QFETCH(QString, caption);
  QFETCH(QString, name);
  QMenu menu;
  QAction* own = menu.addAction(caption);
  own->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  QAction* stock = menu.addAction(caption);
  QAccessibleInterface* ownItem = Item(&menu, own);
  QAccessibleInterface* stockItem = Item(&menu, stock);
  QVERIFY(dynamic_cast<AccessibleMenuItem*>(ownItem));
  QVERIFY(stockItem && !dynamic_cast<AccessibleMenuItem*>(stockItem));
  QCOMPARE(ownItem->text(QAccessible::Name), name);
  QCOMPARE(stockItem->text(QAccessible::Name), name);
}

void AccessibleMenuItemTest::onlyItemsWithAShortcutGetTheirOwn_data() {
  QTest::addColumn<bool>("shortcut");
  QTest::addColumn<bool>("submenu");
  QTest::addColumn<bool>("separator");
  QTest::addColumn<bool>("own");
  QTest::newRow("an item with a shortcut") << true << false << false << true;
  QTest::newRow("an item without a shortcut") << false << false << false << false;
  QTest::newRow("a submenu with a shortcut") << true << true << false << false;
  QTest::newRow("a separator with a shortcut") << true << false << true << false;
}

// Every item but one with a shortcut, no submenu and no separator keeps
// Qt's own interface.
void AccessibleMenuItemTest::onlyItemsWithAShortcutGetTheirOwn() {
  QFETCH(bool, shortcut);
  QFETCH(bool, submenu);
  QFETCH(bool, separator);
  QFETCH(bool, own);
  QMenu menu;
  QMenu sub;
  QAction* action = menu.addAction(QStringLiteral("Item"));
  if (shortcut) action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  if (submenu) action->setMenu(&sub);
  action->setSeparator(separator);
  QAccessibleInterface* shown = Item(&menu, action);
  QVERIFY(shown);
  QCOMPARE(dynamic_cast<AccessibleMenuItem*>(shown) != nullptr, own);
}

// Qt's own item gives no key binding, so the bridge sends the accelerator
// text alone, which screen readers take for a mnemonic. Should a release
// send the accelerator field, this fails, and AccessibleMenuItem can go.
void AccessibleMenuItemTest::qtsOwnMenuItemStillGivesTheShortcutBare() {
  QCOMPARE(SentBinding(stockItem), QStringLiteral("Ctrl+E"));
}

QTEST_MAIN(AccessibleMenuItemTest)
#include "accessible_menu_item_test.moc"
