// The text box's accessible text interface in-process, asked what AT-SPI
// asks, against Qt's own interface for a stock QPlainTextEdit of the same
// text, font, size and caret; and, on texts with characters beyond U+FFFF,
// against the answers in characters.
#include <QAccessible>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

#include "cipher/cipher.h"
#include "window/Form1.h"
#include "window/accessibility/Accessibility.h"

namespace {

using Boundary = QAccessible::TextBoundaryType;

// What one boundary call answers.
struct Answer {
  QString text;
  int start = 0;
  int end = 0;
  bool operator==(const Answer&) const = default;
};

// The text as Qt Test prints it, with escapes.
QString Shown(const QString& text) {
  const std::unique_ptr<char[]> shown(QTest::toString(text));
  return QString::fromUtf8(shown.get());
}

QString Describe(const Answer& a) {
  return QStringLiteral("(%1, %2, %3)").arg(Shown(a.text)).arg(a.start).arg(a.end);
}

// For QCOMPARE.
char* toString(const Answer& a) { return qstrdup(qPrintable(Describe(a))); }

enum class Call { At, Before, After };

Answer Ask(QAccessibleTextInterface* text, Call call, int offset, Boundary boundary) {
  Answer a;
  switch (call) {
    case Call::At:
      a.text = text->textAtOffset(offset, boundary, &a.start, &a.end);
      break;
    case Call::Before:
      a.text = text->textBeforeOffset(offset, boundary, &a.start, &a.end);
      break;
    case Call::After:
      a.text = text->textAfterOffset(offset, boundary, &a.start, &a.end);
      break;
  }
  return a;
}

const char* Name(Boundary boundary) {
  switch (boundary) {
    case QAccessible::CharBoundary:
      return "char";
    case QAccessible::WordBoundary:
      return "word";
    case QAccessible::SentenceBoundary:
      return "sentence";
    case QAccessible::ParagraphBoundary:
      return "paragraph";
    case QAccessible::LineBoundary:
      return "line";
    case QAccessible::NoBoundary:
      return "none";
  }
  return "?";
}

const char* Name(Call call) {
  return call == Call::At ? "at" : call == Call::Before ? "before" : "after";
}

// Where the caret stands: the whole text selected, as when the window opens,
// or the caret alone at a place.
struct Caret {
  int anchor;
  int position;
};

// The texts without characters beyond U+FFFF that both interfaces are asked
// about, each with where its caret stands (-1: the end).
struct Sample {
  const char* name;
  QString text;
  Caret caret;
};

QString Repeated(const QString& piece, qsizetype length) {
  QString text;
  while (text.size() < length) text += piece;
  text.truncate(length);
  return text;
}

QList<Sample> Samples() {
  return {
      {"opening", QStringLiteral("The Text"), {0, -1}},
      {"opening, caret at 3", QStringLiteral("The Text"), {3, 3}},
      {"empty", QString(), {0, 0}},
      {"sentences and paragraphs",
       QStringLiteral("Attack at dawn. Retreat at noon!\nWhy? Because.\n\n  End of it"), {5, 5}},
      {"wrapped paragraph",
       Repeated(QStringLiteral("lorem ipsum dolor sit amet, consectetur. "), 900), {0, -1}},
      {"combining marks and U+2028",
       QString::fromUtf8("cafe\xcc\x81 au lait\xe2\x80\xa8second line\nna\xc3\xafve"), {2, 2}},
      {"right to left", QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d abc \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d."), {1, 1}},
      {"the limit", Repeated(QStringLiteral("Attack at dawn. "), cipher::MaxTextLength), {100, 100}},
  };
}

QList<Boundary> Boundaries() {
  return {QAccessible::CharBoundary,      QAccessible::WordBoundary,
          QAccessible::SentenceBoundary,  QAccessible::ParagraphBoundary,
          QAccessible::LineBoundary,      QAccessible::NoBoundary};
}

// Offsets before, within, at and past the end of a text of `count`
// characters, and the largest.
QList<int> Offsets(int count) {
  QList<int> offsets = {-2, -1, 0, 1, 3, count / 2, count - 1, count, count + 1, 100, INT_MAX};
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  return offsets;
}

// The attributes as "name:value" pairs.
QMap<QString, QString> AttributeMap(const QString& attributes) {
  QMap<QString, QString> map;
  for (const QString& pair : attributes.split(u';', Qt::SkipEmptyParts)) {
    const qsizetype colon = pair.indexOf(u':');
    map.insert(pair.left(colon), pair.mid(colon + 1));
  }
  return map;
}

// The offset in characters of a position in UTF-16 code units; -1, no
// boundary, stays -1.
int Characters(const QString& text, int position) {
  if (position < 0) return position;
  return static_cast<int>(QStringView(text).left(position).toUcs4().size());
}

// The position in UTF-16 code units of an offset in characters; one outside
// the text stays outside it.
int CodeUnits(const QString& text, int offset) {
  const int count = static_cast<int>(text.toUcs4().size());
  if (offset < 0) return offset;
  if (offset > count) return static_cast<int>(text.size()) + 1;
  int position = 0;
  for (int i = 0; i < offset; ++i) position += text.at(position).isHighSurrogate() ? 2 : 1;
  return position;
}

// The points a quarter and three quarters across the rectangle, halfway
// down: a character's own on either side of its middle, where the nearest
// caret is the one before it on one side and the one after it on the other.
QList<QPoint> AcrossQuarters(const QRect& r) {
  const int y = r.top() + r.height() / 2;
  return {QPoint(r.left() + r.width() / 4, y), QPoint(r.left() + r.width() * 3 / 4, y)};
}

// Qt's own interface warns of every offset outside the text it is asked
// about; those warnings, while it is asked, are dropped.
bool askingQtsOwn = false;
QtMessageHandler passOn = nullptr;

void DropQtsOwnWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (askingQtsOwn && message.startsWith(QLatin1String("QTextCursor::setPosition: Position")))
    return;
  passOn(type, context, message);
}

// Asks Qt's own interface, without its warnings.
template <typename Question>
auto AskQtsOwn(Question question) {
  askingQtsOwn = true;
  auto answer = question();
  askingQtsOwn = false;
  return answer;
}

// Qt's own answer at a position in code units, but for one fault: from 6.11
// on, Qt's own looks for the boundary after an offset one character past
// the end of the offset's own, and so passes over a boundary one character
// long that starts there. The box's gives that boundary: the one at the end
// of the offset's own, where it starts past the offset and is not empty.
Answer QtsOwn(QAccessibleTextInterface* stock, Call call, int position, Boundary boundary) {
  return AskQtsOwn([&] {
    Answer qts = Ask(stock, call, position, boundary);
    if (QT_VERSION >= QT_VERSION_CHECK(6, 11, 0) && call == Call::After) {
      const Answer own = Ask(stock, Call::At, position, boundary);
      const Answer next = Ask(stock, Call::At, own.end, boundary);
      if (own.start <= position && next.start > position && next.start < next.end) qts = next;
    }
    return qts;
  });
}

}  // namespace

