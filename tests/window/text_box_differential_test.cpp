// The text box's caches against the same facts found afresh, after every step
// of a random but fixed walk of edits (a fixed seed, a fixed number of steps):
// inserts, removals, undo and redo, setPlainText, clear, paste, input-method
// commits, Backspace, Delete, Return, Shift+Enter and Ctrl+Backspace, in texts
// made to straddle the run bound. After each step:
// - the counted length, and whether it is beyond the limit;
// - each paragraph's verdict on its runs and the wrap mode it is laid out in,
//   against the scanner on the paragraph's text and a box given the text anew;
// - the characters beyond U+FFFF, as the accessibility converter keeps them;
// - the caret's paragraph kept, and no cursor the document holds freed.
// At the commands' limit and at a small one.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <functional>
#include <memory>

#include "cipher/cipher.h"
#include "document_cursors.h"
#include "window/TextBox.h"
#include "window/accessibility/CharacterOffsets.h"
#include "window/platform/UnbreakableRuns.h"
#include "wrap_modes.h"

namespace {

constexpr qsizetype Bound = LongestWordWrappedRun;
constexpr int Steps = 800;

const QString ThaiWords =
    QStringLiteral("ภาษาไทยเป็นภาษาที่มีเอกลักษณ์เฉพาะตัวและมีประวัติศาสตร์ยาวนานคนไทยใช้ภาษานี้ในการสื่อสารทุกวัน");
const QString EnglishWords =
    QStringLiteral("attack at dawn and keep the plans of the fort hidden from the guards ");

// The text as the commands read it, every line break as CR LF.
qsizetype CountedAfresh(const TextBox& box) {
  return box.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).size();
}

// What the scanner finds in each paragraph's text: a or w, as WrapModes gives them.
QString ModesAfresh(const QTextDocument& document) {
  QString modes;
  for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
    modes += HasRunLongerThan(block.text(), Bound) ? u'a' : u'w';
  return modes;
}

class Walk {
 public:
  explicit Walk(quint32 seed) : random(seed) {}

  int below(int n) { return n <= 0 ? 0 : static_cast<int>(random.bounded(n)); }

  // Text of one kind: a run with no break near the bound, Thai without
  // spaces, English words, or one character that matters to the caches.
  QString text() {
    switch (below(6)) {
      case 0: {
        const int length = below(4) == 0 ? 1 + below(200) : 900 + below(250);
        return QStringLiteral("3f9a0c1be7d24a86").repeated(length / 16 + 1).left(length);
      }
      case 1:
        return slice(ThaiWords.repeated(20), 1 + below(1200));
      case 2:
        return slice(EnglishWords.repeated(20), 1 + below(600));
      default: {
        static const QStringList specials = {
            QStringLiteral(" "),      QStringLiteral("\n"), QString(QChar::LineSeparator),
            QStringLiteral("\u00A0"), QStringLiteral("-"),  QStringLiteral("\U0001F600"),
            QStringLiteral("가"),     QStringLiteral("\t"), QStringLiteral("x\U0001D400y")};
        return specials[below(static_cast<int>(specials.size()))];
      }
    }
  }

 private:
  QString slice(const QString& source, int length) {
    const int start = below(static_cast<int>(source.size()) - length);
    return source.mid(start, length);
  }

  QRandomGenerator random;
};

}  // namespace

class TextBoxDifferentialTest : public QObject {
  Q_OBJECT

 private slots:
  void cachesMatchWhatIsFoundAfresh_data();
  void cachesMatchWhatIsFoundAfresh();
};

void TextBoxDifferentialTest::cachesMatchWhatIsFoundAfresh_data() {
  QTest::addColumn<int>("limit");
  QTest::addColumn<quint32>("seed");
  QTest::newRow("the commands' limit") << static_cast<int>(cipher::MaxTextLength) << 20260103u;
  QTest::newRow("a limit of 20") << 20 << 7u;
}

