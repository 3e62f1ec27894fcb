/*
 * Answers an assistive tool's questions about a QPlainTextEdit and carries out its edits, reading
 * the widget and its document afresh on each call and keeping no copy of the text. Offsets are
 * document positions from 0 to characterCount(), and cursorAt() brings stray ones into that range.
 * Questions about lines go through lineAt(), which reads the wrapped layout, while the other text
 * boundaries are left to Qt's base class. Edits all end in replaceText(), the one place that
 * refuses them when the box is read-only.
 */
#include "window/AccessibleTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

AccessibleTextBox::AccessibleTextBox(QPlainTextEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

// The cast needs no check: the constructor takes nothing but a QPlainTextEdit.
QPlainTextEdit* AccessibleTextBox::edit() const { return static_cast<QPlainTextEdit*>(widget()); }

QString AccessibleTextBox::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return edit()->toPlainText();
  return QAccessibleWidget::text(t);
}

void AccessibleTextBox::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  // Replaces the whole range, so a read-only box keeps its text here too.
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

// The caller gets a bare void pointer, so each cast must first pick the matching base: with
// several bases, their addresses within the object differ.
void* AccessibleTextBox::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QTextCursor AccessibleTextBox::cursorAt(int offset) const {
  QTextCursor cursor(edit()->document());
  cursor.setPosition(std::clamp(offset, 0, characterCount()));
  return cursor;
}

void AccessibleTextBox::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const QTextCursor cursor = edit()->textCursor();
  // The box has at most one selection, index 0; with none, or for another index, both offsets come
  // out as 0.
  const bool has = selectionIndex == 0 && cursor.hasSelection();
  *startOffset = has ? cursor.selectionStart() : 0;
  *endOffset = has ? cursor.selectionEnd() : 0;
}

int AccessibleTextBox::selectionCount() const {
  return edit()->textCursor().hasSelection() ? 1 : 0;
}

// Replaces the selection there is, since the box holds only one.
void AccessibleTextBox::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void AccessibleTextBox::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  QTextCursor cursor = edit()->textCursor();
  cursor.clearSelection();
  // textCursor() returns a copy, so the change shows only once it is set back. The caret stays
  // where it was.
  edit()->setTextCursor(cursor);
}

void AccessibleTextBox::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  QTextCursor cursor = cursorAt(startOffset);
  // The anchor stands at startOffset and the caret at endOffset, so a start beyond the end selects
  // backwards.
  cursor.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
  edit()->setTextCursor(cursor);
}

int AccessibleTextBox::cursorPosition() const { return edit()->textCursor().position(); }

void AccessibleTextBox::setCursorPosition(int position) {
  edit()->setTextCursor(cursorAt(position));
}

QString AccessibleTextBox::text(int startOffset, int endOffset) const {
  QTextCursor cursor = cursorAt(startOffset);
  cursor.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
  // selectedText() marks paragraph breaks with U+2029. Each is swapped for one newline, which
  // keeps the offsets in step.
  return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Qt counts the final paragraph's separator as well, which is no part of the text: an empty
// document counts 1 and gives 0 here.
int AccessibleTextBox::characterCount() const { return edit()->document()->characterCount() - 1; }

void AccessibleTextBox::lineAt(int offset, int* startOffset, int* endOffset) const {
  const QTextBlock block = edit()->document()->findBlock(offset);
  QTextLayout* layout = block.layout();
  // A paragraph the text box has not laid out yet is laid out now.
  if (layout->lineCount() == 0) edit()->document()->documentLayout()->blockBoundingRect(block);
  // The layout counts from the start of its paragraph, the offsets from the start of the document.
  // In "ab\ncd" the second paragraph starts at 3 with length 3, separator included; its end of 6
  // is cut to the character count, 5.
  const QTextLine line = layout->lineForTextPosition(offset - block.position());
  if (!line.isValid()) {
    *startOffset = block.position();
    *endOffset = block.position() + block.length();
  } else {
    *startOffset = block.position() + line.textStart();
    *endOffset = *startOffset + line.textLength();
    // The last line of a paragraph ends with its line break.
    if (line.lineNumber() == layout->lineCount() - 1)
      *endOffset = block.position() + block.length();
  }
  *endOffset = std::min(*endOffset, characterCount());
}

QString AccessibleTextBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
  if (boundaryType != QAccessible::LineBoundary)
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
  // The offset just after the text stands on the last line.
  lineAt(std::clamp(offset, 0, characterCount()), startOffset, endOffset);
  return text(*startOffset, *endOffset);
}

