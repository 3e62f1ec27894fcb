#include "window/TextBox.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <utility>

#include "window/platform/UnbreakableRuns.h"

// Qt's plain text layout shapes a paragraph to lay it out, then drops the
// shapes; every caret position and every paint shapes it again. This one keeps
// them for texts within the limit (about 25 bytes a character). It wraps a
// paragraph anywhere while the paragraph holds a run with no break opportunity
// longer than LongestWordWrappedRun, whose layout at word boundaries would take
// time quadratic in the run's length (UnbreakableRuns.h), and every other
// paragraph at word boundaries, whatever the text's length. It also keeps the
// count of the text that the limit applies to.
//
// QPlainTextDocumentLayout lays every paragraph out in the document's default
// text option, which the box's word wrap mode sets, in a function that is not
// virtual (Qt 6.4, and Qt's current sources): the option is set to wrapping
// anywhere for the layout of one such paragraph and put back after it. In Qt
// 6.4 that function is reached from blockBoundingRect() and documentChanged(),
// both overridden here, and from ensureBlockLayout(), which Qt's widgets never
// call.
class BoxLayout : public QPlainTextDocumentLayout {
 public:
  static constexpr auto BoxWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;

  BoxLayout(QTextDocument* document, QPlainTextEdit* box, int limit)
      : QPlainTextDocumentLayout(document), box(box), limit(limit) {
    // The document reports an edit here before it hands it to documentChanged.
    connect(document, &QTextDocument::contentsChange, this, &BoxLayout::contentsChange);
  }

  // The document counts a paragraph break as one character, and so a U+2028.
  [[nodiscard]] qsizetype countedLength() const {
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1 + lineSeparators;
  }

  [[nodiscard]] bool withinLimit() const { return countedLength() <= limit; }

  // A paragraph's length as countedLength() counts it; a block's length counts
  // the paragraph break that ends it.
  [[nodiscard]] bool beyondLimit(const QTextBlock& paragraph) const {
    qsizetype length = paragraph.length() - 1;
    if (length > limit) return true;
    if (lineSeparators > 0) length += paragraph.text().count(QChar::LineSeparator);
    return length > limit;
  }

  // The paragraph beyond the limit that keeps its layout for now, or none.
  void keep(const QTextBlock& paragraph) {
    kept = paragraph.isValid() ? QTextCursor(paragraph) : QTextCursor();
  }
  [[nodiscard]] QTextBlock keptParagraph() const {
    return kept.isNull() ? QTextBlock() : kept.block();
  }

  // Every paragraph comes here before it is laid out.
  QRectF blockBoundingRect(const QTextBlock& block) const override {
    QTextLayout* layout = block.layout();
    if (layout->lineCount() > 0) return QPlainTextDocumentLayout::blockBoundingRect(block);
    layout->setCacheEnabled(keepsShapes(block));
    return withWrapOf(block, [&] { return QPlainTextDocumentLayout::blockBoundingRect(block); });
  }

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override {
    // A change of the default text option reports the whole document as
    // changed: the box's own, for one paragraph or back, changes nothing, and
    // the report that putting back another's mode is part of covers it.
    if (settingOption) return;
    if (switchingWrapMode) {
      wholeDocumentChanged = true;
      return;
    }
    QTextDocument* doc = document();
    if (std::exchange(editReported, false)) {
      // An edit inside one paragraph already laid out, setting the text
      // included, lays it out again at once; blockBoundingRect sees its old
      // lines and leaves its cache as it was.
      const QTextBlock edited = doc->findBlock(from);
      edited.layout()->setCacheEnabled(keepsShapes(edited));
    }
    applyWrapMode();
    if (std::exchange(wholeDocumentChanged, false)) {
      from = 0;
      charsRemoved = 0;
      charsAdded = doc->characterCount() - 1;
    }
    // An edit inside one paragraph lays it out here, in the default option.
    withWrapOf(doc->findBlock(from), [&] {
      QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
      return 0;
    });
  }

 private:
  // What a paragraph's user state says of its runs with no break opportunity.
  enum Runs : int { RunsUnknown = -1, RunsShort = 0, RunsLong = 1 };
  static constexpr int Bound = static_cast<int>(LongestWordWrappedRun);

  [[nodiscard]] bool keepsShapes(const QTextBlock& block) const {
    return withinLimit() || (!kept.isNull() && kept.block() == block);
  }

  // Lays `block` out in its own wrap mode, through the document's default
  // option. A paragraph laid out while another is, from a signal that the
  // other's layout sends, sets the mode it needs and puts back the other's.
  // Under NoWrap no line wraps and no mode is set.
  template <typename LayOut>
  auto withWrapOf(const QTextBlock& block, LayOut layOut) const -> decltype(layOut()) {
    const QTextOption::WrapMode current = document()->defaultTextOption().wrapMode();
    if (current == QTextOption::NoWrap) return layOut();
    const auto wanted = holdsLongRun(block) ? QTextOption::WrapAnywhere : BoxWrap;
    if (wanted == current) return layOut();
    setDefaultWrap(wanted);
    const auto result = layOut();
    setDefaultWrap(current);
    return result;
  }