Q_DECLARE_METATYPE(Boundary)
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Caret)

class AccessibleTextBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();

  void boundariesAreQtsOwn_data();
  void boundariesAreQtsOwn();
  void rangesCountsAndCaretAreQtsOwn_data();
  void rangesCountsAndCaretAreQtsOwn();
  void answersInCharacters_data();
  void answersInCharacters();
  void boundariesBeyondUFFFFAreQtsOwnInCharacters_data();
  void boundariesBeyondUFFFFAreQtsOwnInCharacters();
  void caretAndSelectionInCharacters();
  void charactersFollowEdits_data();
  void charactersFollowEdits();
  void attributesAreTheBoxsOwn();
  void attributesFollowQtsOwn_data();
  void attributesFollowQtsOwn();
  void characterExtentsAreInsideTheScrolledBox_data();
  void characterExtentsAreInsideTheScrolledBox();
  void qtsOwnInterfaceStillCountsCodeUnitsAndRoundsTheSize();
  void qtsOwnStillLeavesOutTheColours();
  void qtsOwnStillPassesOverTheCharacterAfter();
  void qtsOwnStillPutsCharactersFarBelowTheScrolledBox();

 private:
  // Both boxes hold the text, with the caret where it says.
  void show(const QString& text, Caret caret);
  QAccessibleTextInterface* ours() const;
  QAccessibleTextInterface* stock() const;
  static void addSampleRows(const std::function<void(const Sample&, int count)>& rows);
  // Both boxes hold one paragraph of many lines of the words, between two of
  // the letter, scrolled to its end with the caret there; gives the offset
  // of its last character.
  int showScrolledParagraph(const QString& words = QStringLiteral("lorem ipsum dolor sit amet "),
                            const QString& letter = QStringLiteral("W"));

  std::unique_ptr<Form1> form;
  std::unique_ptr<QPlainTextEdit> plain;
  QString shown;
};