QString AccessibleTextBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  if (boundaryType != QAccessible::LineBoundary)
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
  int start = 0;
  int end = 0;
  lineAt(std::clamp(offset, 0, characterCount()), &start, &end);
  // No line stands before the first one: offsets of -1 and an empty text say so.
  if (start == 0) {
    *startOffset = *endOffset = -1;
    return {};
  }
  // The offset before a line's start belongs to the line above. In "ab\ncd", offset 4 is on the
  // line starting at 3, so 2 is asked for, giving 0 to 3, "ab\n".
  return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString AccessibleTextBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
  if (boundaryType != QAccessible::LineBoundary)
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
  int start = 0;
  int end = 0;
  lineAt(std::clamp(offset, 0, characterCount()), &start, &end);
  if (end >= characterCount()) {
    *startOffset = *endOffset = -1;
    return {};
  }
  // The end of a line is the first offset of the next: in "ab\ncd", offset 1 gives an end of 3,
  // and so the line "cd".
  return textAtOffset(end, boundaryType, startOffset, endOffset);
}

// The caret's rectangle before the character, as wide as the character; on
// the screen, where the text box draws it.
QRect AccessibleTextBox::characterRect(int offset) const {
  // The offset just after the text is allowed; it has no character and gets a width of 1.
  if (offset < 0 || offset > characterCount()) return {};
  QPlainTextEdit* box = edit();
  const QTextCursor at = cursorAt(offset);
  QRect caret = box->cursorRect(at);
  int width = 0;
  if (offset < characterCount()) {
    // The distance to the next caret is the width as drawn: carets at 40 and 48 give 8. Where the
    // next caret is on another row, or at the same place, the font's measure stands in.
    const QRect next = box->cursorRect(cursorAt(offset + 1));
    if (next.top() == caret.top() && next.left() != caret.left())
      width = std::abs(next.left() - caret.left());
    else
      width = QFontMetrics(at.charFormat().font()).horizontalAdvance(text(offset, offset + 1));
  }
  caret.setLeft(std::min(caret.left(), caret.left() + width));
  caret.setWidth(std::max(width, 1));
  // cursorRect() answers in the viewport's coordinates, so the viewport, not the box, maps them to
  // the screen.
  return QRect(box->viewport()->mapToGlobal(caret.topLeft()), caret.size());
}

int AccessibleTextBox::offsetAtPoint(const QPoint& point) const {
  QPlainTextEdit* box = edit();
  const QPoint inside = box->viewport()->mapFromGlobal(point);
  // Must come before the lookup, as cursorForPosition() finds a nearby position even for a point
  // outside.
  if (!box->viewport()->rect().contains(inside)) return -1;
  return box->cursorForPosition(inside).position();
}

// As Qt's own: the text box is not scrolled on request.
void AccessibleTextBox::scrollToSubstring(int, int) {}

// Plain text has one run of attributes, the text box's own.
QString AccessibleTextBox::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

void AccessibleTextBox::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

void AccessibleTextBox::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

void AccessibleTextBox::replaceText(int startOffset, int endOffset, const QString& text) {
  // A cursor edits the document directly, past the widget's read-only setting, so it is checked
  // here.
  if (edit()->isReadOnly()) return;
  QTextCursor cursor = cursorAt(startOffset);
  cursor.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
  // Inserting replaces what the cursor selects: an empty range makes it a plain insertion, an
  // empty text a deletion.
  cursor.insertText(text);
}