  void setDefaultWrap(QTextOption::WrapMode wrap) const {
    QTextDocument* doc = document();
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(wrap);
    const QScopedValueRollback guard(settingOption, true);
    doc->setDefaultTextOption(option);
  }

  // Kept in the paragraph's user state; a paragraph not looked at since its
  // last edit is scanned whole.
  [[nodiscard]] bool holdsLongRun(const QTextBlock& block) const {
    QTextBlock paragraph = block;
    if (paragraph.userState() == RunsUnknown)
      paragraph.setUserState(HasRunLongerThan(paragraph.text(), Bound) ? RunsLong : RunsShort);
    return paragraph.userState() == RunsLong;
  }

  // An edit inside one paragraph without a long run looks at the runs it
  // touches; any other edit leaves the paragraphs it touches to be scanned
  // whole, since a long run it cut or deleted may have been the only one.
  void noteRuns(int from, int charsAdded) {
    QTextDocument* doc = document();
    QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(from + charsAdded);
    if (std::exchange(blockCount, doc->blockCount()) != doc->blockCount() || first != last) {
      for (QTextBlock block = first; block.isValid(); block = block.next()) {
        block.setUserState(RunsUnknown);
        if (block == last) break;
      }
      return;
    }
    if (first.userState() != RunsShort) {
      first.setUserState(RunsUnknown);
      return;
    }
    first.setUserState(
        runsAround(first, from - first.position(), from + charsAdded - first.position()));
  }

  // The runs of `paragraph` that touch [from, to], read through a window that
  // reaches past the bound either side: a run that reaches an edge of the
  // window is longer than the bound between spaces, and whether other break
  // opportunities cut it takes all of it.
  static Runs runsAround(const QTextBlock& paragraph, int from, int to) {
    const int length = paragraph.length() - 1;
    if (length <= Bound) return RunsShort;
    const int start = qMax(0, from - Bound - 1);
    const int end = qMin(length, to + Bound + 1);
    QTextCursor window(paragraph);
    window.setPosition(paragraph.position() + start);
    window.setPosition(paragraph.position() + end, QTextCursor::KeepAnchor);
    const QString text = window.selectedText();
    qsizetype left = from - start;
    while (left > 0 && !IsBreakingSpace(text[left - 1])) --left;
    qsizetype right = to - start;
    while (right < text.size() && !IsBreakingSpace(text[right])) ++right;
    if ((left == 0 && start > 0) || (right == text.size() && end < length)) return RunsUnknown;
    return HasRunLongerThan(QStringView(text).sliced(left, right - left), Bound) ? RunsLong
                                                                                 : RunsShort;
  }

  // Counts the line separators through the edit. While there are none, only
  // the added text can hold one; otherwise the whole text is counted again, a
  // cost only texts with a U+2028 pay.
  void contentsChange(int from, int charsRemoved, int charsAdded) {
    Q_UNUSED(charsRemoved);
    editReported = true;
    noteRuns(from, charsAdded);
    QTextDocument* doc = document();
    const int end = doc->characterCount() - 1;
    QTextCursor range(doc);
    if (lineSeparators == 0) {
      range.setPosition(qMin(from, end));
      range.setPosition(qMin(from + charsAdded, end), QTextCursor::KeepAnchor);
    } else {
      range.setPosition(end, QTextCursor::KeepAnchor);
    }
    const QString text = range.selectedText();
    // Most texts hold none, which the vectorised search finds quickest.
    lineSeparators = text.contains(QChar::LineSeparator) ? text.count(QChar::LineSeparator) : 0;
  }

  // Through the box's own setter, so that wordWrapMode() tells the mode in
  // use; a mode set by another is put back.
  void applyWrapMode() {
    if (box->wordWrapMode() == BoxWrap) return;
    switchingWrapMode = true;
    box->setWordWrapMode(BoxWrap);
    switchingWrapMode = false;
  }

  QPlainTextEdit* const box;
  const int limit;
  qsizetype lineSeparators = 0;
  int blockCount = 1;
  bool editReported = false;
  bool switchingWrapMode = false;
  bool wholeDocumentChanged = false;
  mutable bool settingOption = false;
  // Inside the kept paragraph, or null. A cursor follows its paragraph through
  // edits; a block would not.
  QTextCursor kept;
};

namespace {

// Makes the layout drop what it has shaped. QTextLayout does so at the end of
// a draw when its cache is off; a draw clipped to nothing is the public way.
void DropShapes(QTextLayout* layout) {
  layout->setCacheEnabled(false);
  if (layout->lineCount() == 0) return;
  QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  layout->draw(&painter, QPointF(), {}, QRectF(0, -2, 1, 1));
}

constexpr std::chrono::milliseconds DefaultKeepTime(2000);

}  // namespace

