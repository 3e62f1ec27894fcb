// The text box's two regimes: a text within the limit, as the commands count
// it, wraps at word boundaries and keeps its layout; a longer one wraps
// anywhere, and in a paragraph beyond the limit the caret does not blink and
// the layout keeps little.
#include <QApplication>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <malloc.h>

#include "window/TextBox.h"

namespace {

constexpr int Limit = 20;

// Bytes the program holds from the heap, whatever the allocator keeps cached.
long HeapInUseKiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

}  // namespace

class TextBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void wrapsAndKeepsByLengthAsTheCommandsCountIt_data();
  void wrapsAndKeepsByLengthAsTheCommandsCountIt();
  void wrapsAtWordsAgainOnceBackWithinTheLimit();
  void caretStopsBlinkingInAParagraphBeyondTheLimit();
  void flashTimeIsLeftToThePlatform();
  void editedParagraphKeepsItsLayoutByLengthBeforeAnyPaint();
  void editedParagraphKeepsItsLayoutOnlyWithinTheLimit_data();
  void editedParagraphKeepsItsLayoutOnlyWithinTheLimit();
  void millionCharacterParagraphKeepsLittleOfItsLayout();

 private:
  static void showAndPaint(TextBox& box);
};

void TextBoxTest::showAndPaint(TextBox& box) {
  box.resize(300, 200);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  box.setFocus();
  QCoreApplication::sendPostedEvents();
  box.viewport()->repaint();
}

void TextBoxTest::wrapsAndKeepsByLengthAsTheCommandsCountIt_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("within");
  QTest::newRow("empty") << QString() << true;
  QTest::newRow("the limit") << QString(Limit, QLatin1Char('a')) << true;
  QTest::newRow("one over") << QString(Limit + 1, QLatin1Char('a')) << false;
  // 17 letters and 2 line breaks count 21; shown, they are 19 characters.
  QTest::newRow("line breaks count two") << QStringLiteral("aaaaaa\naaaaaa\naaaaa") << false;
  QTest::newRow("line breaks, the limit") << QStringLiteral("aaaaaa\naaaaaa\naaaa") << true;
  QTest::newRow("pairs, the limit") << QStringLiteral("\U0001F600").repeated(Limit / 2) << true;
  QTest::newRow("pairs, one over")
      << QStringLiteral("\U0001F600").repeated(Limit / 2) + QLatin1Char('a') << false;
}

void TextBoxTest::wrapsAndKeepsByLengthAsTheCommandsCountIt() {
  QFETCH(QString, text);
  QFETCH(bool, within);
  TextBox box(QStringLiteral("The Text"), Limit);
  box.setPlainText(text);
  showAndPaint(box);
  QCOMPARE(box.beyondLimit(), !within);
  QCOMPARE(box.document()->defaultTextOption().wrapMode(),
           within ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere);
  // Every paragraph of a text within the limit keeps what it shaped.
  if (within) {
    for (QTextBlock block = box.document()->firstBlock(); block.isValid(); block = block.next())
      QVERIFY(block.layout()->cacheEnabled());
  }
}