void AccessibleTextBoxTest::initTestCase() {
  passOn = qInstallMessageHandler(DropQtsOwnWarnings);
  InstallAccessibleInterfaces();
  form = std::make_unique<Form1>();
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  QPlainTextEdit* box = form->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"));
  QVERIFY(box);
  // A stock box of the same font, size and wrapping, beside the window.
  plain = std::make_unique<QPlainTextEdit>();
  plain->setFont(box->font());
  plain->resize(box->size());
  plain->setLineWrapMode(box->lineWrapMode());
  plain->setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
  plain->setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
  plain->move(form->geometry().topRight() + QPoint(20, 0));
  plain->show();
  QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
  QVERIFY(ours());
  QVERIFY(stock());
  QVERIFY(QAccessible::queryAccessibleInterface(box) !=
          QAccessible::queryAccessibleInterface(plain.get()));
}

void AccessibleTextBoxTest::cleanupTestCase() {
  plain.reset();
  form.reset();
}

QAccessibleTextInterface* AccessibleTextBoxTest::ours() const {
  QObject* box = form->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"));
  return QAccessible::queryAccessibleInterface(box)->textInterface();
}

QAccessibleTextInterface* AccessibleTextBoxTest::stock() const {
  return QAccessible::queryAccessibleInterface(plain.get())->textInterface();
}

void AccessibleTextBoxTest::show(const QString& text, Caret caret) {
  QPlainTextEdit* box = form->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"));
  for (QPlainTextEdit* edit : {box, plain.get()}) {
    if (shown != text || edit->toPlainText() != text) edit->setPlainText(text);
    QTextCursor cursor(edit->document());
    const int end = edit->document()->characterCount() - 1;
    cursor.setPosition(caret.anchor < 0 ? end : std::min(caret.anchor, end));
    cursor.setPosition(caret.position < 0 ? end : std::min(caret.position, end),
                       QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
  }
  // Past the limit the box wraps anywhere; the stock box does as it does.
  plain->setWordWrapMode(box->wordWrapMode());
  shown = text;
  QCoreApplication::processEvents();
}

int AccessibleTextBoxTest::showScrolledParagraph(const QString& words, const QString& letter) {
  const QString text = letter + u' ' + Repeated(words, 3000) + letter;
  show(text, {-1, -1});
  QPlainTextEdit* box = form->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"));
  for (QPlainTextEdit* edit : {box, plain.get()}) edit->ensureCursorVisible();
  QCoreApplication::processEvents();
  return static_cast<int>(text.size()) - 1;
}

void AccessibleTextBoxTest::addSampleRows(
    const std::function<void(const Sample&, int count)>& rows) {
  for (const Sample& sample : Samples()) rows(sample, static_cast<int>(sample.text.size()));
}

void AccessibleTextBoxTest::boundariesAreQtsOwn_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<Caret>("caret");
  QTest::addColumn<Boundary>("boundary");
  QTest::addColumn<int>("offset");
  addSampleRows([](const Sample& sample, int count) {
    for (Boundary boundary : Boundaries()) {
      for (int offset : Offsets(count)) {
        QTest::addRow("%s/%s/%d", sample.name, Name(boundary), offset)
            << sample.text << sample.caret << boundary << offset;
      }
    }
  });
}

