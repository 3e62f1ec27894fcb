// What stock Qt gives the keyboard routes that MenuKeys mends, in a window of
// Form1's shape: a text box with the focus under a menu bar whose one menu's
// caption carries no access key. Each row shows a route that stock Qt still
// lacks on the Qt it runs on; a row that fails says that Qt now gives that
// route itself, and the part of window/platform/MenuKeys that the row names
// can go. The menu bar handed to a global menu shows only with a registrar on
// the session bus and a desktop's platform theme: e2e.global_menu keeps that
// role for NewInWindowMenuBar().
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QtTest>

namespace {

// What a user sees after the keys: the menu bar's highlighted caption, the
// menus that opened, the text.
struct Seen {
  QString highlighted, opened, text;
  bool operator==(const Seen&) const = default;
};

char* toString(const Seen& seen) {
  return QTest::toString(QStringLiteral("highlighted '%1', opened '%2', text '%3'")
                             .arg(seen.highlighted, seen.opened, seen.text));
}

// A key pressed, or a chord of one key with modifiers, pressed and released
// in the text box.
struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

}  // namespace

Q_DECLARE_METATYPE(QList<Key>)

class MenuKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void stockQtStillLacksTheRoute_data();
  void stockQtStillLacksTheRoute();
};

void MenuKeysTest::stockQtStillLacksTheRoute_data() {
  QTest::addColumn<QString>("style");
  QTest::addColumn<QList<Key>>("keys");
  QTest::addColumn<Seen>("stock");
  const QString fusion = QStringLiteral("Fusion");
  // MenuKeys' AltNavigationStyle: Adwaita's styles (adwaita-qt6), unlike
  // Fusion and Windows, turn Alt navigation off
  // (QStyle::SH_MenuBar_AltKeyNavigation).
  QTest::newRow("Adwaita: Alt pressed and released highlights nothing (AltNavigationStyle)")
      << QStringLiteral("Adwaita") << QList<Key>{{Qt::Key_Alt, Qt::AltModifier, {}}}
      << Seen{{}, {}, {}};
  // MenuKeys' F10 route (textKeyPress).
  QTest::newRow("F10 opens no menu (textKeyPress, F10)")
      << fusion << QList<Key>{{Qt::Key_F10, {}, {}}} << Seen{{}, {}, {}};
  // MenuKeys' Shift+F10 route (openContextMenu).
  QTest::newRow("Shift+F10 opens no context menu (openContextMenu)")
      << fusion << QList<Key>{{Qt::Key_F10, Qt::ShiftModifier, {}}} << Seen{{}, {}, {}};
  // MenuKeys' Alt chords (textKeyPress): no access key takes the chord, and
  // the text box types its letter.
  QTest::newRow("Alt+E types its letter (textKeyPress, Alt chords)")
      << fusion << QList<Key>{{Qt::Key_E, Qt::AltModifier, QStringLiteral("e")}}
      << Seen{{}, {}, QStringLiteral("e")};
}

void MenuKeysTest::stockQtStillLacksTheRoute() {
  QFETCH(QString, style);
#ifdef _WIN32
  if (style == QLatin1String("Adwaita")) QSKIP("Adwaita's styles are Linux desktops' own");
  if (QByteArray(QTest::currentDataTag()).startsWith("Shift+F10"))
    QSKIP("Qt's Windows platform hands Shift+F10 to Windows, whose context menu message opens "
          "the text box's own menu, and MenuKeys' route is not built there");
#endif
  QFETCH(QList<Key>, keys);
  QFETCH(Seen, stock);
  // The application's style, which a new menu bar asks about Alt; the
  // application owns it and deletes the one it replaces.
  const QString tests = QApplication::style()->name();
  QStyle* const chosen = QStyleFactory::create(style);
  QVERIFY2(chosen, qPrintable(style + QStringLiteral(" is not installed")));
  QApplication::setStyle(chosen);
  const auto restore = qScopeGuard([&tests] { QApplication::setStyle(tests); });
  QMainWindow window;
  auto* text = new QPlainTextEdit(&window);
  window.setCentralWidget(text);
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
  file->addAction(QStringLiteral("Encrypt Text"));
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  text->setFocus();

  // A menu opened as a popup, or run modal by a context menu event, is
  // noted and closed, so that the keys after it reach the text box again.
  QStringList opened;
  QTimer closer;
  connect(&closer, &QTimer::timeout, this, [&opened] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    opened << (menu->title().isEmpty() ? QStringLiteral("context menu") : menu->title());
    menu->close();
  });
  closer.start(0);
  for (const Key& key : keys) {
    QTest::sendKeyEvent(QTest::Press, text, key.key, key.text, key.modifiers);
    QTest::sendKeyEvent(QTest::Release, text, key.key, key.text,
                        key.key == Qt::Key_Alt ? Qt::NoModifier : key.modifiers);
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  closer.stop();
  QAction* active = window.menuBar()->activeAction();
  const Seen seen{active ? active->text() : QString(), opened.join(u','), text->toPlainText()};
  QCOMPARE(seen, stock);
}

QTEST_MAIN(MenuKeysTest)
#include "menu_keys_test.moc"
