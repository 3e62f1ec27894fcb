// The text box's two regimes: a text within the limit, as the commands count
// it, keeps its layout; in a paragraph beyond the limit the caret does not
// blink and the layout keeps little. Whatever the length, a paragraph wraps at
// word boundaries, unless it holds a run with no break opportunity longer than
// the bound: that paragraph alone wraps anywhere.
#include <QApplication>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <memory>

// What a paragraph's layout keeps of what it shaped, which no public function
// tells.
#include <QtGui/private/qtextengine_p.h>

#include "cipher/cipher.h"
#include "heap_in_use.h"
#include "window/TextBox.h"
#include "window/platform/UnbreakableRuns.h"
#include "wrap_modes.h"

using namespace std::chrono_literals;

namespace {

constexpr int Limit = 20;
// The window's: the commands' limit.
constexpr int WindowLimit = static_cast<int>(cipher::MaxTextLength);

// The blink period the tests set, short so that a few blinks take little time.
constexpr int FlashTime = 100;

const QChar LineSeparator(QChar::LineSeparator);

constexpr qsizetype Bound = LongestWordWrappedRun;

// Letters and digits: no break opportunity between any two of them.
QString Run(qsizetype length) {
  return QStringLiteral("3f9a0c1be7d24a86").repeated(length / 16 + 1).left(length);
}

// Words, `length` characters of them, the last a space.
QString Words(qsizetype length) {
  const QString words = QStringLiteral("attack at dawn and keep the plans of the fort hidden ");
  return words.repeated(length / words.size() + 1).left(length - 1) + u' ';
}

// The lines of a laid out paragraph that start inside a word while the line
// before holds a space: words broken where a space was free.
int BrokenWords(const QTextBlock& paragraph) {
  const QString text = paragraph.text();
  const QTextLayout* layout = paragraph.layout();
  int broken = 0;
  for (int i = 1; i < layout->lineCount(); ++i) {
    const int start = layout->lineAt(i).textStart();
    const int before = layout->lineAt(i - 1).textStart();
    if (IsBreakingSpace(text[start - 1])) continue;
    const QStringView previous = QStringView(text).sliced(before, start - before);
    if (std::any_of(previous.begin(), previous.end(), IsBreakingSpace)) ++broken;
  }
  return broken;
}

// The text as the commands read it, every line break as CR LF.
QString AsTheCommandsReadIt(const TextBox& box) {
  return box.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// How long a paragraph beyond the limit keeps its layout once the view has
// stopped changing, through the box's timer of it; false where it has none.
[[nodiscard]] bool SetLayoutKeepTime(TextBox& box, std::chrono::milliseconds time) {
  auto* timer = box.findChild<QTimer*>(QStringLiteral("layoutKeepTimer"));
  if (!timer) return false;
  timer->setInterval(time);
  return true;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

class TextBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void countsAsTheCommandsDo_data();
  void countsAsTheCommandsDo();
  void countFollowsEdits_data();
  void countFollowsEdits();
  void paragraphWrapsAnywhereOnlyPastTheBound_data();
  void paragraphWrapsAnywhereOnlyPastTheBound();
  void editsMoveOnlyTheirParagraphAcrossTheBound_data();
  void editsMoveOnlyTheirParagraphAcrossTheBound();
  void thaiTypedMovesABreakBeforeTheCaret();
  void inputMethodEventThatLeavesTheSelectionKeepsTheModes();
  void wordWrapModeIsTheBoxsOwn_data();
  void wordWrapModeIsTheBoxsOwn();
  void wordWrapModeAskedUnderNoWrapIsPutBackWhenLinesWrap();
  void noWrapHoldsBeyondTheLimit();
  void laysOutInTheFontItInherits();
  void caretBlinksOnlyOutsideAParagraphBeyondTheLimit();
  void onlyTheFocusedBoxHoldsTheCaretOn();
  void flashTimeIsWrittenOnChangeAndPutBack();
  void flashTimeSetByAnotherIsLeftAlone();
  void caretParagraphKeepsItsLayoutThroughARelayout();
  void caretParagraphLetGoIsKeptAgainWhenTheViewScrolls();
  void editedParagraphKeepsItsLayoutByLengthBeforeAnyPaint();
  void editedParagraphKeepsItsLayoutOnlyWithinTheLimit_data();
  void editedParagraphKeepsItsLayoutOnlyWithinTheLimit();
  void millionCharacterParagraphKeepsLittleOfItsLayout();
  void stockLayoutStillDropsItsShapes();
  void stockControlStillReportsACommitAsItsWholeParagraph();

 private:
  static std::unique_ptr<TextBox> shownBox(const QString& text, int limit = Limit);
};

void TextBoxTest::init() { QGuiApplication::styleHints()->setCursorFlashTime(FlashTime); }

void TextBoxTest::cleanup() { QGuiApplication::styleHints()->setCursorFlashTime(FlashTime); }

// A box shown in a window of its own, active, with the focus and painted.
std::unique_ptr<TextBox> TextBoxTest::shownBox(const QString& text, int limit) {
  auto box = std::make_unique<TextBox>(limit);
  box->setPlainText(text);
  box->resize(300, 200);
  box->show();
  box->activateWindow();
  if (!QTest::qWaitForWindowActive(box.get())) return nullptr;
  box->setFocus();
  QCoreApplication::sendPostedEvents();
  box->viewport()->repaint();
  return box;
}

void TextBoxTest::countsAsTheCommandsDo_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("counted");
  QTest::newRow("empty") << QString() << 0;
  QTest::newRow("the limit") << QString(Limit, QLatin1Char('a')) << Limit;
  QTest::newRow("one over") << QString(Limit + 1, QLatin1Char('a')) << Limit + 1;
  // 17 letters and 2 line breaks count 21; shown, they are 19 characters.
  QTest::newRow("line breaks count two") << QStringLiteral("aaaaaa\naaaaaa\naaaaa") << 21;
  QTest::newRow("line breaks, the limit") << QStringLiteral("aaaaaa\naaaaaa\naaaa") << 20;
  // Shift+Enter's break inside a paragraph: the commands read CR LF for it too.
  QTest::newRow("U+2028 counts two, the limit")
      << QStringLiteral("aaaaaaaaa") + LineSeparator + QStringLiteral("aaaaaaaaa") << 20;
  QTest::newRow("U+2028 counts two, one over")
      << QStringLiteral("aaaaaaaaa") + LineSeparator + QStringLiteral("aaaaaaaaaa") << 21;
  QTest::newRow("U+2028 and a paragraph break")
      << QStringLiteral("aaaaaa") + LineSeparator + QStringLiteral("aaaaaa\naaaaa") << 21;
  QTest::newRow("pairs, the limit") << QStringLiteral("\U0001F600").repeated(Limit / 2) << Limit;
  QTest::newRow("pairs, one over")
      << QStringLiteral("\U0001F600").repeated(Limit / 2) + QLatin1Char('a') << Limit + 1;
}

// The count and whether paragraphs keep their layout go by the length the
// commands read; the wrap mode does not.
void TextBoxTest::countsAsTheCommandsDo() {
  QFETCH(QString, text);
  QFETCH(int, counted);
  const auto box = shownBox(text);
  QVERIFY(box);
  QCOMPARE(AsTheCommandsReadIt(*box).size(), counted);
  QCOMPARE(box->countedLength(), counted);
  const bool within = counted <= Limit;
  QCOMPARE(box->beyondLimit(), !within);
  QCOMPARE(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  QCOMPARE(box->document()->defaultTextOption().wrapMode(),
           QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Every paragraph of a text within the limit keeps what it shaped.
  if (within) {
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next())
      QVERIFY(block.layout()->cacheEnabled());
  }
}

void TextBoxTest::countFollowsEdits_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QTestEventList>("edits");

  QTestEventList shiftEnter;
  shiftEnter.addKeyClick(Qt::Key_End);
  shiftEnter.addKeyClick(Qt::Key_Return, Qt::ShiftModifier);
  QTest::newRow("Shift+Enter typed") << QStringLiteral("ab") << shiftEnter;
  QTestEventList undone = shiftEnter;
  undone.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
  QTest::newRow("Shift+Enter undone") << QStringLiteral("ab") << undone;
  QTestEventList redone = undone;
  redone.addKeyClick(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::newRow("Shift+Enter redone") << QStringLiteral("ab") << redone;
  QTestEventList backspace;
  backspace.addKeyClick(Qt::Key_End);
  backspace.addKeyClick(Qt::Key_Backspace);
  backspace.addKeyClick(Qt::Key_Backspace);
  QTest::newRow("U+2028 deleted")
      << QStringLiteral("a") + LineSeparator + QStringLiteral("b") << backspace;
  QTestEventList one;
  one.addKeyClick(Qt::Key_Home);
  one.addKeyClick(Qt::Key_Delete);
  QTest::newRow("a letter deleted beside U+2028")
      << QStringLiteral("a") + LineSeparator + QStringLiteral("b") << one;
  QTestEventList emptied;
  emptied.addKeyClick(Qt::Key_A, Qt::ControlModifier);
  emptied.addKeyClick(Qt::Key_Delete);
  QTest::newRow("emptied") << QStringLiteral("a") + LineSeparator + QStringLiteral("b\nc")
                           << emptied;
  QTestEventList enter;
  enter.addKeyClick(Qt::Key_End);
  enter.addKeyClick(Qt::Key_Return);
  enter.addKeyClick(Qt::Key_Return, Qt::ShiftModifier);
  enter.addKeyClicks(QStringLiteral("cd"));
  QTest::newRow("Enter and Shift+Enter typed") << QStringLiteral("ab") << enter;
}

// The count is kept through the edits, not taken afresh: after each, it is
// still the length the commands read.
void TextBoxTest::countFollowsEdits() {
  QFETCH(QString, text);
  QFETCH(QTestEventList, edits);
  const auto box = shownBox(text);
  QVERIFY(box);
  edits.simulate(box.get());
  QCOMPARE(box->countedLength(), AsTheCommandsReadIt(*box).size());
}

void TextBoxTest::paragraphWrapsAnywhereOnlyPastTheBound_data() {
  QTest::addColumn<QString>("paragraph");
  QTest::addColumn<QString>("modes");
  QTest::newRow("words, 6,554 characters") << Words(6554) << QStringLiteral("www");
  QTest::newRow("words, 100,000 characters") << Words(100000) << QStringLiteral("www");
  const QString words = Words(300);
  QTest::newRow("a run of the bound - 1")
      << words + Run(Bound - 1) + u' ' + words << QStringLiteral("www");
  QTest::newRow("a run of the bound") << words + Run(Bound) + u' ' + words << QStringLiteral("www");
  QTest::newRow("a run of the bound + 1")
      << words + Run(Bound + 1) + u' ' + words << QStringLiteral("waw");
  QTest::newRow("a million with no break") << Run(1000 * 1000) << QStringLiteral("waw");
  QTest::newRow("a no-break space joins two runs")
      << words + Run(Bound / 2) + QChar(0x00A0) + Run(Bound / 2) + u' ' + words
      << QStringLiteral("waw");
  QTest::newRow("ideographs past the bound")
      << QStringLiteral("漢字").repeated(Bound) << QStringLiteral("www");
  QTest::newRow("Korean past the bound")
      << QStringLiteral("가나").repeated(Bound) << QStringLiteral("waw");
}

// Among paragraphs of words, one paragraph whose longest run with no break
// opportunity is at the bound or longer; the box is as wide as the window's.
// A paragraph wrapped at word boundaries breaks no word where a space is free.
void TextBoxTest::paragraphWrapsAnywhereOnlyPastTheBound() {
  QFETCH(QString, paragraph);
  QFETCH(QString, modes);
  const QString words = Words(2000);
  const auto box = shownBox(words + u'\n' + paragraph + u'\n' + words, WindowLimit);
  QVERIFY(box);
  box->resize(513, 345);
  box->viewport()->repaint();
  QCOMPARE(WrapModes(*box), modes);
  for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next()) {
    QVERIFY(block.layout()->lineCount() > 1);
    const bool wordWrapped = block.layout()->textOption().wrapMode() != QTextOption::WrapAnywhere;
    if (wordWrapped) QCOMPARE(BrokenWords(block), 0);
    // Wrapping anywhere breaks words: the test above would see it.
    if (!wordWrapped && paragraph.contains(u' ')) QVERIFY(BrokenWords(block) > 0);
  }
}

void TextBoxTest::editsMoveOnlyTheirParagraphAcrossTheBound_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QTestEventList>("edits");
  QTest::addColumn<QString>("modes");
  const QString word = QStringLiteral("attack ");
  const int bound = static_cast<int>(Bound);
  QTestEventList letter;
  letter.addKeyClick(Qt::Key_X);
  QTest::newRow("a letter makes a run of the bound too long")
      << word + Run(Bound) + u' ' + word << 7 + bound << letter << QStringLiteral("a");
  QTestEventList backspace;
  backspace.addKeyClick(Qt::Key_Backspace);
  QTest::newRow("Backspace brings a run back to the bound")
      << word + Run(Bound + 1) + u' ' + word << 8 + bound << backspace << QStringLiteral("w");
  QTestEventList space;
  space.addKeyClick(Qt::Key_Space);
  QTest::newRow("a space cuts a run too long")
      << word + Run(Bound + 1) << 7 + bound / 2 << space << QStringLiteral("w");
  QTestEventList del;
  del.addKeyClick(Qt::Key_Delete);
  QTest::newRow("Delete of a space joins two runs")
      << Run(Bound / 2) + u' ' + Run(Bound / 2 + 1) << bound / 2 << del << QStringLiteral("a");
  QTestEventList enter;
  enter.addKeyClick(Qt::Key_Return);
  QTest::newRow("Enter cuts a run too long")
      << word + Run(Bound + 1) + u' ' + word << 7 + bound / 2 << enter << QStringLiteral("ww");
  QTest::newRow("Backspace joins two paragraphs")
      << Run(Bound / 2) + u'\n' + Run(Bound / 2 + 1) << bound / 2 + 1 << backspace
      << QStringLiteral("a");
  QTestEventList undone = letter;
  undone.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
  QTest::newRow("undo") << word + Run(Bound) << 7 + bound << undone << QStringLiteral("w");
  QTestEventList redone = undone;
  redone.addKeyClick(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::newRow("redo") << word + Run(Bound) << 7 + bound << redone << QStringLiteral("a");
  QTestEventList wordDeleted;
  wordDeleted.addKeyClick(Qt::Key_Backspace, Qt::ControlModifier);
  QTest::newRow("Ctrl+Backspace deletes a run too long")
      << word + Run(Bound + 1) << 8 + bound << wordDeleted << QStringLiteral("w");
  QTestEventList words;
  words.addKeyClicks(QStringLiteral(" at dawn"));
  QTest::newRow("words typed beside a run too long")
      << Run(Bound + 1) + u' ' + word << bound + 8 << words << QStringLiteral("a");
  QTestEventList typedRun;
  typedRun.addKeyClicks(Run(Bound + 1));
  QTest::newRow("a run typed into words")
      << word.repeated(300) << 0 << typedRun << QStringLiteral("a");
  QTestEventList typedBack = typedRun;
  typedBack.addKeyClick(Qt::Key_Backspace);
  QTest::newRow("a run typed, then Backspace")
      << word.repeated(300) << 7 * 300 << typedBack << QStringLiteral("w");
  QTestEventList noBreakSpace;
  noBreakSpace.addKeyClick(Qt::Key_Delete);
  noBreakSpace.addKeyClicks(QString(QChar(0x00A0)));
  QTest::newRow("a space replaced with a no-break one")
      << Run(Bound / 2) + u' ' + Run(Bound / 2) << bound / 2 << noBreakSpace << QStringLiteral("a");
  QTest::newRow("the paragraphs beside keep their modes")
      << word + u'\n' + Run(Bound) + u'\n' + Run(Bound + 1) << 8 + bound << letter
      << QStringLiteral("waa");
  QTest::newRow("a paragraph beside goes on wrapping anywhere")
      << Run(Bound + 1) + u'\n' + Run(Bound + 1) << 2 * bound + 3 << backspace
      << QStringLiteral("aw");
}

// Each edit, from the caret's position, leaves every paragraph in the wrap
// mode that a box set to the text it leaves has.
void TextBoxTest::editsMoveOnlyTheirParagraphAcrossTheBound() {
  QFETCH(QString, text);
  QFETCH(int, caret);
  QFETCH(QTestEventList, edits);
  QFETCH(QString, modes);
  const auto box = shownBox(text, WindowLimit);
  QVERIFY(box);
  WrapModes(*box);
  QTextCursor cursor = box->textCursor();
  cursor.setPosition(caret);
  box->setTextCursor(cursor);
  edits.simulate(box.get());
  QCOMPARE(WrapModes(*box), modes);
  TextBox fresh(WindowLimit);
  fresh.resize(box->size());
  fresh.setPlainText(box->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'));
  QCOMPARE(WrapModes(fresh), modes);
}

// Thai breaks where its dictionary finds words: after "ยาวนาน" breaks as
// "ยาว|นาน", an input method commits "ระ" after "ยาวน", and the first break
// moves to "ยา|", two places before the caret: the run of letters and digits
// that "ยาว" ended, one past the bound, ends at the bound.
void TextBoxTest::thaiTypedMovesABreakBeforeTheCaret() {
#ifdef _WIN32
  QSKIP("Qt finds Thai word breaks with libthai's dictionary, which Qt for Windows does not use");
#endif
  const QString thai = QStringLiteral("ยาวนานคนไทย");
  if (!HasRunLongerThan(Run(Bound - 2) + thai, Bound))
    QSKIP("Qt breaks Thai elsewhere here: libthai, which it loads for that, is not installed");
  const auto box = shownBox(Run(Bound - 2) + thai, WindowLimit);
  QVERIFY(box);
  QCOMPARE(WrapModes(*box), QStringLiteral("a"));
  QTextCursor cursor = box->textCursor();
  cursor.setPosition(static_cast<int>(Bound) + 2);
  box->setTextCursor(cursor);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("ระ"));
  QCoreApplication::sendEvent(box.get(), &commit);
  QCOMPARE(box->toPlainText(), Run(Bound - 2) + QStringLiteral("ยาวนระานคนไทย"));
  QCOMPARE(WrapModes(*box), QStringLiteral("w"));
  TextBox fresh(WindowLimit);
  fresh.setPlainText(box->toPlainText());
  QCOMPARE(WrapModes(fresh), QStringLiteral("w"));
}

// An input method's event with nothing to commit leaves the selection and
// the text as they were, though Qt reports the paragraph changed: a run too
// long that starts in the selection still makes the paragraph wrap anywhere.
void TextBoxTest::inputMethodEventThatLeavesTheSelectionKeepsTheModes() {
  const auto box = shownBox(Words(500) + Run(Bound + 1) + u' ' + Words(500), WindowLimit);
  QVERIFY(box);
  QCOMPARE(WrapModes(*box), QStringLiteral("a"));
  QTextCursor cursor = box->textCursor();
  cursor.setPosition(10);
  cursor.setPosition(600, QTextCursor::KeepAnchor);
  box->setTextCursor(cursor);
  QInputMethodEvent nothing;
  QCoreApplication::sendEvent(box.get(), &nothing);
  QCOMPARE(box->textCursor().selectedText().size(), 590);
  QCOMPARE(WrapModes(*box), QStringLiteral("a"));
}

void TextBoxTest::wordWrapModeIsTheBoxsOwn_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QTextOption::WrapMode>("asked");
  QTest::addColumn<QTextOption::WrapMode>("kept");
  const QString within(Limit, QLatin1Char('a'));
  const QString beyond(Limit + 1, QLatin1Char('a'));
  QTest::newRow("within, word wrap asked")
      << within << QTextOption::WordWrap << QTextOption::WrapAtWordBoundaryOrAnywhere;
  QTest::newRow("within, anywhere asked")
      << within << QTextOption::WrapAnywhere << QTextOption::WrapAtWordBoundaryOrAnywhere;
  QTest::newRow("beyond, anywhere asked")
      << beyond << QTextOption::WrapAnywhere << QTextOption::WrapAtWordBoundaryOrAnywhere;
  QTest::newRow("beyond, no wrap asked")
      << beyond << QTextOption::NoWrap << QTextOption::WrapAtWordBoundaryOrAnywhere;
  QTest::newRow("a long run, word wrap asked")
      << Run(Bound + 1) << QTextOption::WordWrap << QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// A call of setWordWrapMode is refused at once: the getter and the document
// both keep the box's mode.
void TextBoxTest::wordWrapModeIsTheBoxsOwn() {
  QFETCH(QString, text);
  QFETCH(QTextOption::WrapMode, asked);
  QFETCH(QTextOption::WrapMode, kept);
  const auto box = shownBox(text);
  QVERIFY(box);
  static_cast<QPlainTextEdit*>(box.get())->setWordWrapMode(asked);
  QCOMPARE(box->wordWrapMode(), kept);
  QCOMPARE(box->document()->defaultTextOption().wrapMode(), kept);
  QCOMPARE(WrapModes(*box),
           HasRunLongerThan(text, Bound) ? QStringLiteral("a") : QStringLiteral("w"));
}

// Under NoWrap QPlainTextEdit keeps a word wrap mode asked without handing it
// to the document, and the box hears nothing of it: wordWrapMode() gives it
// while no line wraps, and the box's own mode is back as soon as lines wrap.
void TextBoxTest::wordWrapModeAskedUnderNoWrapIsPutBackWhenLinesWrap() {
  const auto box = shownBox(Words(3 * Limit));
  QVERIFY(box);
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  static_cast<QPlainTextEdit*>(box.get())->setWordWrapMode(QTextOption::WrapAnywhere);
  QCOMPARE(box->wordWrapMode(), QTextOption::WrapAnywhere);
  QCOMPARE(box->document()->defaultTextOption().wrapMode(), QTextOption::NoWrap);
  box->viewport()->repaint();
  QCOMPARE(box->document()->firstBlock().layout()->lineCount(), 1);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QCOMPARE(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  QCOMPARE(box->document()->defaultTextOption().wrapMode(),
           QTextOption::WrapAtWordBoundaryOrAnywhere);
  QCOMPARE(WrapModes(*box), QStringLiteral("w"));
  const QTextBlock paragraph = box->document()->firstBlock();
  QVERIFY(paragraph.layout()->lineCount() > 1);
  QCOMPARE(BrokenWords(paragraph), 0);
}

// Under NoWrap a paragraph beyond the limit stays one line, through edits that
// cross the limit both ways.
void TextBoxTest::noWrapHoldsBeyondTheLimit() {
  const QString words = QStringLiteral("attack at dawn ").repeated(10);
  const auto box = shownBox(words);
  QVERIFY(box);
  const QTextLayout* layout = box->document()->firstBlock().layout();
  QVERIFY(layout->lineCount() > 1);
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->viewport()->repaint();
  QCOMPARE(layout->lineCount(), 1);
  box->moveCursor(QTextCursor::End);
  QTest::keyClick(box.get(), Qt::Key_A);
  box->viewport()->repaint();
  QCOMPARE(box->document()->firstBlock().layout()->lineCount(), 1);
  QTest::keySequence(box.get(), QKeySequence::SelectAll);
  QTest::keyClicks(box.get(), QStringLiteral("short"));
  QTest::keyClicks(box.get(), words);
  box->viewport()->repaint();
  QCOMPARE(box->document()->firstBlock().layout()->lineCount(), 1);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->viewport()->repaint();
  QVERIFY(box->document()->firstBlock().layout()->lineCount() > 1);
}

// A box in a parent with a large font reports that font and lays its lines out
// in it, as a stock text box does.
void TextBoxTest::laysOutInTheFontItInherits() {
  QWidget parent;
  QFont large = parent.font();
  large.setPointSize(30);
  parent.setFont(large);
  auto* box = new TextBox(Limit, &parent);
  auto* stock = new QPlainTextEdit(&parent);
  box->setPlainText(QStringLiteral("The Text"));
  stock->setPlainText(QStringLiteral("The Text"));
  stock->move(0, 300);
  parent.resize(400, 600);
  parent.show();
  QVERIFY(QTest::qWaitForWindowExposed(&parent));
  QCOMPARE(box->font().pointSize(), 30);
  const auto lineHeight = [](const QPlainTextEdit* edit) {
    return edit->document()->firstBlock().layout()->lineAt(0).height();
  };
  QCOMPARE(lineHeight(box), lineHeight(stock));
  QVERIFY(lineHeight(box) >= QFontMetricsF(large).height());
}

// Blinks are repaints of the caret, one each half period. Within the limit the
// caret blinks; in a paragraph beyond it, it does not over several periods.
void TextBoxTest::caretBlinksOnlyOutsideAParagraphBeyondTheLimit() {
  const QString paragraph = QStringLiteral("attack at dawn ").repeated(10);
  const auto box = shownBox(QStringLiteral("short\n") + paragraph);
  QVERIFY(box);
  PaintCounter counter(box->viewport());
  QTRY_VERIFY_WITH_TIMEOUT(counter.paints >= 4, 5000);

  box->moveCursor(QTextCursor::End);
  QCoreApplication::sendPostedEvents();
  box->viewport()->repaint();
  counter.paints = 0;
  // A timer of the blink's half period stands for the blink: once it has
  // fired ten times, a blinking caret would have been painted as often.
  int halfPeriods = 0;
  QTimer witness;
  connect(&witness, &QTimer::timeout, [&halfPeriods] { ++halfPeriods; });
  witness.start(FlashTime / 2);
  QTRY_VERIFY_WITH_TIMEOUT(halfPeriods >= 10 || counter.paints > 0, 5000);
  QCOMPARE(counter.paints, 0);

  box->moveCursor(QTextCursor::Start);
  QTRY_VERIFY_WITH_TIMEOUT(counter.paints >= 4, 5000);
}

// The application's flash time follows the box with the focus: a box beyond
// the limit without it leaves the caret of the one with it blinking.
void TextBoxTest::onlyTheFocusedBoxHoldsTheCaretOn() {
  QStyleHints* hints = QGuiApplication::styleHints();
  const auto beyond = shownBox(QString(Limit + 1, QLatin1Char('a')));
  QVERIFY(beyond);
  QCOMPARE(hints->cursorFlashTime(), 0);
  const auto within = shownBox(QStringLiteral("short"));
  QVERIFY(within);
  QCOMPARE(hints->cursorFlashTime(), FlashTime);
  beyond->moveCursor(QTextCursor::End);
  beyond->viewport()->repaint();
  QCOMPARE(hints->cursorFlashTime(), FlashTime);
  beyond->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(beyond.get()));
  QTRY_COMPARE(hints->cursorFlashTime(), 0);
}

// Written once on entering the paragraph beyond the limit, not at each paint
// or caret move, and put back once on leaving it; the platform's own value is
// put back as no value set.
void TextBoxTest::flashTimeIsWrittenOnChangeAndPutBack() {
  QStyleHints* hints = QGuiApplication::styleHints();
  hints->setCursorFlashTime(-1);
  const int platform = hints->cursorFlashTime();
  QVERIFY(platform > 0);
  const QString paragraph(Limit * 3, QLatin1Char('a'));
  auto box = shownBox(QStringLiteral("short\n") + paragraph);
  QVERIFY(box);
  QSignalSpy changes(hints, &QStyleHints::cursorFlashTimeChanged);
  box->moveCursor(QTextCursor::End);
  for (int i = 0; i < 5; ++i) {
    box->viewport()->repaint();
    box->moveCursor(QTextCursor::Left);
  }
  QTest::keyClick(box.get(), Qt::Key_B);
  QCOMPARE(hints->cursorFlashTime(), 0);
  QCOMPARE(changes.count(), 1);
  box->moveCursor(QTextCursor::Start);
  box->viewport()->repaint();
  QCOMPARE(hints->cursorFlashTime(), platform);
  QCOMPARE(changes.count(), 2);
  box->moveCursor(QTextCursor::End);
  QCOMPARE(hints->cursorFlashTime(), 0);
  changes.clear();
  box.reset();
  QCOMPARE(hints->cursorFlashTime(), platform);
  // No value is left set: handing the choice back to the platform changes nothing.
  changes.clear();
  hints->setCursorFlashTime(-1);
  QCOMPARE(changes.count(), 0);
}

// A flash time another part of the program set while the box held the caret
// on is not overwritten when the box lets go.
void TextBoxTest::flashTimeSetByAnotherIsLeftAlone() {
  QStyleHints* hints = QGuiApplication::styleHints();
  const auto box = shownBox(QString(Limit + 1, QLatin1Char('a')));
  QVERIFY(box);
  QCOMPARE(hints->cursorFlashTime(), 0);
  hints->setCursorFlashTime(700);
  QTest::keySequence(box.get(), QKeySequence::SelectAll);
  QTest::keyClick(box.get(), Qt::Key_Delete);
  QCOMPARE(hints->cursorFlashTime(), 700);
}

// A new width lays every paragraph out afresh; the caret's, beyond the limit,
// still keeps what it shaped, and the others do not.
void TextBoxTest::caretParagraphKeepsItsLayoutThroughARelayout() {
  const QString paragraph(Limit * 3, QLatin1Char('a'));
  const auto box = shownBox(paragraph + QLatin1Char('\n') + paragraph);
  QVERIFY(box);
  box->moveCursor(QTextCursor::End);
  const QTextBlock first = box->document()->firstBlock();
  const QTextBlock caret = box->document()->lastBlock();
  QVERIFY(caret.layout()->cacheEnabled());
  box->resize(250, 200);
  box->viewport()->repaint();
  QVERIFY(caret.layout()->lineCount() > 0);
  QVERIFY(caret.layout()->cacheEnabled());
  QVERIFY(!first.layout()->cacheEnabled());
}

// Each paint of the caret's paragraph places the caret, which shapes all of
// it: once let go, the paragraph is kept again when the view next changes.
void TextBoxTest::caretParagraphLetGoIsKeptAgainWhenTheViewScrolls() {
  const auto box = shownBox(QStringLiteral("attack at dawn ").repeated(200));
  QVERIFY(box);
  QVERIFY(SetLayoutKeepTime(*box, 50ms));
  box->moveCursor(QTextCursor::End);
  const QTextLayout* layout = box->document()->firstBlock().layout();
  QTRY_VERIFY(!layout->cacheEnabled());
  box->verticalScrollBar()->setValue(0);
  QVERIFY(layout->cacheEnabled());
  QTRY_VERIFY(!layout->cacheEnabled());
}

// An edit inside a paragraph already laid out lays it out again at once, before
// any paint: set beyond the limit, it does not keep its layout; cut back within
// the limit, it does.
void TextBoxTest::editedParagraphKeepsItsLayoutByLengthBeforeAnyPaint() {
  TextBox box(Limit);
  box.setPlainText(QString(Limit + 1, QLatin1Char('a')));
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
  const auto box = shownBox(paragraph);
  QVERIFY(box);
  QVERIFY(SetLayoutKeepTime(*box, 50ms));
  box->moveCursor(QTextCursor::End);
  const QTextLayout* layout = box->document()->firstBlock().layout();
  QVERIFY(layout->cacheEnabled());
  QTRY_VERIFY(!layout->cacheEnabled());

  edits.simulate(box.get());
  QCoreApplication::sendPostedEvents();
  box->viewport()->repaint();
  layout = box->document()->firstBlock().layout();
  QVERIFY(layout->cacheEnabled());
  // A box beside it that was left alone lets its paragraph's layout go.
  const auto witness = shownBox(paragraph);
  QVERIFY(witness);
  QVERIFY(SetLayoutKeepTime(*witness, 200ms));
  witness->moveCursor(QTextCursor::End);
  QVERIFY(witness->document()->firstBlock().layout()->cacheEnabled());
  QTRY_VERIFY(!witness->document()->firstBlock().layout()->cacheEnabled());
  QCOMPARE(layout->cacheEnabled(), keeps);
}

// Measured for the caret, a paragraph of a million characters holds about
// 36 MB; once it is shown and left alone, the text box holds a tenth of that.
void TextBoxTest::millionCharacterParagraphKeepsLittleOfItsLayout() {
#if defined(__SANITIZE_ADDRESS__)
  QSKIP("AddressSanitizer's allocator reports no heap in use");
#endif
#ifdef HEAP_IN_USE_UNKNOWN
  QSKIP(HEAP_IN_USE_UNKNOWN);
#endif
  const QString words = QStringLiteral("attack at dawn and keep the plans of the fort hidden ");
  const QString text = words.repeated(1000 * 1000 / words.size());
  const auto box = shownBox(QString(), WindowLimit);
  QVERIFY(box);
  QVERIFY(SetLayoutKeepTime(*box, 100ms));
  const long before = HeapInUseKiB();
  box->setPlainText(text);
  box->moveCursor(QTextCursor::End);
  QCoreApplication::sendPostedEvents();
  box->viewport()->repaint();
  qInfo("a paragraph of %lld characters shown: heap in use %+ld KiB",
        static_cast<long long>(text.size()), HeapInUseKiB() - before);
  // The text itself takes 2 KiB a thousand characters, its lines a little more.
  QTRY_VERIFY2_WITH_TIMEOUT(HeapInUseKiB() - before < 8 * 1024,
                            qPrintable(QString::number(HeapInUseKiB() - before)), 10000);
  qInfo("left alone: heap in use %+ld KiB", HeapInUseKiB() - before);
}

// Qt's plain text layout, laying a paragraph out and painting it, keeps
// nothing of what it shaped (QTextLayout's cache is off, and QTextEngine
// frees its shapes at the end of a layout and of a draw): each paint and each
// caret placement in the paragraph shapes it again. The day this fails, a Qt
// release keeps the shapes itself, and window/platform/BoxLayout can stop
// turning each paragraph's cache on (keepsShapes(), keep(), and the box's
// timer that lets a kept paragraph go).
void TextBoxTest::stockLayoutStillDropsItsShapes() {
  QPlainTextEdit box;
  box.setPlainText(Words(Limit * 10) + QStringLiteral("\nshort"));
  box.resize(300, 200);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  box.moveCursor(QTextCursor::End);
  box.viewport()->repaint();
  const QTextLayout* paragraph = box.document()->firstBlock().layout();
  QVERIFY(paragraph->lineCount() > 1);
  QVERIFY(!paragraph->engine()->layoutData);
}

// Qt's text control, taking an input method's commit of one character into
// the middle of a paragraph, reports all of the paragraph changed: it sets the
// paragraph's preedit area and formats in the same edit. The day this fails,
// a Qt release reports the commit alone, and the box's inputMethodEvent() and
// BoxLayout::expectEdit() can go.
void TextBoxTest::stockControlStillReportsACommitAsItsWholeParagraph() {
  QPlainTextEdit box;
  box.setPlainText(QStringLiteral("attack at dawn"));
  QTextCursor cursor = box.textCursor();
  cursor.setPosition(7);
  box.setTextCursor(cursor);
  QSignalSpy changes(box.document(), &QTextDocument::contentsChange);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("x"));
  QCoreApplication::sendEvent(&box, &commit);
  QCOMPARE(box.toPlainText(), QStringLiteral("attack xat dawn"));
  QCOMPARE(changes.count(), 1);
  // From the paragraph's start, through the paragraph break after it.
  QCOMPARE(changes.at(0).at(0).toInt(), 0);
  QCOMPARE(changes.at(0).at(1).toInt(), 15);
  QCOMPARE(changes.at(0).at(2).toInt(), 16);
}

QTEST_MAIN(TextBoxTest)
#include "text_box_test.moc"
