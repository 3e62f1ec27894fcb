// The text events a screen reader hears of edits after characters beyond
// U+FFFF, in-process: the program's text box's in characters, as AT-SPI
// counts, through the program's own interface and event conversion, and a
// stock text box's beside them.
#include <QAccessible>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "window/TextBox.h"
#include "window/accessibility/Accessibility.h"

namespace {

// One text event as Qt's AT-SPI bridge takes it.
struct Heard {
  QAccessible::Event type;
  int position;
  QString removed;
  QString inserted;
  bool operator==(const Heard&) const = default;
};

char* toString(const Heard& h) {
  return qstrdup(qPrintable(QStringLiteral("(%1 at %2, removed \"%3\", inserted \"%4\")")
                                .arg(h.type == QAccessible::TextInserted  ? "insert"
                                     : h.type == QAccessible::TextRemoved ? "remove"
                                                                          : "update")
                                .arg(h.position)
                                .arg(h.removed, h.inserted)));
}

// The text events handed on, in place of Qt's bridge, from the handlers
// installed after this one.
QObject* listenedTo = nullptr;
QList<Heard> heard;

void Listen(QAccessibleEvent* event) {
  if (event->object() != listenedTo) return;
  switch (event->type()) {
    case QAccessible::TextInserted: {
      const auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
      heard.append({event->type(), e->changePosition(), QString(), e->textInserted()});
      break;
    }
    case QAccessible::TextRemoved: {
      const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
      heard.append({event->type(), e->changePosition(), e->textRemoved(), QString()});
      break;
    }
    case QAccessible::TextUpdated: {
      const auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
      heard.append({event->type(), e->changePosition(), e->textRemoved(), e->textInserted()});
      break;
    }
    default:
      break;
  }
}

const QString Grin = QString::fromUtf8("\xf0\x9f\x98\x80");
// Two emoji, then "abc": seven code units, five characters.
const QString Emoji = Grin + Grin + QStringLiteral("abc");

// How the box's interface came to be.
enum class Made {
  // As main makes the window: the program's interfaces installed, then the
  // box made, which asks for its interface as it sets up its document.
  AsMainMakesIt,
  // The box made first; the program's interface made later, when a screen
  // reader first asks, after the box's text control connected to the document.
  InterfaceAfterTheBox,
};

// Sets the text, then replaces the code units from `from` to `to` with
// `text`, as typing or deleting there does; gives what was heard of that
// edit.
QList<Heard> Edit(QPlainTextEdit* box, int from, int to, const QString& text) {
  box->setPlainText(Emoji);
  listenedTo = box;
  heard.clear();
  QTextCursor cursor(box->document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  cursor.insertText(text);
  listenedTo = nullptr;
  return heard;
}

}  // namespace

Q_DECLARE_METATYPE(Heard)
Q_DECLARE_METATYPE(Made)

class AccessibleTextEventsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void boxesHaveTheProgramsInterface_data();
  void boxesHaveTheProgramsInterface();
  void editsAreHeardInCharacters_data();
  void editsAreHeardInCharacters();
  void qtsOwnTextEventsStillCountCodeUnits();

 private:
  [[nodiscard]] TextBox* box(Made made) const {
    return made == Made::AsMainMakesIt ? madeAsMain.get() : interfaceLater.get();
  }

  std::unique_ptr<TextBox> madeAsMain;
  std::unique_ptr<TextBox> interfaceLater;
  QPlainTextEdit stock;
};

void AccessibleTextEventsTest::initTestCase() {
  // Qt's text boxes tell of edits only while a screen reader listens, as the
  // platform says; QAccessible::setActive() does not say so on Qt 6.4.
  QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
  QVERIFY(platform);
  platform->setActive(true);
  QVERIFY(QAccessible::isActive());
  // Installed first, so that the conversion hands its events on to it.
  QAccessible::installUpdateHandler(&Listen);
  // Made before the program's interfaces are installed, this box gets Qt's
  // own as it sets up its document; put away, it gives way to the program's
  // when next asked for.
  interfaceLater = std::make_unique<TextBox>(6553);
  QAccessible::deleteAccessibleInterface(
      QAccessible::uniqueId(QAccessible::queryAccessibleInterface(interfaceLater.get())));
  InstallAccessibleInterfaces();
  madeAsMain = std::make_unique<TextBox>(6553);
  // A screen reader has asked for each box's interface before it edits.
  QVERIFY(QAccessible::queryAccessibleInterface(interfaceLater.get()));
  QVERIFY(QAccessible::queryAccessibleInterface(&stock));
}

