// A plain text box tuned to texts of two sizes: those up to a limit, which it
// lays out once and keeps shaped, and far longer ones, which it keeps cheap to
// lay out and idle on. Whatever the length, it wraps every paragraph at word
// boundaries but one that holds a run with no break opportunity longer than
// LongestWordWrappedRun (platform/UnbreakableRuns.h), which it wraps
// anywhere. Its document layout, platform/BoxLayout.h, does both.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>

class BoxLayout;
class QTimer;

// The box owns the word wrap mode: wordWrapMode() is always
// QTextOption::WrapAtWordBoundaryOrAnywhere, and a paragraph's layout's text
// option says how that paragraph wraps, QTextOption::WrapAnywhere for one with
// a run too long. A call of setWordWrapMode() is refused: the box puts its own
// mode back before the call returns, except under the line wrap mode NoWrap,
// where QPlainTextEdit keeps the mode asked without passing it on to the
// document (Qt 6.4): wordWrapMode() then gives the mode asked, and the box
// puts its own back when a line wrap mode that wraps is set. The line wrap
// mode is the caller's and holds: under NoWrap no line wraps, whatever the
// paragraph. The box keeps in each paragraph's user state and user data
// (QTextBlock::userState(), userData()) what it found of its runs; nothing
// else may set them.
//
// All of this holds for the box's own document. Given another with
// setDocument(), the box acts as a stock QPlainTextEdit, and counts that
// document's text afresh for countedLength().
//
// While the caret is in a paragraph beyond the limit and the box has the
// focus, the caret stays on instead of blinking: the box sets the
// application's cursor flash time to 0 on entering that state, and on leaving
// it puts back the value it replaced, unless another has set one since. That
// paragraph keeps its layout until 2 s after the view last changed, a time
// kept by the box's child QTimer named "layoutKeepTimer", whose interval may
// be set.
class TextBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  // An empty box whose texts of up to `limit` characters, counted as
  // countedLength() counts them, keep their layout.
  explicit TextBox(int limit, QWidget* parent = nullptr);
  ~TextBox() override;

  // The length of the text as the commands count it: each line break, between
  // paragraphs or inside one (U+2028, Shift+Enter), is two characters, CR LF;
  // every other character is one UTF-16 code unit. Kept up to date through
  // every edit, so reading it copies nothing.
  [[nodiscard]] qsizetype countedLength() const;

  // Whether countedLength() is more than the limit.
  [[nodiscard]] bool beyondLimit() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  void settleCaretParagraph();
  void dropKeptParagraph();
  void setCaretBlinking(bool blinking);
  // The layout of the box's own document while the box shows it, or null.
  [[nodiscard]] BoxLayout* shownLayout() const;

  const int limit;
  // Gone with the document that owns it, which a caller may delete once it
  // has given the box another.
  const QPointer<BoxLayout> boxLayout;
  QTimer* const layoutKeepTimer;
  // The flash time the box replaced with 0, while the caret is held on.
  int replacedFlashTime = -1;
  bool holdsCaretOn = false;
  bool settling = false;
};
