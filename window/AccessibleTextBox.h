// What a screen reader and a magnifier see of a plain text box.
#pragma once

#include <QAccessibleWidget>

class QPlainTextEdit;
class QTextCursor;

// Text, caret, selection and editing as Qt's own plain text interface offers
// them, with character extents where the characters are drawn. Qt's own
// measures a character from the top of its paragraph and takes the scroll
// bar's value, which counts lines, for pixels: in a long paragraph scrolled
// down it reports places far below the window. This one asks the text box
// where its caret would be drawn, so the extents follow the scrolled view.
// Lines are the lines on screen, as Qt's own gives them.
class AccessibleTextBox : public QAccessibleWidget,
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
  [[nodiscard]] QTextCursor cursorAt(int offset) const;
  // The screen line holding offset: its first offset and the one after it,
  // the line break that ends a paragraph included.
  void lineAt(int offset, int* startOffset, int* endOffset) const;
};
