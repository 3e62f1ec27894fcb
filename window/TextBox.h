// A plain text box tuned to texts of two sizes: those up to a limit, which it
// lays out once and keeps shaped, and far longer ones, which it keeps cheap to
// lay out and idle on.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

class TextBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Texts of up to `limit` characters, a line break counting as two, keep
  // their layout and wrap at word boundaries; longer texts wrap anywhere.
  TextBox(const QString& text, int limit, QWidget* parent = nullptr);
  ~TextBox() override;

  // Whether the text is longer than the limit, as the commands count it.
  [[nodiscard]] bool beyondLimit() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void settleCaretParagraph();
  void dropKeptParagraph();

  const int limit;
  // Inside the paragraph beyond the limit that keeps its layout for now, or
  // null. A cursor follows its paragraph through edits; a block would not.
  QTextCursor kept;
  QTimer dropTimer;
};
