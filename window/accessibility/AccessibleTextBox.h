// What a screen reader and a magnifier see of a plain text box: Qt's own
// plain text interface but for six of its faults, each told below with the
// Qt versions where it was seen and whether it matters on Windows. Built on
// every platform: Qt's UI Automation bridge asks the box through the same
// text interface as its AT-SPI bridge (qwindowsuiatextprovider.cpp and
// qwindowsuiatextrangeprovider.cpp, Qt 6.8.2, which the Windows build uses).
#pragma once

#include <QAccessibleWidget>
#include <QTextCursor>
#include <utility>

class CharacterOffsets;
class QPlainTextEdit;

// From Qt 6.10 on, Qt's own widget interfaces, its plain text one among them,
// give the widget's locale as the Locale attribute (QAccessibleWidgetV2, which
// AT-SPI's GetLocale reads); the box's does so through the same class. Not a
// departure: the gate follows Qt's own (accessible_text_box_test's
// localeIsQtsOwn).
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
using AccessibleTextBoxBase = QAccessibleWidgetV2;
#else
using AccessibleTextBoxBase = QAccessibleWidget;
#endif

// Text, caret, selection, boundaries, attributes and editing as Qt's own
// plain text interface (QAccessibleTextWidget) gives them, the boundaries
// found by a QTextCursor as there, with six departures:
//
// - Offsets, counts, the caret and selections are in characters (code
//   points), as AT-SPI counts, where Qt's own counts UTF-16 code units, on
//   every Qt 6 up to 6.11, and its AT-SPI bridge passes them on unchanged
//   (see CharacterOffsets). On a text without characters beyond U+FFFF the
//   answers are Qt's own. On Windows, whose UI Automation bridge counts code
//   units, they are Qt's own on every text (BridgeCountsCharacters): there
//   this departs from nothing.
// - Character extents are where the text box draws the character: the
//   pixels its glyphs cover, with the line's height over their advances.
//   Qt's own measures a character from the top of its paragraph and takes
//   the scroll bar's value, which counts lines, for pixels: in a long
//   paragraph scrolled down it reports places far below the window (seen on
//   Qt 6.4.2, not reported). It also reaches from the caret before the
//   character rightwards, so that a right-to-left character is reported
//   right of its ink, where nothing of it is drawn (seen on Qt 6.4.2, the
//   same code in Qt's current sources; not reported). Matters on Windows:
//   UI Automation's GetBoundingRectangles, a range's place on screen, joins
//   the extents of each of its lines' first and last characters.
// - The attributes give the font's size as set (14.25 points), where Qt's
//   own rounds it to whole points, and the colours the box draws the text
//   in and on, which Qt's own leaves out where the text's format sets none,
//   as a plain text's never does (Qt 6.4 to 6.11, not reported). Cannot
//   matter on Windows: UI Automation's GetAttributeValue reads the text's
//   line-through style alone from the attributes. Kept there all the same:
//   the attributes are one function, and Qt's own, which would answer
//   instead, is in a private class.
// - The units before and after an offset are the ones before and after the
//   offset's own (the unit at it), and none (-1, -1) lies before the first or
//   after the last, so that a walk either way ends, on every Qt. Qt's own
//   takes, up to 6.10, the unit at the end of the offset's own, which at the
//   end of a line, a paragraph or the text is the same unit again, so that a
//   walk by "after" never ends (seen on Qt 6.4.2); from 6.11 on it
//   passes over the next unit when it is one character long (not reported).
//   Matters on Windows: GetBoundingRectangles walks a range's lines by
//   textAtOffset and textAfterOffset by LineBoundary.
// - Sentences are Qt's own, found without the Thai dictionary's search,
//   which QTextBoundaryFinder runs over a whole run of Thai at once,
//   whatever it is asked, at a cost that grows with the square of the run:
//   28 s at 3,000,000 characters (seen on Qt 6.4.2, not reported). Cannot
//   matter on Windows: UI Automation finds its own units in the text and asks
//   no sentence, and Qt loads no libthai there, which none ships with the
//   program, so that it runs no dictionary search. Kept there all the same:
//   the sentences it finds are Qt's own, and a gate would spare a few lines.
// - The character at a point is the one whose extents, as above, hold it,
//   and -1 where no character's do. Qt's own asks the plain text layout,
//   which cannot tell (its lines' places depend on the view), and gives -1
//   for every point (seen on Qt 6.4.2, the same code in Qt's current
//   sources; not reported). Matters on Windows: UI Automation's
//   RangeFromPoint asks it, and finds no range at all for -1.
//
// None has a version gate. Each has a test named qtsOwn...Still... in
// tests/window/accessible_text_box_test.cpp or, for right-to-left extents
// and the point, accessible_text_geometry_test.cpp, that fails once a Qt
// release mends its fault, and says what can go, but the sentences' speed,
// which bench/accessible_text_bench.cpp measures beside Qt's own.
class AccessibleTextBox : public AccessibleTextBoxBase,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleTextBox(QPlainTextEdit* edit);

  [[nodiscard]] QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  [[nodiscard]] QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  [[nodiscard]] int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;

  [[nodiscard]] int cursorPosition() const override;
  void setCursorPosition(int position) override;

  [[nodiscard]] QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  [[nodiscard]] int characterCount() const override;

  [[nodiscard]] QRect characterRect(int offset) const override;
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  [[nodiscard]] QPlainTextEdit* edit() const;
  [[nodiscard]] CharacterOffsets* offsets() const;
  // Moves the cursor to the offset in characters. An offset outside the text
  // leaves it where it was, as QTextCursor::setPosition does with a position
  // outside the document (without its warning).
  void moveTo(QTextCursor& cursor, int offset, QTextCursor::MoveMode mode) const;
  // The caret, moved to the offset as moveTo() moves it.
  [[nodiscard]] QTextCursor caretAt(int offset) const;
  // The text between two positions in code units, paragraph breaks as "\n".
  [[nodiscard]] QString textBetween(std::pair<int, int> positions) const;
  // The text between two positions in code units, with their offsets in
  // characters.
  QString answer(std::pair<int, int> positions, int* startOffset, int* endOffset) const;
  // For editing: the offset brought into the text, in code units.
  [[nodiscard]] int clampedPosition(int offset) const;
  // No unit: the empty text from -1 to -1.
  static QString none(int* startOffset, int* endOffset);
};
