// The text box's accessible text interface in-process, asked what AT-SPI
// asks, against Qt's own interface for a stock QPlainTextEdit of the same
// text, font, size and caret; and, on texts with characters beyond U+FFFF,
// against the answers in characters.
#include <QAccessible>
#include <QPlainTextEdit>
#include <QScopeGuard>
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

// Thai sentences: a combining mark after a full stop, which stays with it;
// Thai digits around one, which do not end a sentence there; Thai signs and
// punctuation; a second paragraph.
QString ThaiSentences() {
  return QString::fromUtf16(
      u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22.\u0E31\u0E04 \u0E15\u0E31\u0E27"
      u"\u0E40\u0E25\u0E02 \u0E51.\u0E55 \u0E1A\u0E32\u0E17? \u0E43\u0E0A\u0E48 \u0E46"
      u" \u0E2F \u0E5A \u0E08\u0E1A! \u0E15\u0E48\u0E2D\u0E44\u0E1B\n\u0E22\u0E48\u0E2D"
      u"\u0E2B\u0E19\u0E49\u0E32\u0E43\u0E2B\u0E21\u0E48. A b.");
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

// Qt's own answer at a position in code units.
Answer QtsOwnAt(QAccessibleTextInterface* stock, int position, Boundary boundary) {
  return AskQtsOwn([&] { return Ask(stock, Call::At, position, boundary); });
}

// A unit of text from its start to its end.
using Unit = std::pair<int, int>;

Unit UnitOf(const Answer& a) { return {a.start, a.end}; }

// The units a walk by the boundary visits, in order, as Qt's own finds them
// "at" each position of the stock box's text: every unit it gives there but
// an empty one (an empty line or paragraph is a unit) and one that starts
// inside the unit before it (Qt's own gives a combining mark alone at its
// own position, inside its letter's character).
QList<Unit> WalkedUnits(QAccessibleTextInterface* stock, Boundary boundary) {
  const bool emptyIsUnit =
      boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary;
  QList<Unit> units;
  const int count = AskQtsOwn([&] { return stock->characterCount(); });
  for (int position = 0; position <= count; ++position) {
    const Unit unit = UnitOf(QtsOwnAt(stock, position, boundary));
    if (unit.first == unit.second && !emptyIsUnit) continue;
    if (!units.isEmpty() && unit.first < units.back().second) continue;
    if (!units.isEmpty() && unit == units.back()) continue;
    units.append(unit);
  }
  return units;
}

// The unit the walk visits next after the offset's own unit, or before it;
// none, (-1, -1), past either end.
Unit Neighbour(const QList<Unit>& units, Unit own, Call call) {
  if (call == Call::After) {
    const auto next = std::find_if(units.begin(), units.end(), [&](const Unit& unit) {
      return unit.first >= own.second && unit != own;
    });
    return next == units.end() ? Unit{-1, -1} : *next;
  }
  const auto previous = std::find_if(units.rbegin(), units.rend(), [&](const Unit& unit) {
    return unit.second <= own.first && unit != own;
  });
  return previous == units.rend() ? Unit{-1, -1} : *previous;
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

  void unitsAtAreQtsOwn_data();
  void unitsAtAreQtsOwn();
  void unitsBeforeAndAfterAreTheWalksNeighbours_data();
  void unitsBeforeAndAfterAreTheWalksNeighbours();
  void walksVisitEveryUnitOnce_data();
  void walksVisitEveryUnitOnce();
  void sentencesInThaiAreQtsOwn();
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
  void localeIsQtsOwn_data();
  void localeIsQtsOwn();
  void characterExtentsAreInsideTheScrolledBox_data();
  void characterExtentsAreInsideTheScrolledBox();
  void qtsOwnInterfaceStillCountsCodeUnitsAndRoundsTheSize();
  void qtsOwnStillLeavesOutTheColours();
  void qtsOwnStillRepeatsOrPassesOverTheUnitAfter();
  void qtsOwnStillPutsCharactersFarBelowTheScrolledBox();

 private:
  // Both boxes hold the text, with the caret where it says.
  void show(const QString& text, Caret caret);
  QAccessibleTextInterface* ours() const;
  QAccessibleTextInterface* stock() const;
  static void addSampleRows(const std::function<void(const Sample&, int count)>& rows);
  // The units a walk visits in the stock box's text, by the boundary, in
  // characters; the text must be shown.
  QList<Unit> walkedUnits(const QString& text, Boundary boundary);
  // Both boxes hold one paragraph of many lines of the words, between two of
  // the letter, scrolled to its end with the caret there; gives the offset
  // of its last character.
  int showScrolledParagraph(const QString& words = QStringLiteral("lorem ipsum dolor sit amet "),
                            const QString& letter = QStringLiteral("W"));

  std::unique_ptr<Form1> form;
  std::unique_ptr<QPlainTextEdit> plain;
  QString shown;
  // The walked units found so far, by text and boundary.
  QHash<std::pair<QString, int>, QList<Unit>> walked;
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

QList<Unit> AccessibleTextBoxTest::walkedUnits(const QString& text, Boundary boundary) {
  const std::pair<QString, int> key(text, static_cast<int>(boundary));
  if (!walked.contains(key)) {
    QList<Unit> units = WalkedUnits(stock(), boundary);
    for (Unit& unit : units) unit = {Characters(text, unit.first), Characters(text, unit.second)};
    walked.insert(key, units);
  }
  return walked.value(key);
}

void AccessibleTextBoxTest::unitsAtAreQtsOwn_data() {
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

// At the offset, both interfaces give the same text and range.
void AccessibleTextBoxTest::unitsAtAreQtsOwn() {
  QFETCH(QString, text);
  QFETCH(Caret, caret);
  QFETCH(Boundary, boundary);
  QFETCH(int, offset);
  show(text, caret);
  const Answer mine = Ask(ours(), Call::At, offset, boundary);
  const Answer qts = QtsOwnAt(stock(), offset, boundary);
  QVERIFY2(mine == qts,
           qPrintable(QStringLiteral("at: %1, Qt's own %2").arg(Describe(mine), Describe(qts))));
}

void AccessibleTextBoxTest::unitsBeforeAndAfterAreTheWalksNeighbours_data() {
  unitsAtAreQtsOwn_data();
}

// Before and after the offset, the units the walk visits before and after
// the offset's own; none before the first or after the last. An offset
// outside the text is the caret's, as for the unit at it.
void AccessibleTextBoxTest::unitsBeforeAndAfterAreTheWalksNeighbours() {
  QFETCH(QString, text);
  QFETCH(Caret, caret);
  QFETCH(Boundary, boundary);
  QFETCH(int, offset);
  show(text, caret);
  const QList<Unit> units = walkedUnits(text, boundary);
  const Unit own = UnitOf(QtsOwnAt(stock(), offset, boundary));
  for (Call call : {Call::Before, Call::After}) {
    const Unit unit = Neighbour(units, own, call);
    const Answer expected =
        unit.first < 0 ? Answer{QString(), -1, -1}
                       : Answer{AskQtsOwn([&] { return stock()->text(unit.first, unit.second); }),
                                unit.first, unit.second};
    const Answer mine = Ask(ours(), call, offset, boundary);
    QVERIFY2(mine == expected,
             qPrintable(QStringLiteral("%1: %2, not %3")
                            .arg(QLatin1String(Name(call)), Describe(mine), Describe(expected))));
  }
}

void AccessibleTextBoxTest::walksVisitEveryUnitOnce_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<Boundary>("boundary");
  QList<std::pair<QString, QString>> texts;
  for (const Sample& sample : Samples()) texts.append({QLatin1String(sample.name), sample.text});
  texts.append(
      {QStringLiteral("emoji sentences"),
       QString::fromUtf8("Hi \xf0\x9f\x98\x80 there. Bye \xf0\x9f\x91\x8b\xf0\x9f\x8f\xbd now!\n"
                         "\xf0\x9d\x90\x80\xf0\x9d\x90\x81 bold\xe2\x80\xa8"
                         "e\xcc\x81t\xc3\xa9")});
  texts.append({QStringLiteral("wrapped emoji paragraph"),
                Repeated(QString::fromUtf8("word \xf0\x9f\x98\x80 and more "), 700)});
  texts.append({QStringLiteral("empty paragraphs at both ends"), QStringLiteral("\n\nab cd.\n\n")});
  texts.append({QStringLiteral("leading spaces"), QStringLiteral("  lead")});
  texts.append({QStringLiteral("long runs of spaces"),
                QString(300, u' ') + QStringLiteral("a") + QString(300, u' ') +
                    QStringLiteral("b\n") + QString(300, u' ')});
  texts.append({QStringLiteral("Thai"), ThaiSentences()});
  for (const auto& [name, text] : texts) {
    for (Boundary boundary : Boundaries())
      QTest::addRow("%s/%s", qPrintable(name), Name(boundary)) << text << boundary;
  }
}

// From the first unit on by "after" and from the last back by "before", a
// walk visits every unit once, in order, and ends. A walk starts at the unit
// at the text's first or last offset, or, where that is empty and no unit
// (an empty word before leading spaces, the end of the text by character),
// at the unit after or before it.
void AccessibleTextBoxTest::walksVisitEveryUnitOnce() {
  QFETCH(QString, text);
#ifdef _WIN32
  // The walks' units are counted in characters, as AT-SPI counts.
  if (text.size() != text.toUcs4().size())
    QSKIP("offsets in characters are AT-SPI's; UI Automation counts code units, which accessible_text_offsets_test checks");
#endif
  QFETCH(Boundary, boundary);
  show(text, {0, 0});
  const QList<Unit> units = walkedUnits(text, boundary);
  const int count = ours()->characterCount();
  const auto walk = [&](Call call) {
    QList<Unit> visited;
    Answer at = Ask(ours(), Call::At, call == Call::After ? 0 : count, boundary);
    const bool startsAUnit =
        !units.isEmpty() && UnitOf(at) == (call == Call::After ? units.first() : units.last());
    if (at.start != at.end || startsAUnit) visited.append(UnitOf(at));
    // Past every unit and once more: a walk that does not end fails.
    for (Answer next = Ask(ours(), call, at.start, boundary);
         next.start >= 0 && visited.size() <= units.size();
         next = Ask(ours(), call, next.start, boundary)) {
      visited.append(UnitOf(next));
    }
    if (call == Call::Before) std::reverse(visited.begin(), visited.end());
    return visited;
  };
  const auto shown = [](const QList<Unit>& list) {
    QStringList parts;
    for (const Unit& unit : list.mid(0, 12))
      parts.append(QStringLiteral("(%1, %2)").arg(unit.first).arg(unit.second));
    return parts.join(u' ') + (list.size() > 12 ? QStringLiteral(" ...") : QString());
  };
  for (Call call : {Call::After, Call::Before}) {
    const QList<Unit> visited = walk(call);
    QVERIFY2(visited == units, qPrintable(QStringLiteral("by %1: %2 units, %3; not %4 units, %5")
                                              .arg(QLatin1String(Name(call)))
                                              .arg(visited.size())
                                              .arg(shown(visited))
                                              .arg(units.size())
                                              .arg(shown(units))));
  }
}

// Sentences in Thai, which the box finds without the dictionary: Qt's own at
// every offset of a text with Thai marks after a full stop and Thai digits
// around one.
void AccessibleTextBoxTest::sentencesInThaiAreQtsOwn() {
  const QString text = ThaiSentences();
  show(text, {0, 0});
  for (int offset = 0; offset <= text.size(); ++offset) {
    const Answer mine = Ask(ours(), Call::At, offset, QAccessible::SentenceBoundary);
    const Answer qts = QtsOwnAt(stock(), offset, QAccessible::SentenceBoundary);
    QVERIFY2(mine == qts, qPrintable(QStringLiteral("at %1: %2, Qt's own %3")
                                         .arg(offset)
                                         .arg(Describe(mine), Describe(qts))));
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
  // The units before and after, as a walk visits them; none past either end.
  const QString opening = QStringLiteral("The Text");
  const QString none;
  row("opening: after the first character", opening, Call::After, A::CharBoundary, 1,
      QStringLiteral("e"), 2, 3);
  row("opening: after the last but one", opening, Call::After, A::CharBoundary, 6,
      QStringLiteral("t"), 7, 8);
  row("opening: nothing after the last", opening, Call::After, A::CharBoundary, 7, none, -1, -1);
  row("opening: before the end", opening, Call::Before, A::CharBoundary, 8, QStringLiteral("t"), 7,
      8);
  row("opening: nothing before the first", opening, Call::Before, A::CharBoundary, 0, none, -1, -1);
  row("opening: the word after the first", opening, Call::After, A::WordBoundary, 2,
      QStringLiteral("Text"), 4, 8);
  row("opening: no word after the last", opening, Call::After, A::WordBoundary, 4, none, -1, -1);
  row("opening: the word before the last", opening, Call::Before, A::WordBoundary, 8,
      QStringLiteral("The"), 0, 3);
  row("opening: no line after the only one", opening, Call::After, A::LineBoundary, 0, none, -1,
      -1);
  row("opening: after one outside the text, after the caret", opening, Call::After, A::WordBoundary,
      -1, QStringLiteral("Text"), 4, 8);
  const QString paragraphs =
      QStringLiteral("Attack at dawn. Retreat at noon!\nWhy? Because.\n\n  End of it");
  row("paragraphs: the sentence after the first", paragraphs, Call::After, A::SentenceBoundary, 3,
      QStringLiteral("Retreat at noon!"), 16, 32);
  row("paragraphs: the next paragraph's first sentence", paragraphs, Call::After,
      A::SentenceBoundary, 20, QStringLiteral("Why? "), 33, 38);
  row("paragraphs: past an empty paragraph by sentence", paragraphs, Call::After,
      A::SentenceBoundary, 40, QStringLiteral("  End of it"), 48, 59);
  row("paragraphs: no sentence after the last", paragraphs, Call::After, A::SentenceBoundary, 50,
      none, -1, -1);
  row("paragraphs: back past an empty paragraph by sentence", paragraphs, Call::Before,
      A::SentenceBoundary, 48, QStringLiteral("Because."), 38, 46);
  row("paragraphs: the paragraph after the first", paragraphs, Call::After, A::ParagraphBoundary,
      32, QStringLiteral("Why? Because."), 33, 46);
  row("paragraphs: the empty paragraph after", paragraphs, Call::After, A::ParagraphBoundary, 33,
      none, 47, 47);
  row("paragraphs: the paragraph after the empty one", paragraphs, Call::After,
      A::ParagraphBoundary, 47, QStringLiteral("  End of it"), 48, 59);
  row("paragraphs: the empty paragraph before", paragraphs, Call::Before, A::ParagraphBoundary, 59,
      none, 47, 47);
  row("paragraphs: the word after a paragraph's last", paragraphs, Call::After, A::WordBoundary, 31,
      QStringLiteral("Why"), 33, 36);
  row("paragraphs: the word before a paragraph's first", paragraphs, Call::Before, A::WordBoundary,
      33, QStringLiteral("!"), 31, 32);
  row("paragraphs: the word after the spaces that start one", paragraphs, Call::After,
      A::WordBoundary, 45, QStringLiteral("End"), 50, 53);
  const QString closed = QStringLiteral("ab\n");
  row("a closed paragraph: the empty line after", closed, Call::After, A::LineBoundary, 1, none, 3,
      3);
  row("a closed paragraph: no line after the empty one", closed, Call::After, A::LineBoundary, 3,
      none, -1, -1);
  row("a closed paragraph: the line before the empty one", closed, Call::Before, A::LineBoundary, 3,
      QStringLiteral("ab"), 0, 2);
}

void AccessibleTextBoxTest::answersInCharacters() {
  QFETCH(QString, text);
#ifdef _WIN32
  if (text.size() != text.toUcs4().size())
    QSKIP("offsets in characters are AT-SPI's; UI Automation counts code units, which accessible_text_offsets_test checks");
#endif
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

// With characters beyond U+FFFF, the unit at an offset is Qt's own for the
// same place, counted in characters, and the units before and after it the
// walk's neighbours.
void AccessibleTextBoxTest::boundariesBeyondUFFFFAreQtsOwnInCharacters() {
#ifdef _WIN32
  QSKIP("offsets in characters are AT-SPI's; UI Automation counts code units, which accessible_text_offsets_test checks");
#endif
  QFETCH(QString, text);
  QFETCH(Boundary, boundary);
  QFETCH(int, offset);
  show(text, {0, 0});
  const Answer mine = Ask(ours(), Call::At, offset, boundary);
  Answer qts = QtsOwnAt(stock(), CodeUnits(text, offset), boundary);
  qts.start = Characters(text, qts.start);
  qts.end = Characters(text, qts.end);
  QVERIFY2(
      mine == qts,
      qPrintable(
          QStringLiteral("at: %1, Qt's own in characters %2").arg(Describe(mine), Describe(qts))));
  const QList<Unit> units = walkedUnits(text, boundary);
  for (Call call : {Call::Before, Call::After}) {
    const Unit unit = Neighbour(units, UnitOf(qts), call);
    const Answer neighbour = Ask(ours(), call, offset, boundary);
    const QString expected = unit.first < 0 ? QString() : ours()->text(unit.first, unit.second);
    QVERIFY2(UnitOf(neighbour) == unit && neighbour.text == expected,
             qPrintable(QStringLiteral("%1: %2, not from %3 to %4")
                            .arg(QLatin1String(Name(call)), Describe(neighbour))
                            .arg(unit.first)
                            .arg(unit.second)));
  }
}

// What AT-SPI's caret, selection and count read for "😀😀abc", and where
// setting them puts Qt's cursor.
void AccessibleTextBoxTest::caretAndSelectionInCharacters() {
#ifdef _WIN32
  QSKIP("offsets in characters are AT-SPI's; UI Automation counts code units, which accessible_text_offsets_test checks");
#endif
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
#ifdef _WIN32
  QSKIP("offsets in characters are AT-SPI's; UI Automation counts code units, which accessible_text_offsets_test checks");
#endif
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

void AccessibleTextBoxTest::localeIsQtsOwn_data() {
  QTest::addColumn<QString>("locale");
  QTest::newRow("Hebrew in Israel") << "he_IL";
  QTest::newRow("Thai") << "th_TH";
  QTest::newRow("the application's") << "";
}

// From Qt 6.10 on, Qt's own widget interfaces give the widget's locale as an
// attribute; the box's gives it as Qt's own plain text one does.
void AccessibleTextBoxTest::localeIsQtsOwn() {
#if QT_VERSION < QT_VERSION_CHECK(6, 10, 0)
  QSKIP("Qt's own widget interfaces give a locale attribute from Qt 6.10 on");
#else
  QFETCH(QString, locale);
  QPlainTextEdit* box = form->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"));
  const auto unset = qScopeGuard([&] {
    box->unsetLocale();
    plain->unsetLocale();
  });
  if (!locale.isEmpty()) {
    box->setLocale(QLocale(locale));
    plain->setLocale(QLocale(locale));
  }
  QAccessibleAttributesInterface* mine = QAccessible::queryAccessibleInterface(box)->attributesInterface();
  QAccessibleAttributesInterface* qts =
      QAccessible::queryAccessibleInterface(plain.get())->attributesInterface();
  QVERIFY(qts);
  QVERIFY(mine);
  QCOMPARE(mine->attributeKeys(), qts->attributeKeys());
  QVERIFY(mine->attributeKeys().contains(QAccessible::Attribute::Locale));
  const QLocale expected = locale.isEmpty() ? QLocale() : QLocale(locale);
  QCOMPARE(qts->attributeValue(QAccessible::Attribute::Locale).toLocale(), expected);
  QCOMPARE(mine->attributeValue(QAccessible::Attribute::Locale).toLocale(), expected);
#endif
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

// Qt's own walk by "after" on "The Text": up to 6.10 it gives the line
// after the first as the first again, and so never ends; from 6.11 on it
// gives the third character as the one after the first, passing over the
// second. Should a release give the next unit, this fails, and the box's
// own units before and after an offset can go.
void AccessibleTextBoxTest::qtsOwnStillRepeatsOrPassesOverTheUnitAfter() {
  show(QStringLiteral("The Text"), {0, -1});
  const auto after = [](QAccessibleTextInterface* text, int offset, Boundary boundary) {
    return AskQtsOwn([&] { return Ask(text, Call::After, offset, boundary); });
  };
  if (QT_VERSION < QT_VERSION_CHECK(6, 11, 0)) {
    QCOMPARE(after(stock(), 0, QAccessible::LineBoundary),
             (Answer{QStringLiteral("The Text"), 0, 8}));
    QCOMPARE(after(stock(), 1, QAccessible::CharBoundary), (Answer{QStringLiteral("e"), 2, 3}));
  } else {
    QCOMPARE(after(stock(), 0, QAccessible::LineBoundary), (Answer{QString(), -1, -1}));
    QCOMPARE(after(stock(), 1, QAccessible::CharBoundary), (Answer{QStringLiteral(" "), 3, 4}));
  }
  QCOMPARE(after(ours(), 0, QAccessible::LineBoundary), (Answer{QString(), -1, -1}));
  QCOMPARE(after(ours(), 1, QAccessible::CharBoundary), (Answer{QStringLiteral("e"), 2, 3}));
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
