// The paragraph the box keeps shaped for the caret, through every way Qt
// replaces a document's text while the box keeps one: none of them may leave
// Qt holding a cursor the box freed. Meant for the sanitize preset, where a
// freed cursor read shows as a report and a failure; elsewhere the typing
// after each replacement reads it too, and crashes often enough.
#include <QApplication>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>
#include <functional>
#include <memory>

#include "document_cursors.h"
#include "window/TextBox.h"

namespace {

constexpr int Limit = 20;

// A document of its own for the box, laid out as a stock box's.
QTextDocument* OtherDocument(QObject* parent) {
  auto* other = new QTextDocument(parent);
  other->setDocumentLayout(new QPlainTextDocumentLayout(other));
  other->setPlainText(QString(2 * Limit, QLatin1Char('c')));
  return other;
}

using Replacement = std::function<void(TextBox&)>;

}  // namespace

Q_DECLARE_METATYPE(Replacement)

class TextBoxKeptParagraphTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void replacedTextLeavesNoFreedCursor_data();
  void replacedTextLeavesNoFreedCursor();
};

void TextBoxKeptParagraphTest::init() { QGuiApplication::styleHints()->setCursorFlashTime(100); }

void TextBoxKeptParagraphTest::replacedTextLeavesNoFreedCursor_data() {
  QTest::addColumn<Replacement>("replace");
  QTest::addColumn<QString>("typed");
  QTest::newRow("clear()") << Replacement([](TextBox& box) { box.clear(); })
                           << QStringLiteral("abc");
  QTest::newRow("setPlainText of nothing")
      << Replacement([](TextBox& box) { box.setPlainText(QString()); }) << QStringLiteral("abc");
  QTest::newRow("setPlainText of another text")
      << Replacement([](TextBox& box) { box.setPlainText(QStringLiteral("another text")); })
      << QStringLiteral("abc");
  QTest::newRow("setPlainText of another long text")
      << Replacement([](TextBox& box) { box.setPlainText(QString(3 * Limit, QLatin1Char('b'))); })
      << QStringLiteral("abc");
  QTest::newRow("setDocument") << Replacement([](TextBox& box) {
    box.setDocument(OtherDocument(&box));
    box.moveCursor(QTextCursor::End);
  }) << QStringLiteral("abc");
  QTest::newRow("setDocument, the box's own document deleted") << Replacement([](TextBox& box) {
    QTextDocument* own = box.document();
    box.setDocument(OtherDocument(&box));
    delete own;
    box.moveCursor(QTextCursor::End);
  }) << QStringLiteral("abc");
  QTest::newRow("undo back to empty")
      << Replacement([](TextBox& box) { box.document()->undo(); }) << QStringLiteral("abc");
  QTest::newRow("select all and delete") << Replacement([](TextBox& box) {
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
  }) << QStringLiteral("abc");
}

// A box of 20 holding 40 characters, shown, focused, the caret at the end:
// the caret's paragraph is kept. The text is replaced, then three keys typed
// and the box edited and undone: each edit walks Qt's cursors.
void TextBoxKeptParagraphTest::replacedTextLeavesNoFreedCursor() {
  QFETCH(Replacement, replace);
  QFETCH(QString, typed);
  auto box = std::make_unique<TextBox>(Limit);
  box->resize(300, 200);
  box->show();
  box->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(box.get()));
  box->setFocus();
  // Typed, so that undo has a step back to the empty box.
  QTest::keyClicks(box.get(), QString(2 * Limit, QLatin1Char('a')));
  box->moveCursor(QTextCursor::End);
  QCoreApplication::sendPostedEvents();
  box->viewport()->repaint();
  QVERIFY(box->document()->lastBlock().layout()->cacheEnabled());
  QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);

  replace(*box);
  QVERIFY(HoldsOnlyItsOwnCursors(box->document()));
  QTest::keyClicks(box.get(), typed);
  box->viewport()->repaint();
  QTest::keyClick(box.get(), Qt::Key_Backspace);
  QTest::keyClick(box.get(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(box.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  box->clear();
  QTest::keyClicks(box.get(), typed);
  QVERIFY(HoldsOnlyItsOwnCursors(box->document()));
  QVERIFY(box->toPlainText().endsWith(typed));
  box.reset();
}

QTEST_MAIN(TextBoxKeptParagraphTest)
#include "text_box_kept_paragraph_test.moc"
