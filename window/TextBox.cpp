#include "window/TextBox.h"

#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QMetaObject>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <chrono>

#include "window/accessibility/CharacterOffsets.h"
#include "window/platform/BoxLayout.h"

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

// As BoxLayout counts its document's text, for a document laid out by another.
qsizetype CountedLength(const QTextDocument& document) {
  return document.characterCount() - 1 + document.blockCount() - 1 +
         document.toRawText().count(QChar::LineSeparator);
}

}  // namespace

TextBox::TextBox(int limit, QWidget* parent)
    : QPlainTextEdit(parent),
      limit(limit),
      boxLayout([this, limit] {
        // What QPlainTextEdit's own set-up gives its document: the widget's
        // font, and the viewport to measure it on.
        auto* doc = new QTextDocument(this);
        doc->setDefaultFont(font());
        auto* documentLayout = new BoxLayout(doc, this, limit);
        doc->setDocumentLayout(documentLayout);
        // Made before the text control connects to the document as it is set,
        // the converter to characters takes in each edit before the control
        // tells the accessibility bridge of it.
        CharacterOffsets::of(doc);
        setDocument(doc);
        documentLayout->setPaintDevice(viewport());
        return documentLayout;
      }()),
      layoutKeepTimer(new QTimer(this)) {
  layoutKeepTimer->setObjectName(QStringLiteral("layoutKeepTimer"));
  layoutKeepTimer->setSingleShot(true);
  layoutKeepTimer->setInterval(DefaultKeepTime);
  connect(layoutKeepTimer, &QTimer::timeout, this, &TextBox::dropKeptParagraph);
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

qsizetype TextBox::countedLength() const {
  const BoxLayout* layout = shownLayout();
  return layout ? layout->countedLength() : CountedLength(*document());
}

bool TextBox::beyondLimit() const {
  const BoxLayout* layout = shownLayout();
  return layout ? !layout->withinLimit() : countedLength() > limit;
}

BoxLayout* TextBox::shownLayout() const {
  return boxLayout && document()->documentLayout() == boxLayout ? boxLayout.data() : nullptr;
}

void TextBox::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  settleCaretParagraph();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
  setCaretBlinking(true);
  QPlainTextEdit::focusOutEvent(event);
}

// Qt scrolls to the caret before the vertical scroll bar that a long paste
// brings shows: the bar's new range reaches QAbstractScrollArea's private slot
// _q_showOrHideScrollBars() through a queued connection, and the bar, once
// shown, narrows the view, which wraps the text into more lines and leaves
// the caret below the view (Qt 6.4; the slot is the same in 6.8 and 6.11).
// That slot is called here, and the caret brought into view after it; the
// queued call then finds the bar as it should be.
void TextBox::insertFromMimeData(const QMimeData* source) {
  QPlainTextEdit::insertFromMimeData(source);
  [[maybe_unused]] const bool shown =
      QMetaObject::invokeMethod(this, "_q_showOrHideScrollBars", Qt::DirectConnection);
  Q_ASSERT(shown);
  ensureCursorVisible();
}

// The text an input method's event replaces, as Qt's text control edits it:
// the selection goes, then the commit string replaces the replacement range,
// which starts replacementStart() from where the selection was. Qt reports
// the edit as one of the whole paragraph (BoxLayout.h), so the layout is told
// what lies within it.
void TextBox::inputMethodEvent(QInputMethodEvent* event) {
  BoxLayout* const layout = shownLayout();
  if (layout) {
    const QTextCursor cursor = textCursor();
    const int start = event->replacementStart();
    const int from = qMax(0, cursor.selectionStart() + qMin(0, start));
    const int to = cursor.selectionEnd() + qMax(0, start) + event->replacementLength();
    const int change = static_cast<int>(event->commitString().size()) -
                       event->replacementLength() -
                       (cursor.selectionEnd() - cursor.selectionStart());
    layout->expectEdit(from, to - from, to - from + change);
  }
  QPlainTextEdit::inputMethodEvent(event);
  if (layout) layout->forgetExpectedEdit();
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
  BoxLayout* const layout = shownLayout();
  const QTextBlock caret = textCursor().block();
  const QTextBlock kept = boxLayout ? boxLayout->keptParagraph() : QTextBlock();
  if (kept.isValid() && kept != caret) dropKeptParagraph();
  const bool beyond = layout && layout->beyondLimit(caret);
  setCaretBlinking(!(beyond && hasFocus()));
  if (!beyond) {
    // A paragraph still kept is the caret's, edited back within the limit. The
    // edit set whether it keeps its layout by the whole text's length; that stands.
    layoutKeepTimer->stop();
    if (layout) layout->keep(QTextBlock());
    return;
  }
  // Without the focus there is no caret to place; a paragraph still kept is
  // let go when the timer runs out.
  if (!hasFocus()) return;
  caret.layout()->setCacheEnabled(true);
  layout->keep(caret);
  layoutKeepTimer->start();
}

// The box's own document's, whether the box still shows it or not.
void TextBox::dropKeptParagraph() {
  if (!boxLayout) return;
  const QTextBlock kept = boxLayout->keptParagraph();
  boxLayout->keep(QTextBlock());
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
