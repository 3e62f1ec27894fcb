// The text box's accessible text interface: Qt's own plain text interface
// but for offsets in characters, character extents where drawn and the
// character at a point by them, attributes with the size as set and the
// colours, the units before and after an offset, and sentences found
// faster. What each works around and where it
// was seen: AccessibleTextBox.h.
#include "window/accessibility/AccessibleTextBox.h"

#include <QGlyphRun>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "window/accessibility/CharacterOffsets.h"

namespace {

// Whether a QTextCursor takes the position: one inside the document, the
// paragraph break Qt keeps at its end excluded.
bool InDocument(const QTextDocument* document, int position) {
  return position >= 0 && position < document->characterCount();
}

QString Rgb(const QColor& colour) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// A value in IAccessible2's attribute syntax, which the AT-SPI bridge reads:
// quoted, with the separators escaped.
QString Quoted(QString value) {
  for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'})
    value.replace(special, QStringLiteral("\\") + special);
  return u'"' + value + u'"';
}

QString UnderlineStyle(QTextCharFormat::UnderlineStyle style) {
  switch (style) {
    case QTextCharFormat::SingleUnderline:
      return QStringLiteral("solid");
    case QTextCharFormat::DashUnderline:
    case QTextCharFormat::DotLine:
      return QStringLiteral("dash");
    case QTextCharFormat::DashDotLine:
      return QStringLiteral("dot-dash");
    case QTextCharFormat::DashDotDotLine:
      return QStringLiteral("dot-dot-dash");
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
      return QStringLiteral("wave");
    default:
      return {};
  }
}

QString Alignment(Qt::Alignment alignment) {
  switch (alignment & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) {
    case Qt::AlignLeft:
      return QStringLiteral("left");
    case Qt::AlignRight:
      return QStringLiteral("right");
    case Qt::AlignHCenter:
      return QStringLiteral("center");
    case Qt::AlignJustify:
      return QStringLiteral("justify");
    default:
      return {};
  }
}

// The attributes of text in the format, in Qt's order and wording. Colours
// the format does not set are the ones the text box draws with.
QString FormatAttributes(const QTextCharFormat& format, const QTextBlock& block,
                         const QPalette& palette) {
  QString attributes;
  const auto add = [&attributes](const char* name, const QString& value) {
    attributes += QLatin1String(name) + u':' + value + u';';
  };
  const QFont font = format.font();
  const QString family = font.families().value(0);
  if (!family.isEmpty()) add("font-family", Quoted(family));
  if (font.pointSizeF() > 0) add("font-size", QString::number(font.pointSizeF()) + "pt");
  add("font-weight", font.weight() > QFont::Normal ? QStringLiteral("bold") : QStringLiteral("normal"));
  add("font-style", font.style() == QFont::StyleItalic    ? QStringLiteral("italic")
                    : font.style() == QFont::StyleOblique ? QStringLiteral("oblique")
                                                          : QStringLiteral("normal"));
  add("text-line-through-type", font.strikeOut() ? QStringLiteral("single") : QStringLiteral("none"));
  QTextCharFormat::UnderlineStyle underline = format.underlineStyle();
  if (underline == QTextCharFormat::NoUnderline && font.underline())
    underline = QTextCharFormat::SingleUnderline;
  if (const QString style = UnderlineStyle(underline); !style.isEmpty()) {
    add("text-underline-style", style);
    add("text-underline-type", QStringLiteral("single"));
  }
  if (block.textDirection() == Qt::RightToLeft) add("writing-mode", QStringLiteral("rl"));
  const auto vertical = format.verticalAlignment();
  add("text-position", vertical == QTextCharFormat::AlignSubScript     ? QStringLiteral("sub")
                       : vertical == QTextCharFormat::AlignSuperScript ? QStringLiteral("super")
                                                                       : QStringLiteral("baseline"));
  const QBrush background = format.background();
  add("background-color",
      Rgb(background.style() == Qt::SolidPattern ? background.color() : palette.color(QPalette::Base)));
  const QBrush foreground = format.foreground();
  add("color",
      Rgb(foreground.style() == Qt::SolidPattern ? foreground.color() : palette.color(QPalette::Text)));
  if (const QString align = Alignment(block.blockFormat().alignment()); !align.isEmpty())
    add("text-align", align);
  return attributes;
}

}  // namespace