void AccessibleTextEventsTest::boxesHaveTheProgramsInterface_data() {
  QTest::addColumn<Made>("made");
  QTest::newRow("made as main makes it") << Made::AsMainMakesIt;
  QTest::newRow("interface after the box") << Made::InterfaceAfterTheBox;
}

// The program's interface counts "😀😀abc" as five characters, Qt's own as
// seven code units.
void AccessibleTextEventsTest::boxesHaveTheProgramsInterface() {
#ifdef _WIN32
  QSKIP("offsets in characters are AT-SPI's; UI Automation counts code units, which accessible_text_offsets_test checks");
#endif
  QFETCH(Made, made);
  box(made)->setPlainText(Emoji);
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(box(made));
  QVERIFY(shown && shown->textInterface());
  QCOMPARE(shown->textInterface()->characterCount(), 5);
}

void AccessibleTextEventsTest::editsAreHeardInCharacters_data() {
  QTest::addColumn<Made>("made");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("to");
  QTest::addColumn<QString>("text");
  QTest::addColumn<Heard>("expected");
  const std::pair<Made, const char*> boxes[] = {
      {Made::AsMainMakesIt, "made as main makes it"},
      {Made::InterfaceAfterTheBox, "interface after the box"}};
  // Clang 14 captures no structured binding in a lambda.
  for (const auto& kind : boxes) {
    const Made made = kind.first;
    const char* how = kind.second;
    const auto row = [how](const char* edit) -> QTestData& {
      return QTest::addRow("%s, %s", how, edit);
    };
    row("z typed after the emoji")
        << made << 7 << 7 << "z" << Heard{QAccessible::TextInserted, 5, QString(), "z"};
    row("an emoji typed between them")
        << made << 2 << 2 << Grin << Heard{QAccessible::TextInserted, 1, QString(), Grin};
    // A removal is told as a space a character removed.
    row("the second emoji deleted")
        << made << 2 << 4 << "" << Heard{QAccessible::TextRemoved, 1, " ", QString()};
    row("both emoji and a deleted")
        << made << 0 << 5 << "" << Heard{QAccessible::TextRemoved, 0, "   ", QString()};
    row("a replaced by an emoji")
        << made << 4 << 5 << Grin << Heard{QAccessible::TextUpdated, 2, " ", Grin};
    row("the first emoji replaced by b")
        << made << 0 << 2 << "b" << Heard{QAccessible::TextUpdated, 0, " ", "b"};
  }
}

void AccessibleTextEventsTest::editsAreHeardInCharacters() {
#ifdef _WIN32
  QSKIP("offsets in characters are AT-SPI's; UI Automation counts code units, which accessible_text_offsets_test checks");
#endif
  QFETCH(Made, made);
  QFETCH(int, from);
  QFETCH(int, to);
  QFETCH(QString, text);
  QFETCH(Heard, expected);
  QCOMPARE(Edit(box(made), from, to, text), QList<Heard>{expected});
}

// Qt's own text box tells of an edit at its place in code units, which the
// bridge sends on as an offset in characters: z typed after "😀😀abc" is
// told at 7 where AT-SPI counts 5. Should a release tell it in characters,
// this fails, and AccessibleTextEvents can go.
void AccessibleTextEventsTest::qtsOwnTextEventsStillCountCodeUnits() {
  QCOMPARE(Edit(&stock, 7, 7, QStringLiteral("z")),
           QList<Heard>{(Heard{QAccessible::TextInserted, 7, QString(), "z"})});
}

QTEST_MAIN(AccessibleTextEventsTest)
#include "accessible_text_events_test.moc"