// At, before and after the offset, both interfaces give the same text and
// range.
void AccessibleTextBoxTest::boundariesAreQtsOwn() {
  QFETCH(QString, text);
  QFETCH(Caret, caret);
  QFETCH(Boundary, boundary);
  QFETCH(int, offset);
  show(text, caret);
  for (Call call : {Call::At, Call::Before, Call::After}) {
    const Answer mine = Ask(ours(), call, offset, boundary);
    const Answer qts = QtsOwn(stock(), call, offset, boundary);
    QVERIFY2(mine == qts, qPrintable(QStringLiteral("%1: %2, Qt's own (mended) %3")
                                         .arg(QLatin1String(Name(call)), Describe(mine),
                                              Describe(qts))));
  }
}

void AccessibleTextBoxTest::rangesCountsAndCaretAreQtsOwn_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<Caret>("caret");
  addSampleRows([](const Sample& sample, int) {
    QTest::addRow("%s", sample.name) << sample.text << sample.caret;
  });
}

// The count, the caret, the selection and the text of every pair of offsets
// of the table, AT-SPI's whole text (0 to the count) among them.
void AccessibleTextBoxTest::rangesCountsAndCaretAreQtsOwn() {
  QFETCH(QString, text);
  QFETCH(Caret, caret);
  show(text, caret);
  QCOMPARE(ours()->characterCount(), stock()->characterCount());
  QCOMPARE(ours()->cursorPosition(), stock()->cursorPosition());
  QCOMPARE(ours()->selectionCount(), stock()->selectionCount());
  for (int index : {0, 1}) {
    int start = -5, end = -5, qtsStart = -5, qtsEnd = -5;
    ours()->selection(index, &start, &end);
    stock()->selection(index, &qtsStart, &qtsEnd);
    QCOMPARE(std::pair(start, end), std::pair(qtsStart, qtsEnd));
  }
  const QList<int> offsets = Offsets(static_cast<int>(text.size()));
  for (int start : offsets) {
    for (int end : offsets) {
      QVERIFY2(ours()->text(start, end) == AskQtsOwn([&] { return stock()->text(start, end); }),
               qPrintable(QStringLiteral("text(%1, %2)").arg(start).arg(end)));
    }
  }
}

void AccessibleTextBoxTest::answersInCharacters_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<Call>("call");
  QTest::addColumn<Boundary>("boundary");
  QTest::addColumn<int>("offset");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("end");
  const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80" "abc");
  // e, a combining acute accent, an emoji, a line separator, x: five characters.
  const QString mixed = QString::fromUtf8("e\xcc\x81\xf0\x9f\x98\x80\xe2\x80\xa8x");
  const QString grin = QString::fromUtf8("\xf0\x9f\x98\x80");
  const auto row = [](const char* name, const QString& text, Call call, Boundary boundary,
                      int offset, const QString& expected, int start, int end) {
    QTest::newRow(name) << text << call << boundary << offset << expected << start << end;
  };
  using A = QAccessible::TextBoundaryType;
  row("emoji: first character", emoji, Call::At, A::CharBoundary, 0, grin, 0, 1);
  row("emoji: second character", emoji, Call::At, A::CharBoundary, 1, grin, 1, 2);
  row("emoji: a after both", emoji, Call::At, A::CharBoundary, 2, QStringLiteral("a"), 2, 3);
  row("emoji: c last", emoji, Call::At, A::CharBoundary, 4, QStringLiteral("c"), 4, 5);
  row("emoji: after the first", emoji, Call::After, A::CharBoundary, 0, grin, 1, 2);
  row("emoji: before a", emoji, Call::Before, A::CharBoundary, 2, grin, 1, 2);
  row("emoji: the end", emoji, Call::At, A::CharBoundary, 5, QString(), 5, 5);
  // Qt's own takes emoji for letters of a word.
  row("emoji: one word", emoji, Call::At, A::WordBoundary, 3, emoji, 0, 5);
  row("emoji: the line", emoji, Call::At, A::LineBoundary, 4, emoji, 0, 5);
  row("emoji: everything", emoji, Call::At, A::NoBoundary, 1, emoji, 0, 5);
  // Qt's own takes a letter and its combining marks as one character, which
  // AT-SPI counts as two.
  row("mixed: e with its accent", mixed, Call::At, A::CharBoundary, 0,
      QString::fromUtf8("e\xcc\x81"), 0, 2);
  row("mixed: the emoji", mixed, Call::At, A::CharBoundary, 2, grin, 2, 3);
  row("mixed: the line separator", mixed, Call::At, A::CharBoundary, 3,
      QString::fromUtf8("\xe2\x80\xa8"), 3, 4);
  row("mixed: x", mixed, Call::At, A::CharBoundary, 4, QStringLiteral("x"), 4, 5);
  row("mixed: the first line", mixed, Call::At, A::LineBoundary, 1,
      QString::fromUtf8("e\xcc\x81\xf0\x9f\x98\x80"), 0, 3);
  row("mixed: the line after the separator", mixed, Call::At, A::LineBoundary, 4,
      QStringLiteral("x"), 4, 5);
  row("mixed: the paragraph", mixed, Call::At, A::ParagraphBoundary, 4, mixed, 0, 5);
}