void TextBoxTest::wrapsAtWordsAgainOnceBackWithinTheLimit() {
  TextBox box(QString(Limit + 1, QLatin1Char('a')), Limit);
  showAndPaint(box);
  QCOMPARE(box.document()->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
  box.moveCursor(QTextCursor::End);
  QTest::keyClick(&box, Qt::Key_Backspace);
  QCOMPARE(box.document()->defaultTextOption().wrapMode(),
           QTextOption::WrapAtWordBoundaryOrAnywhere);
  QTest::keyClick(&box, Qt::Key_B);
  QCOMPARE(box.document()->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
}

void TextBoxTest::caretStopsBlinkingInAParagraphBeyondTheLimit() {
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  QVERIFY(flashTime > 0);
  const QString paragraph = QStringLiteral("attack at dawn ").repeated(10);
  TextBox box(QStringLiteral("short\n") + paragraph, Limit);
  showAndPaint(box);
  // The caret stands at the start, in the short paragraph.
  QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
  box.moveCursor(QTextCursor::End);
  box.viewport()->repaint();
  QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
  QVERIFY(box.document()->lastBlock().layout()->cacheEnabled());
  box.moveCursor(QTextCursor::Start);
  box.viewport()->repaint();
  QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
  // Left for the short paragraph, the long one lets its layout go at once.
  QVERIFY(!box.document()->lastBlock().layout()->cacheEnabled());
}

// The flash time is the application's, not a box's: a box shown while another
// has stopped its caret still blinks, and once the boxes are gone the platform
// decides the flash time again.
void TextBoxTest::flashTimeIsLeftToThePlatform() {
  QStyleHints* hints = QGuiApplication::styleHints();
  const int platform = hints->cursorFlashTime();
  QVERIFY(platform > 0);
  {
    TextBox beyond(QString(Limit + 1, QLatin1Char('a')), Limit);
    showAndPaint(beyond);
    QCOMPARE(hints->cursorFlashTime(), 0);
    TextBox within(QStringLiteral("short"), Limit);
    showAndPaint(within);
    QCOMPARE(hints->cursorFlashTime(), platform);
    beyond.viewport()->repaint();
    QCOMPARE(hints->cursorFlashTime(), 0);
  }
  QCOMPARE(hints->cursorFlashTime(), platform);
  // Handing the choice back to the platform changes nothing: no value is left set.
  QSignalSpy changes(hints, &QStyleHints::cursorFlashTimeChanged);
  hints->setCursorFlashTime(-1);
  QCOMPARE(changes.count(), 0);
}

// An edit inside a paragraph already laid out lays it out again at once, before
// any paint: set beyond the limit, it does not keep its layout; cut back within
// the limit, it does.
void TextBoxTest::editedParagraphKeepsItsLayoutByLengthBeforeAnyPaint() {
  TextBox box(QString(Limit + 1, QLatin1Char('a')), Limit);
  const QTextLayout* layout = box.document()->firstBlock().layout();
  QVERIFY(!layout->cacheEnabled());
  box.moveCursor(QTextCursor::End);
  QTest::keyClick(&box, Qt::Key_Backspace);
  QVERIFY(layout->cacheEnabled());
}

void TextBoxTest::editedParagraphKeepsItsLayoutOnlyWithinTheLimit_data() {
  QTest::addColumn<QTestEventList>("edits");
  QTest::addColumn<bool>("keeps");
  QTestEventList replaced;
  replaced.addKeyClick(Qt::Key_A, Qt::ControlModifier);
  replaced.addKeyClick(Qt::Key_Delete);
  replaced.addKeyClicks(QStringLiteral("hello"));
  QTest::newRow("replaced by a word") << replaced << true;
  QTestEventList toTheLimit;
  toTheLimit.addKeyClick(Qt::Key_End);
  for (int i = 0; i < 10; ++i) toTheLimit.addKeyClick(Qt::Key_Backspace);
  QTest::newRow("cut to the limit") << toTheLimit << true;
  QTestEventList toOneOver;
  toOneOver.addKeyClick(Qt::Key_End);
  for (int i = 0; i < 9; ++i) toOneOver.addKeyClick(Qt::Key_Backspace);
  QTest::newRow("cut to one over") << toOneOver << false;
}

// A paragraph beyond the limit keeps its layout for a while; edited back within
// the limit, it keeps it for good.
void TextBoxTest::editedParagraphKeepsItsLayoutOnlyWithinTheLimit() {
  QFETCH(QTestEventList, edits);
  QFETCH(bool, keeps);
  const QString paragraph(Limit + 10, QLatin1Char('a'));
  TextBox box(paragraph, Limit);
  showAndPaint(box);
  // Painted after the edited box, this one lets its paragraph's layout go
  // after the edited one would.
  TextBox witness(paragraph, Limit);
  showAndPaint(witness);
  edits.simulate(&box);
  QCoreApplication::sendPostedEvents();
  box.viewport()->repaint();
  const QTextLayout* layout = box.document()->firstBlock().layout();
  QVERIFY(layout->cacheEnabled());
  witness.viewport()->repaint();
  QTRY_VERIFY_WITH_TIMEOUT(!witness.document()->firstBlock().layout()->cacheEnabled(), 10000);
  QCOMPARE(layout->cacheEnabled(), keeps);
}

// Measured for the caret, a paragraph of a million characters holds about
// 36 MB; once it is shown and left alone, the text box holds a tenth of that.
void TextBoxTest::millionCharacterParagraphKeepsLittleOfItsLayout() {
#if defined(__SANITIZE_ADDRESS__)
  QSKIP("AddressSanitizer's allocator reports no heap in use");
#endif
  const QString words = QStringLiteral("attack at dawn and keep the plans of the fort hidden ");
  const QString text = words.repeated(1000 * 1000 / words.size());
  TextBox box(QString(), 6553);
  showAndPaint(box);
  const long before = HeapInUseKiB();
  box.setPlainText(text);
  box.moveCursor(QTextCursor::End);
  QCoreApplication::sendPostedEvents();
  box.viewport()->repaint();
  qInfo("a paragraph of %lld characters shown: heap in use %+ld KiB",
        static_cast<long long>(text.size()), HeapInUseKiB() - before);
  // The text itself takes 2 KiB a thousand characters, its lines a little more.
  QTRY_VERIFY2_WITH_TIMEOUT(HeapInUseKiB() - before < 8 * 1024,
                            qPrintable(QString::number(HeapInUseKiB() - before)), 10000);
  qInfo("left alone: heap in use %+ld KiB", HeapInUseKiB() - before);
}

QTEST_MAIN(TextBoxTest)
#include "text_box_test.moc"