AccessibleTextBox::AccessibleTextBox(QPlainTextEdit* edit)
    : AccessibleTextBoxBase(edit, QAccessible::EditableText) {}

QPlainTextEdit* AccessibleTextBox::edit() const { return static_cast<QPlainTextEdit*>(widget()); }

CharacterOffsets* AccessibleTextBox::offsets() const {
  return CharacterOffsets::of(edit()->document());
}

QString AccessibleTextBox::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return edit()->toPlainText();
  return QAccessibleWidget::text(t);
}

void AccessibleTextBox::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  replaceText(0, characterCount(), text);
}

QAccessible::State AccessibleTextBox::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.selectableText = true;
  s.multiLine = true;
  s.readOnly = edit()->isReadOnly();
  s.editable = !s.readOnly;
  return s;
}

void* AccessibleTextBox::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  // From Qt 6.10 on, Qt's own attributes interface with the widget's locale.
  return AccessibleTextBoxBase::interface_cast(type);
}

void AccessibleTextBox::moveTo(QTextCursor& cursor, int offset, QTextCursor::MoveMode mode) const {
  const int position = offsets()->toPosition(offset);
  if (InDocument(edit()->document(), position)) cursor.setPosition(position, mode);
}

QTextCursor AccessibleTextBox::caretAt(int offset) const {
  QTextCursor cursor = edit()->textCursor();
  moveTo(cursor, offset, QTextCursor::MoveAnchor);
  return cursor;
}

QString AccessibleTextBox::textBetween(std::pair<int, int> positions) const {
  QTextCursor cursor(edit()->document());
  cursor.setPosition(positions.first);
  cursor.setPosition(positions.second, QTextCursor::KeepAnchor);
  return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QString AccessibleTextBox::answer(std::pair<int, int> positions, int* startOffset,
                                  int* endOffset) const {
  *startOffset = offsets()->toCharacters(positions.first);
  *endOffset = offsets()->toCharacters(positions.second);
  return textBetween(positions);
}

int AccessibleTextBox::clampedPosition(int offset) const {
  return offsets()->toPosition(std::clamp(offset, 0, characterCount()));
}

void AccessibleTextBox::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const QTextCursor cursor = edit()->textCursor();
  const bool has = selectionIndex == 0 && cursor.hasSelection();
  *startOffset = has ? offsets()->toCharacters(cursor.selectionStart()) : 0;
  *endOffset = has ? offsets()->toCharacters(cursor.selectionEnd()) : 0;
}

int AccessibleTextBox::selectionCount() const {
  return edit()->textCursor().hasSelection() ? 1 : 0;
}

void AccessibleTextBox::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void AccessibleTextBox::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  QTextCursor cursor = edit()->textCursor();
  cursor.clearSelection();
  edit()->setTextCursor(cursor);
}

void AccessibleTextBox::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  QTextCursor cursor = caretAt(startOffset);
  moveTo(cursor, endOffset, QTextCursor::KeepAnchor);
  edit()->setTextCursor(cursor);
}

int AccessibleTextBox::cursorPosition() const {
  return offsets()->toCharacters(edit()->textCursor().position());
}

void AccessibleTextBox::setCursorPosition(int position) { edit()->setTextCursor(caretAt(position)); }