void AccessibleTextBoxTest::answersInCharacters() {
  QFETCH(QString, text);
  QFETCH(Call, call);
  QFETCH(Boundary, boundary);
  QFETCH(int, offset);
  QFETCH(QString, expected);
  QFETCH(int, start);
  QFETCH(int, end);
  show(text, {0, 0});
  QCOMPARE(ours()->characterCount(), static_cast<int>(text.toUcs4().size()));
  const Answer answer = Ask(ours(), call, offset, boundary);
  QCOMPARE(answer.text, expected);
  QCOMPARE(std::pair(answer.start, answer.end), std::pair(start, end));
  QCOMPARE(ours()->text(start, end), expected);
}

void AccessibleTextBoxTest::boundariesBeyondUFFFFAreQtsOwnInCharacters_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<Boundary>("boundary");
  QTest::addColumn<int>("offset");
  const QList<std::pair<const char*, QString>> texts = {
      {"emoji", QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80" "abc")},
      {"emoji sentences",
       QString::fromUtf8("Hi \xf0\x9f\x98\x80 there. Bye \xf0\x9f\x91\x8b\xf0\x9f\x8f\xbd now!\n"
                         "\xf0\x9d\x90\x80\xf0\x9d\x90\x81 bold\xe2\x80\xa8" "e\xcc\x81t\xc3\xa9")},
      {"wrapped emoji paragraph",
       Repeated(QString::fromUtf8("word \xf0\x9f\x98\x80 and more "), 700)},
  };
  for (const auto& [name, text] : texts) {
    for (Boundary boundary : Boundaries()) {
      for (int offset : Offsets(static_cast<int>(text.toUcs4().size())))
        QTest::addRow("%s/%s/%d", name, Name(boundary), offset) << text << boundary << offset;
    }
  }
}

// With characters beyond U+FFFF, the answers are Qt's own for the same place,
// counted in characters.
void AccessibleTextBoxTest::boundariesBeyondUFFFFAreQtsOwnInCharacters() {
  QFETCH(QString, text);
  QFETCH(Boundary, boundary);
  QFETCH(int, offset);
  show(text, {0, 0});
  for (Call call : {Call::At, Call::Before, Call::After}) {
    const Answer mine = Ask(ours(), call, offset, boundary);
    Answer qts = QtsOwn(stock(), call, CodeUnits(text, offset), boundary);
    // Before a character, Qt's own steps back one code unit, which may be the
    // second of a pair: the character there starts one before.
    if (call == Call::Before && qts.text.size() == 1 && qts.text.at(0).isLowSurrogate())
      qts = AskQtsOwn([&] { return Ask(stock(), Call::At, qts.start - 1, boundary); });
    qts.start = Characters(text, qts.start);
    qts.end = Characters(text, qts.end);
    QVERIFY2(mine == qts, qPrintable(QStringLiteral("%1: %2, Qt's own (mended) in characters %3")
                                         .arg(QLatin1String(Name(call)), Describe(mine),
                                              Describe(qts))));
  }
}

