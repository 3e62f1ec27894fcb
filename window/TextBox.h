// A plain text box tuned to texts of two sizes: those up to a limit, which it
// lays out once and keeps shaped, and far longer ones, which it keeps cheap to
// show and idle on.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>

class TextBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Texts of up to `limit` characters, a line break counting as two, keep
  // their layout and wrap at word boundaries; longer texts wrap anywhere.
  TextBox(const QString& text, int limit, QWidget* parent = nullptr);

  // Whether the text is longer than the limit, as the commands count it.
  [[nodiscard]] bool beyondLimit() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void keepCaretParagraph();

  const int limit;
  // Inside the one paragraph beyond the limit whose layout is kept between
  // paints, for the caret's blink; null when there is none. A cursor follows
  // its paragraph through edits, where a block handle would not.
  QTextCursor kept;
  int keptAtScroll = -1;
};