TextBox::TextBox(int limit, QWidget* parent)
    : QPlainTextEdit(parent), layout([this, limit] {
        // What QPlainTextEdit's own set-up gives its document: the widget's
        // font, and the viewport to measure it on.
        auto* doc = new QTextDocument(this);
        doc->setDefaultFont(font());
        auto* boxLayout = new BoxLayout(doc, this, limit);
        doc->setDocumentLayout(boxLayout);
        setDocument(doc);
        boxLayout->setPaintDevice(viewport());
        return boxLayout;
      }()) {
  dropTimer.setSingleShot(true);
  dropTimer.setInterval(DefaultKeepTime);
  connect(&dropTimer, &QTimer::timeout, this, &TextBox::dropKeptParagraph);
  // The caret's paragraph changes with the caret and with edits that leave the
  // caret where it was, such as Delete.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextBox::settleCaretParagraph);
  connect(document(), &QTextDocument::contentsChanged, this, &TextBox::settleCaretParagraph);
  // A change of the view, such as a scroll, comes before the paint that
  // places the caret: the paragraph is kept again for it, and let go a moment
  // after the view last changed.
  connect(this, &QPlainTextEdit::updateRequest, this, &TextBox::settleCaretParagraph);
}

TextBox::~TextBox() {
  // Putting the flash time back repaints the caret, which would settle its
  // paragraph again.
  settling = true;
  setCaretBlinking(true);
}

qsizetype TextBox::countedLength() const { return layout->countedLength(); }

bool TextBox::beyondLimit() const { return !layout->withinLimit(); }

void TextBox::setLayoutKeepTime(std::chrono::milliseconds time) { dropTimer.setInterval(time); }

void TextBox::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  settleCaretParagraph();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
  setCaretBlinking(true);
  QPlainTextEdit::focusOutEvent(event);
}

// Qt scrolls to the caret before the vertical scroll bar that a long paste
// brings shows: the bar is shown by a queued call, and narrows the view, which
// wraps the text into more lines and leaves the caret below the view. That
// call is made here, and the caret brought into view after it.
void TextBox::insertFromMimeData(const QMimeData* source) {
  QPlainTextEdit::insertFromMimeData(source);
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  ensureCursorVisible();
}

// To place the caret Qt measures its paragraph, and to measure a paragraph it
// computes the break opportunities of all of it and room for all its glyphs,
// about 36 bytes a character, then drops them at its next draw. A blinking
// caret does that twice a second. In a paragraph beyond the limit the caret
// stays on without blinking, and while the box has the focus the paragraph
// keeps what it computed, so that selecting, deleting or a refused command do
// not compute it again; a moment after the view last changed it drops it.
void TextBox::settleCaretParagraph() {
  // What this does makes the view repaint, which brings it back here.
  if (settling) return;
  const QScopedValueRollback guard(settling, true);
  const QTextBlock caret = textCursor().block();
  const QTextBlock kept = layout->keptParagraph();
  if (kept.isValid() && kept != caret) dropKeptParagraph();
  const bool beyond = layout->beyondLimit(caret);
  setCaretBlinking(!(beyond && hasFocus()));
  if (!beyond) {
    // A paragraph still kept is the caret's, edited back within the limit. The
    // edit set whether it keeps its layout by the whole text's length; that stands.
    dropTimer.stop();
    layout->keep(QTextBlock());
    return;
  }
  // Without the focus there is no caret to place; a paragraph still kept is
  // let go when the timer runs out.
  if (!hasFocus()) return;
  caret.layout()->setCacheEnabled(true);
  layout->keep(caret);
  dropTimer.start();
}

void TextBox::dropKeptParagraph() {
  const QTextBlock kept = layout->keptParagraph();
  layout->keep(QTextBlock());
  if (kept.isValid()) DropShapes(kept.layout());
}

// Application-wide: written only on a change of state, and put back only while
// it still holds what the box wrote. The platform's own value is put back as
// "no value set" (-1), so that the platform keeps deciding it.
void TextBox::setCaretBlinking(bool blinking) {
  QStyleHints* hints = QGuiApplication::styleHints();
  if (blinking == !holdsCaretOn) return;
  // The state is set first: the text box repaints its caret, and so comes
  // back here, from within setCursorFlashTime.
  if (!blinking) {
    if (hints->cursorFlashTime() == 0) return;  // the caret does not blink anyway
    replacedFlashTime = hints->cursorFlashTime();
    holdsCaretOn = true;
    hints->setCursorFlashTime(0);
    return;
  }
  holdsCaretOn = false;
  if (hints->cursorFlashTime() != 0) return;
  hints->setCursorFlashTime(-1);
  if (hints->cursorFlashTime() != replacedFlashTime) hints->setCursorFlashTime(replacedFlashTime);
}