// What AT-SPI's caret, selection and count read for "😀😀abc", and where
// setting them puts Qt's cursor.
void AccessibleTextBoxTest::caretAndSelectionInCharacters() {
  const QString text = QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80" "abc");
  show(text, {0, -1});
  QPlainTextEdit* box = form->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"));
  QCOMPARE(ours()->characterCount(), 5);
  QCOMPARE(ours()->cursorPosition(), 5);
  int start = 0, end = 0;
  ours()->selection(0, &start, &end);
  QCOMPARE(std::pair(start, end), std::pair(0, 5));
  ours()->setSelection(0, 1, 3);
  QCOMPARE(box->textCursor().selectedText(), QString::fromUtf8("\xf0\x9f\x98\x80" "a"));
  ours()->selection(0, &start, &end);
  QCOMPARE(std::pair(start, end), std::pair(1, 3));
  QCOMPARE(ours()->cursorPosition(), 3);
  ours()->setCursorPosition(2);
  QCOMPARE(box->textCursor().position(), 4);
  QCOMPARE(ours()->cursorPosition(), 2);
  QCOMPARE(ours()->text(0, ours()->characterCount()), text);
  // Edits keep the count: one emoji more before, one less after.
  box->textCursor().insertText(QString::fromUtf8("\xf0\x9f\x91\x8b"));
  QCOMPARE(ours()->characterCount(), 6);
  QCOMPARE(ours()->cursorPosition(), 3);
  QTextCursor first(box->document());
  first.setPosition(2, QTextCursor::KeepAnchor);
  first.removeSelectedText();
  QCOMPARE(ours()->characterCount(), 5);
  QCOMPARE(ours()->text(0, 5), QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x91\x8b" "abc"));
  for (int offset = 0; offset < 5; ++offset) {
    QVERIFY(ours()->characterRect(offset).isValid());
    for (const QPoint& p : AcrossQuarters(ours()->characterRect(offset)))
      QCOMPARE(ours()->offsetAtPoint(p), offset);
  }
}

void AccessibleTextBoxTest::charactersFollowEdits_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("removed");
  QTest::addColumn<QString>("added");
  const QString grin = QString::fromUtf8("\xf0\x9f\x98\x80");
  const QString wave = QString::fromUtf8("\xf0\x9f\x91\x8b");
  const QString three = grin + "ab" + grin + "\n" + wave + "c";  // in code units: 0-1, 4-5, 7-8
  QTest::newRow("emoji into plain text") << QStringLiteral("abc") << 1 << 0 << grin;
  QTest::newRow("emoji before emoji") << three << 0 << 0 << wave;
  QTest::newRow("text after every emoji") << three << 9 << 0 << QStringLiteral("xyz");
  QTest::newRow("a whole emoji away") << three << 4 << 2 << QString();
  QTest::newRow("across a paragraph break") << three << 5 << 3 << QStringLiteral("-");
  QTest::newRow("emoji for emoji") << three << 0 << 2 << wave;
  QTest::newRow("all for emoji") << three << 0 << 10 << wave + wave;
  QTest::newRow("all away") << three << 0 << 10 << QString();
  QTest::newRow("a high half before a low half") << QStringLiteral("a") + grin.at(1) << 1 << 0
                                                 << QString(grin.at(0));
  QTest::newRow("between a pair's halves") << three << 1 << 0 << QStringLiteral("x");
  QTest::newRow("a pair's first half away") << three << 0 << 1 << QString();
}

// The count and every character, once an edit has changed where the
// characters beyond U+FFFF stand.
void AccessibleTextBoxTest::charactersFollowEdits() {
  QFETCH(QString, text);
  QFETCH(int, from);
  QFETCH(int, removed);
  QFETCH(QString, added);
  show(text, {0, 0});
  QCOMPARE(ours()->text(0, ours()->characterCount()), text);
  QPlainTextEdit* box = form->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"));
  QTextCursor edit(box->document());
  edit.setPosition(from);
  edit.setPosition(from + removed, QTextCursor::KeepAnchor);
  edit.insertText(added);
  const QString now = box->toPlainText();
  const QList<uint> characters = now.toUcs4();
  QCOMPARE(ours()->characterCount(), static_cast<int>(characters.size()));
  for (int i = 0; i < characters.size(); ++i) {
    QVERIFY2(ours()->text(i, i + 1).toUcs4() == QList<uint>{characters.at(i)},
             qPrintable(QStringLiteral("character %1 reads %2 in %3")
                            .arg(i)
                            .arg(Shown(ours()->text(i, i + 1)), Shown(now))));
  }
}

