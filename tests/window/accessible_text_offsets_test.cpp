// The text box's accessible offsets count what the platform's bridge counts:
// characters (code points) for AT-SPI on Linux, UTF-16 code units for UI
// Automation on Windows, where the box answers as Qt's own plain text
// interface does. Built and run on both; under Wine on Windows.
#include <QAccessible>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "window/TextBox.h"
#include "window/accessibility/Accessibility.h"

class AccessibleTextOffsetsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void offsetsInTheBridgesUnits_data();
  void offsetsInTheBridgesUnits();
};

void AccessibleTextOffsetsTest::initTestCase() { InstallAccessibleInterfaces(); }

namespace {

// Two characters beyond U+FFFF, then three within it.
QString TwoEmojiThenAbc() {
  return QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80" "abc");
}

}  // namespace

// Each row gives the box's count, the caret at the end, and where offset 2
// puts Qt's cursor: the answers in the units of the platform's bridge.
void AccessibleTextOffsetsTest::offsetsInTheBridgesUnits_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("caretAtEnd");
  QTest::addColumn<int>("positionOfOffset2");
  QTest::addColumn<QString>("firstTwo");

  const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
  QTest::newRow("within U+FFFF, the same to both") << "abcde" << 5 << 5 << 2 << "ab";
  // By the platform, not by the converter's own BridgeCountsCharacters.
#ifdef _WIN32
  QTest::newRow("beyond U+FFFF, code units for UI Automation")
      << TwoEmojiThenAbc() << 7 << 7 << 2 << emoji;
#else
  QTest::newRow("beyond U+FFFF, characters for AT-SPI")
      << TwoEmojiThenAbc() << 5 << 5 << 4 << emoji + emoji;
#endif
}

void AccessibleTextOffsetsTest::offsetsInTheBridgesUnits() {
  QFETCH(QString, text);
  QFETCH(int, count);
  QFETCH(int, caretAtEnd);
  QFETCH(int, positionOfOffset2);
  QFETCH(QString, firstTwo);

  auto box = std::make_unique<TextBox>(6553, nullptr);
  box->setPlainText(text);
  box->moveCursor(QTextCursor::End);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box.get());
  QVERIFY(accessible);
  QAccessibleTextInterface* offsets = accessible->textInterface();
  QVERIFY(offsets);
  QCOMPARE(offsets->characterCount(), count);
  QCOMPARE(offsets->cursorPosition(), caretAtEnd);
  QCOMPARE(offsets->text(0, 2), firstTwo);
  QCOMPARE(offsets->text(0, count), text);
  offsets->setCursorPosition(2);
  QCOMPARE(box->textCursor().position(), positionOfOffset2);
  QCOMPARE(offsets->cursorPosition(), 2);
}

QTEST_MAIN(AccessibleTextOffsetsTest)
#include "accessible_text_offsets_test.moc"