QString AccessibleTextBox::text(int startOffset, int endOffset) const {
  QTextCursor cursor = caretAt(startOffset);
  moveTo(cursor, endOffset, QTextCursor::KeepAnchor);
  return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

int AccessibleTextBox::characterCount() const { return offsets()->characterCount(); }

namespace {

// The block's text for the sentence finder, Thai letters, marks and digits
// taken for Hebrew letters, combining marks and digits of the same sentence
// break classes. The finder then gives the same sentences without the Thai
// dictionary's word search, which QTextBoundaryFinder runs over a whole run
// of Thai at once, whatever it is asked, with a cost that grows with the
// square of the run (28 s at 3,000,000 characters, seen on Qt 6.4.2); the
// text's layout searches it in pieces of a few thousand characters.
QString SentenceFinderText(QString text) {
  for (QChar& c : text) {
    if (c.script() != QChar::Script_Thai) continue;
    if (c.isLetter())
      c = QChar(0x05D0);
    else if (c.isMark())
      c = QChar(0x0301);
    else if (c.isDigit())
      c = QLatin1Char('0');
  }
  return text;
}

// The sentence at the cursor, as Qt's own finds it within its paragraph.
std::pair<int, int> SentenceAt(const QTextCursor& cursor) {
  const QTextBlock block = cursor.block();
  const int inBlock = cursor.position() - block.position();
  QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, SentenceFinderText(block.text()));
  finder.setPosition(inBlock);
  int start = inBlock;
  if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
    start = static_cast<int>(finder.toPreviousBoundary());
  const int end = static_cast<int>(finder.toNextBoundary());
  return {block.position() + (start < 0 ? 0 : start),
          end < 0 ? block.position() + block.length() - 1 : block.position() + end};
}

// The unit at the cursor: Qt's own but for sentences, which are Qt's own
// found faster.
std::pair<int, int> UnitAt(const QTextCursor& cursor, QAccessible::TextBoundaryType type) {
  if (type == QAccessible::SentenceBoundary) return SentenceAt(cursor);
  return QAccessible::qAccessibleTextBoundaryHelper(cursor, type);
}

// Whether a walk stops at the unit: every unit but an empty one, unless it
// is an empty line or paragraph. Qt's own gives an empty word where a
// paragraph ends or spaces start it, and an empty character at the end of
// the text.
bool IsUnit(std::pair<int, int> unit, QAccessible::TextBoundaryType type) {
  return unit.first < unit.second || type == QAccessible::LineBoundary ||
         type == QAccessible::ParagraphBoundary;
}

// Moves the cursor over the spaces after or before it, to the last space
// before the next character or to the first after the previous one, where
// a step on finds the character. No word starts or ends inside a run of
// spaces, and Qt's own finds the word at each of them from the run's start:
// stepping through a long run a character at a time would cost the square
// of its length.
void PassSpaces(QTextCursor& cursor, QTextCursor::MoveOperation direction) {
  const QTextDocument* document = cursor.document();
  int position = cursor.position();
  if (direction == QTextCursor::NextCharacter) {
    while (position + 1 < document->characterCount() &&
           document->characterAt(position + 1).isSpace())
      ++position;
  } else {
    while (position > 0 && document->characterAt(position - 1).isSpace()) --position;
  }
  cursor.setPosition(position);
}

}  // namespace

QString AccessibleTextBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
  return answer(UnitAt(caretAt(offset), boundaryType), startOffset, endOffset);
}

// The unit before the one at the offset, and the unit after it: the walk
// back and forth that AT-SPI's before and after make, ending at either end
// of the text. Qt's own takes, up to 6.10, the unit at the end of the
// offset's own, which is the same one again at the end of a line, a
// paragraph or the text; from 6.11 on it passes over a unit one character
// long after the offset's own.
QString AccessibleTextBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  QTextCursor cursor = caretAt(offset);
  const std::pair<int, int> own = UnitAt(cursor, boundaryType);
  cursor.setPosition(own.first);
  while (cursor.movePosition(QTextCursor::PreviousCharacter)) {
    const std::pair<int, int> unit = UnitAt(cursor, boundaryType);
    if (unit.second <= own.first && unit != own && IsUnit(unit, boundaryType))
      return answer(unit, startOffset, endOffset);
    if (boundaryType == QAccessible::WordBoundary)
      PassSpaces(cursor, QTextCursor::PreviousCharacter);
  }
  return none(startOffset, endOffset);
}