// The box's own font as the window sets it, and the colours it draws with.
void AccessibleTextBoxTest::attributesAreTheBoxsOwn() {
  show(QStringLiteral("The Text"), {0, -1});
  QPlainTextEdit* box = form->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"));
  int start = -5, end = -5;
  const QMap<QString, QString> attributes = AttributeMap(ours()->attributes(3, &start, &end));
  QCOMPARE(std::pair(start, end), std::pair(0, 8));
  const auto rgb = [](const QColor& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
  };
  const QMap<QString, QString> expected = {
      {"font-family", "\"Times New Roman\""},
      {"font-size", "14.25pt"},
      {"font-weight", "normal"},
      {"font-style", "normal"},
      {"text-line-through-type", "none"},
      {"text-position", "baseline"},
      {"text-align", "left"},
      {"color", rgb(box->palette().color(QPalette::Text))},
      {"background-color", rgb(box->palette().color(QPalette::Base))},
  };
  QCOMPARE(attributes, expected);
}

void AccessibleTextBoxTest::attributesFollowQtsOwn_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("offset");
  const QString paragraphs = QStringLiteral("Attack at dawn.\nRetreat.\n\nEnd");
  for (int offset : {-3, -2, -1, 0, 5, 15, 16, 25, 26, 29, 30, 31, INT_MAX})
    QTest::addRow("paragraphs/%d", offset) << paragraphs << offset;
  for (int offset : {-1, 0, 1})
    QTest::addRow("empty/%d", offset) << QString() << offset;
}

// Every attribute Qt's own gives, with the same run, the size as set.
void AccessibleTextBoxTest::attributesFollowQtsOwn() {
  QFETCH(QString, text);
  QFETCH(int, offset);
  show(text, {2, 2});
  int start = -5, end = -5, qtsStart = -5, qtsEnd = -5;
  QMap<QString, QString> mine = AttributeMap(ours()->attributes(offset, &start, &end));
  const QMap<QString, QString> qts = AttributeMap(stock()->attributes(offset, &qtsStart, &qtsEnd));
  QCOMPARE(std::pair(start, end), std::pair(qtsStart, qtsEnd));
  if (qts.isEmpty()) {
    QVERIFY(mine.isEmpty());
    return;
  }
  QCOMPARE(qts.value("font-size"), QStringLiteral("14pt"));
  QCOMPARE(mine.value("font-size"), QStringLiteral("14.25pt"));
  for (auto it = qts.cbegin(); it != qts.cend(); ++it) {
    if (it.key() != QLatin1String("font-size"))
      QVERIFY2(mine.value(it.key()) == it.value(), qPrintable(it.key()));
  }
  for (const QString& added : mine.keys()) {
    QVERIFY2(qts.contains(added) || added == "color" || added == "background-color" ||
                 added == "text-line-through-type",
             qPrintable(added));
  }
}

void AccessibleTextBoxTest::characterExtentsAreInsideTheScrolledBox_data() {
  QTest::addColumn<QString>("words");
  QTest::addColumn<QString>("letter");
  QTest::newRow("left to right") << QStringLiteral("lorem ipsum dolor sit amet ")
                                 << QStringLiteral("W");
  QTest::newRow("right to left") << QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d "
                                                      "\xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d ")
                                 << QString::fromUtf8("\xd7\xa9");
}

// The first and the last character of a paragraph scrolled to its end lie
// where the box draws them: the first above the view, the last inside it,
// and the character at either side of the last one's middle is the last.
// (Right to left the last character lies left of the caret before it.)
void AccessibleTextBoxTest::characterExtentsAreInsideTheScrolledBox() {
  QFETCH(QString, words);
  QFETCH(QString, letter);
  const int last = showScrolledParagraph(words, letter);
  QPlainTextEdit* box = form->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"));
  QVERIFY(box->verticalScrollBar()->value() > 0);
  const QRect view(box->viewport()->mapToGlobal(QPoint()), box->viewport()->size());
  const QRect lastRect = ours()->characterRect(last);
  QVERIFY2(view.contains(lastRect),
           qPrintable(QStringLiteral("the last character at y %1, the box from y %2 to %3")
                          .arg(lastRect.top())
                          .arg(view.top())
                          .arg(view.bottom())));
  for (const QPoint& p : AcrossQuarters(lastRect)) QCOMPARE(ours()->offsetAtPoint(p), last);
  QVERIFY(ours()->characterRect(0).bottom() < view.top());
}