void TextBoxDifferentialTest::cachesMatchWhatIsFoundAfresh() {
  QFETCH(int, limit);
  QFETCH(quint32, seed);
  TextBox box(limit);
  // Made before any edit, as the box's accessible interface makes it.
  CharacterOffsets* offsets = CharacterOffsets::of(box.document());
  box.resize(513, 345);
  box.show();
  box.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&box));
  box.setFocus();
  Walk walk(seed);

  const auto caretTo = [&box](int position) {
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(position);
    box.setTextCursor(cursor);
  };
  const auto length = [&box] { return box.document()->characterCount() - 1; };
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"insert",
       [&] {
         caretTo(walk.below(length() + 1));
         box.textCursor().insertText(walk.text());
       }},
      {"insert",
       [&] {
         caretTo(walk.below(length() + 1));
         box.insertPlainText(walk.text());
       }},
      {"remove",
       [&] {
         QTextCursor cursor = box.textCursor();
         const int from = walk.below(length() + 1);
         cursor.setPosition(from);
         cursor.setPosition(qMin(length(), from + walk.below(1500)), QTextCursor::KeepAnchor);
         cursor.removeSelectedText();
       }},
      {"undo", [&] { QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier); }},
      {"redo", [&] { QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
      {"setPlainText", [&] { box.setPlainText(walk.text() + walk.text() + walk.text()); }},
      {"clear",
       [&] {
         if (walk.below(4) == 0) box.clear();
       }},
      {"paste",
       [&] {
         caretTo(walk.below(length() + 1));
         QGuiApplication::clipboard()->setText(walk.text());
         box.paste();
       }},
      {"input method",
       [&] {
         caretTo(walk.below(length() + 1));
         QInputMethodEvent commit;
         commit.setCommitString(walk.text().left(40));
         QCoreApplication::sendEvent(&box, &commit);
       }},
      {"Backspace",
       [&] {
         caretTo(walk.below(length() + 1));
         QTest::keyClick(&box, Qt::Key_Backspace);
       }},
      {"Delete",
       [&] {
         caretTo(walk.below(length() + 1));
         QTest::keyClick(&box, Qt::Key_Delete);
       }},
      {"Return",
       [&] {
         caretTo(walk.below(length() + 1));
         QTest::keyClick(&box, Qt::Key_Return);
       }},
      {"Shift+Enter",
       [&] {
         caretTo(walk.below(length() + 1));
         QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
       }},
      {"Ctrl+Backspace",
       [&] {
         caretTo(walk.below(length() + 1));
         QTest::keyClick(&box, Qt::Key_Backspace, Qt::ControlModifier);
       }},
  };

  for (int step = 0; step < Steps; ++step) {
    // Long texts shrink, so that every step stays quick.
    const auto& [name, edit] =
        length() > 12000 ? edits[2] : edits[walk.below(static_cast<int>(edits.size()))];
    edit();
    QCoreApplication::sendPostedEvents();
    box.viewport()->repaint();
    const QByteArray where = QByteArray("step ") + QByteArray::number(step) + ", " + name;

    QVERIFY2(HoldsOnlyItsOwnCursors(box.document()), where);
    QCOMPARE(box.countedLength(), CountedAfresh(box));
    QCOMPARE(box.beyondLimit(), CountedAfresh(box) > limit);

    const QString modes = WrapModes(box);
    QVERIFY2(modes == ModesAfresh(*box.document()), where + ": " + modes.toLatin1());
    TextBox fresh(limit);
    fresh.resize(box.size());
    fresh.setPlainText(box.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'));
    QVERIFY2(WrapModes(fresh) == modes, where);

    const QString text = box.document()->toRawText();
    int characters = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
#ifndef _WIN32
      // A character to AT-SPI; UI Automation counts each code unit.
      if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate()) continue;
#endif
      if (offsets->toCharacters(static_cast<int>(at)) != characters ||
          offsets->toPosition(characters) != at)
        QFAIL(where + ": offset of position " + QByteArray::number(at));
      ++characters;
    }
    QVERIFY2(offsets->characterCount() == characters, where);

    const QTextBlock caret = box.textCursor().block();
    if (caret.length() - 1 > limit) QVERIFY2(caret.layout()->cacheEnabled(), where);
  }
}

QTEST_MAIN(TextBoxDifferentialTest)
#include "text_box_differential_test.moc"