QString AccessibleTextBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
  QTextCursor cursor = caretAt(offset);
  const std::pair<int, int> own = UnitAt(cursor, boundaryType);
  cursor.setPosition(own.second);
  do {
    const std::pair<int, int> unit = UnitAt(cursor, boundaryType);
    if (unit.first >= own.second && unit != own && IsUnit(unit, boundaryType))
      return answer(unit, startOffset, endOffset);
    if (boundaryType == QAccessible::WordBoundary) PassSpaces(cursor, QTextCursor::NextCharacter);
  } while (cursor.movePosition(QTextCursor::NextCharacter));
  return none(startOffset, endOffset);
}

QString AccessibleTextBox::none(int* startOffset, int* endOffset) {
  *startOffset = *endOffset = -1;
  return {};
}

namespace {

// A line of a paragraph where the text box draws it: the caret rectangle at
// the position asked about, and the viewport's point where the paragraph's
// layout has its origin.
struct DrawnLine {
  QTextBlock block;
  QTextLine line;
  QRect caret;
  QPointF origin;
};

// The line that holds the position in code units. Asking for the caret
// rectangle lays the paragraph out where it has no lines yet. The box rounds
// the caret's place in the paragraph to whole pixels; the paragraph's own
// place is whole pixels from the top of the view (lines are whole pixels
// high), so taking the rounded x back out gives the layout's origin. The
// view itself may be scrolled by a fraction of a pixel, which the box draws
// by but cursorRect() drops (it truncates the vertical offset, Qt 6.4; the
// same code in Qt's current sources): the input method's caret rectangle
// keeps it, and the difference at the box's own caret puts it back.
DrawnLine LineAt(const QPlainTextEdit* box, int position) {
  QTextCursor at(box->document());
  at.setPosition(position);
  DrawnLine drawn{at.block(), {}, box->cursorRect(at), {}};
  const int inBlock = position - drawn.block.position();
  if (const QTextLayout* layout = drawn.block.layout())
    drawn.line = layout->lineForTextPosition(inBlock);
  if (drawn.line.isValid()) {
    const qreal scrolledFraction =
        box->inputMethodQuery(Qt::ImCursorRectangle).toRectF().top() - box->cursorRect().top();
    drawn.origin = QPointF(drawn.caret.left() - qRound(drawn.line.cursorToX(inBlock)),
                           drawn.caret.top() - drawn.line.y() + scrolledFraction);
  }
  return drawn;
}

// The line before or after the drawn one, in its paragraph or the one beside.
DrawnLine LineBeside(const QPlainTextEdit* box, const DrawnLine& drawn, int step) {
  const int number = drawn.line.lineNumber() + step;
  if (number >= 0 && number < drawn.block.layout()->lineCount())
    return LineAt(box, drawn.block.position() + drawn.block.layout()->lineAt(number).textStart());
  const QTextBlock beside = step < 0 ? drawn.block.previous() : drawn.block.next();
  if (!beside.isValid() || !beside.isVisible()) return {};
  DrawnLine first = LineAt(box, beside.position());
  if (step > 0 || !first.line.isValid()) return first;
  const QTextLayout* layout = beside.layout();
  return LineAt(box, beside.position() + layout->lineAt(layout->lineCount() - 1).textStart());
}

// The rows of the view the line's rooms take: its top and bottom rounded,
// so that lines scrolled by a fraction of a pixel share no row.
std::pair<int, int> RowsOf(const DrawnLine& drawn) {
  const qreal top = drawn.origin.y() + drawn.line.y();
  return {qRound(top), qRound(top + drawn.line.height()) - 1};
}

// The line whose rows hold the row y, walked to from the line of the
// position the box's hit test gives for a point in that row; the nearer
// line above where y lies between paragraphs. The hit test goes by the
// lines' exact tops, the rows by rounded ones: where a line's top lies less
// than half a pixel below a row, that row is the line's, and to the hit test
// the line above's. And for a point past the start of a right-to-left line,
// right of the caret before its first character, the hit test gives the
// position before the line, the last of the line above (QTextLine::
// xToCursor, seen on Qt 6.4.2, 6.8.2 and 6.11.2). Together they put the
// point two lines up.
DrawnLine LineOfRow(const QPlainTextEdit* box, DrawnLine drawn, int y) {
  for (;;) {
    const auto [top, bottom] = RowsOf(drawn);
    if (y >= top && y <= bottom) return drawn;
    const int step = y < top ? -1 : 1;
    const DrawnLine beside = LineBeside(box, drawn, step);
    if (!beside.line.isValid()) return drawn;
    const auto [besideTop, besideBottom] = RowsOf(beside);
    if (step < 0 ? y > besideBottom : y < besideTop) return step < 0 ? beside : drawn;
    drawn = beside;
  }
}

// Where the characters from `from` to `from + length` (code units within
// the paragraph) are drawn in the line, in viewport pixels: `room` is the
// line's height over their stretch of the line, which the rooms of the
// line's other characters do not share; `extents` holds that and every pixel
// their glyphs cover. Glyphs are shaped per cluster: the glyph of a ligature
// (lam-alef) is each of its letters' ink, and a combining mark's glyph its
// own, drawn over its letter.
struct Drawn {
  QRect room;
  QRect extents;
};

Drawn DrawnAt(const DrawnLine& drawn, int from, int length) {
  const QTextLine& line = drawn.line;
  const int end = from + length;
  // The carets before and after the characters, where both are in the line.
  const qreal before = line.cursorToX(from);
  const qreal after = end <= line.textStart() + line.textLength() ? line.cursorToX(end) : before;
  QRectF room;
  QRectF ink;
  qreal glyphsLeft = std::numeric_limits<qreal>::max();
  qreal glyphsRight = std::numeric_limits<qreal>::lowest();
  bool rightToLeft = false;
  for (const QGlyphRun& run : line.glyphRuns(from, length)) {
    // The stretch a selection of the characters highlights.
    const QRectF selected = run.boundingRect();
    room |= QRectF(selected.left(), line.y(), selected.width(), line.height());
    rightToLeft = run.isRightToLeft();
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size() && i < advances.size(); ++i) {
      ink |= font.boundingRect(glyphs.at(i)).translated(positions.at(i));
      glyphsLeft = std::min({glyphsLeft, positions.at(i).x(), selected.left()});
      glyphsRight =
          std::max({glyphsRight, positions.at(i).x() + advances.at(i).x(), selected.right()});
    }
  }
  // Inside one run the carets bound each character, the letters of a
  // ligature its share; where they lie in reading order within the glyphs'
  // advances, they are the room. Qt's selection of one letter of a ligature
  // right to left lies one share to the right of its own, the lam's of
  // lam-alef over the letter before it (seen on Qt 6.4.2, not reported).
  if (!room.isEmpty() && (rightToLeft ? after < before : before < after) &&
      std::min(before, after) >= glyphsLeft && std::max(before, after) <= glyphsRight)
    room = QRectF(std::min(before, after), line.y(), std::abs(after - before), line.height());
  if (room.isEmpty()) {
    // No glyph with an advance: a space at a line's end, which Qt does not
    // draw, a tab, a line or paragraph break, a joiner. The room between the
    // carets, else a caret's width.
    room = QRectF(std::min(before, after), line.y(), std::max(std::abs(after - before), 1.0),
                  line.height());
  }
  // The room takes the line's rows; its sides and the ink reach every pixel
  // they touch. Characters without glyphs have no ink: the empty rectangle,
  // moved by a fraction of a pixel, would align to a pixel of the layout's
  // origin.
  QRect roomRect = room.translated(drawn.origin).toAlignedRect();
  const auto [top, bottom] = RowsOf(drawn);
  roomRect.setTop(top);
  roomRect.setBottom(bottom);
  if (ink.isEmpty()) return {roomRect, roomRect};
  return {roomRect, roomRect.united(ink.translated(drawn.origin).toAlignedRect())};
}