// Qt's own interface, which the box's replaces: should a Qt release count in
// characters or give the size as set, this fails, and the conversion or the
// size can go.
void AccessibleTextBoxTest::qtsOwnInterfaceStillCountsCodeUnitsAndRoundsTheSize() {
  show(QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80" "abc"), {-1, -1});
  QCOMPARE(stock()->characterCount(), 7);
  QCOMPARE(stock()->cursorPosition(), 7);
  int start = 0, end = 0;
  QCOMPARE(stock()->textAtOffset(2, QAccessible::CharBoundary, &start, &end),
           QString::fromUtf8("\xf0\x9f\x98\x80"));
  QCOMPARE(AttributeMap(stock()->attributes(0, &start, &end)).value("font-size"),
           QStringLiteral("14pt"));
}

// From 6.11 on, Qt's own gives the third character of "The Text" as the one
// after the first, and nothing after the last but one: should a release
// find the next character, this fails, and the box's own search after an
// offset can go.
void AccessibleTextBoxTest::qtsOwnStillPassesOverTheCharacterAfter() {
  if (QT_VERSION < QT_VERSION_CHECK(6, 11, 0))
    QSKIP("before 6.11, Qt's own finds the character after an offset as the box does");
  show(QStringLiteral("The Text"), {0, -1});
  const auto after = [](QAccessibleTextInterface* text, int offset) {
    return AskQtsOwn([&] { return Ask(text, Call::After, offset, QAccessible::CharBoundary); });
  };
  QCOMPARE(after(stock(), 1), (Answer{QStringLiteral(" "), 3, 4}));
  QCOMPARE(after(stock(), 6), (Answer{QString(), 8, 8}));
  QCOMPARE(after(ours(), 1), (Answer{QStringLiteral("e"), 2, 3}));
  QCOMPARE(after(ours(), 6), (Answer{QStringLiteral("t"), 7, 8}));
}

// Qt's own attributes leave out the colours the text is drawn in and on,
// which a plain text's format never sets: should a release give them, this
// fails, and the colours FormatAttributes() adds can go.
void AccessibleTextBoxTest::qtsOwnStillLeavesOutTheColours() {
  show(QStringLiteral("The Text"), {0, -1});
  int start = 0, end = 0;
  const QMap<QString, QString> qts = AttributeMap(stock()->attributes(3, &start, &end));
  QVERIFY(!qts.isEmpty());
  QVERIFY2(!qts.contains("color") && !qts.contains("background-color"),
           qPrintable(stock()->attributes(3, &start, &end)));
}

// Qt's own measures a character from the top of its paragraph and takes the
// vertical scroll bar's value, which counts lines, for pixels: in a long
// paragraph scrolled to its end it puts the last character far below the
// box, out of the window. Should a release put it where it is drawn, this
// fails, and the box's characterRect() can go.
void AccessibleTextBoxTest::qtsOwnStillPutsCharactersFarBelowTheScrolledBox() {
  const int last = showScrolledParagraph();
  QVERIFY(plain->verticalScrollBar()->value() > 0);
  const QRect view(plain->viewport()->mapToGlobal(QPoint()), plain->viewport()->size());
  const QRect qts = AskQtsOwn([&] { return stock()->characterRect(last); });
  QVERIFY2(qts.top() > view.bottom() + view.height(),
           qPrintable(QStringLiteral("the last character at y %1, the box from y %2 to %3")
                          .arg(qts.top())
                          .arg(view.top())
                          .arg(view.bottom())));
}

QTEST_MAIN(AccessibleTextBoxTest)
#include "accessible_text_box_test.moc"