// The characters of the line, each as its offset and where it is drawn.
template <typename Visit>
void ForEachCharacter(const DrawnLine& drawn, CharacterOffsets* offsets, Visit visit) {
  const int start = drawn.block.position() + drawn.line.textStart();
  const int end = start + drawn.line.textLength();
  for (int offset = offsets->toCharacters(start); offset < offsets->characterCount(); ++offset) {
    const int position = offsets->toPosition(offset);
    if (position >= end) return;
    const int next = offsets->toPosition(offset + 1);
    if (visit(offset, DrawnAt(drawn, position - drawn.block.position(), next - position))) return;
  }
}

}  // namespace

// The pixels the character's glyphs cover, and the line's height over its
// stretch of the line, in whatever direction the line runs; on the screen,
// where the text box draws them. The end of the text has the caret's
// rectangle.
QRect AccessibleTextBox::characterRect(int offset) const {
  if (offset < 0 || offset > characterCount()) return {};
  const QPlainTextEdit* box = edit();
  const int position = offsets()->toPosition(offset);
  const DrawnLine drawn = LineAt(box, position);
  QRect rect = drawn.caret;
  if (offset < characterCount() && drawn.line.isValid()) {
    const Drawn character = DrawnAt(drawn, position - drawn.block.position(),
                                    offsets()->toPosition(offset + 1) - position);
    if (!character.extents.isEmpty()) rect = character.extents;
  }
  rect.setWidth(std::max(rect.width(), 1));
  return QRect(box->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

// The character whose rectangle, as characterRect() gives it, holds the
// point: the one whose room holds it, else one whose ink reaches there, in
// the line whose rows hold the point or, for ink, the lines beside it; -1
// where none.
int AccessibleTextBox::offsetAtPoint(const QPoint& point) const {
  const QPlainTextEdit* box = edit();
  const QPoint inside = box->viewport()->mapFromGlobal(point);
  if (!box->viewport()->rect().contains(inside)) return -1;
  DrawnLine under = LineAt(box, box->cursorForPosition(inside).position());
  if (!under.line.isValid()) return -1;
  under = LineOfRow(box, under, inside.y());
  int found = -1;
  ForEachCharacter(under, offsets(), [&](int offset, const Drawn& drawn) {
    if (drawn.room.contains(inside)) {
      found = offset;
      return true;
    }
    if (found < 0 && drawn.extents.contains(inside)) found = offset;
    return false;
  });
  for (int step : {-1, 1}) {
    if (found >= 0) break;
    const DrawnLine beside = LineBeside(box, under, step);
    if (!beside.line.isValid()) continue;
    ForEachCharacter(beside, offsets(), [&](int offset, const Drawn& drawn) {
      if (drawn.extents.contains(inside)) found = offset;
      return found >= 0;
    });
  }
  return found;
}

// As Qt's own: the text box is not scrolled on request.
void AccessibleTextBox::scrollToSubstring(int, int) {}

// The run of text in one format around the offset, within its paragraph. As
// in IAccessible2, -2 stands for the caret and -1 for the end of the text,
// where, as at the end itself, the last character's attributes hold.
QString AccessibleTextBox::attributes(int offset, int* startOffset, int* endOffset) const {
  const int count = characterCount();
  if (offset == -2) offset = cursorPosition();
  if (offset == -1 || offset == count) offset = count - 1;
  if (offset < 0 || offset > count) {
    *startOffset = *endOffset = -1;
    return {};
  }
  const int position = offsets()->toPosition(offset);
  const QTextBlock block = edit()->document()->findBlock(position);
  const int blockEnd = block.position() + block.length();
  int runStart = block.position();
  int runEnd = blockEnd;
  QTextCharFormat format = block.charFormat();
  for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
    const QTextFragment f = fragment.fragment();
    if (f.contains(position)) {
      format = f.charFormat();
      runStart = std::max(f.position(), block.position());
      runEnd = std::min(f.position() + f.length(), blockEnd);
      break;
    }
    runStart = f.position() + f.length();
  }
  *startOffset = offsets()->toCharacters(runStart);
  *endOffset = offsets()->toCharacters(runEnd);
  return FormatAttributes(format, block, edit()->palette());
}

void AccessibleTextBox::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

void AccessibleTextBox::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

void AccessibleTextBox::replaceText(int startOffset, int endOffset, const QString& text) {
  if (edit()->isReadOnly()) return;
  QTextCursor cursor(edit()->document());
  cursor.setPosition(clampedPosition(startOffset));
  cursor.setPosition(clampedPosition(endOffset), QTextCursor::KeepAnchor);
  cursor.insertText(text);
}
