#include "window/TextBox.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The length of the document's text as the commands count it, a line break
// being CR LF.
int CountedLength(const QTextDocument* document) {
  return document->characterCount() - 1 + document->blockCount() - 1;
}

// Qt's plain text layout shapes a paragraph to lay it out, then drops the
// shapes; every caret position and every paint shapes it again. This one keeps
// them for texts within the limit (about 25 bytes a character), and for longer
// texts wraps anywhere: breaking at word boundaries, Qt searches a run with no
// break opportunity to its end for every line, which takes time quadratic in
// the run's length.
class BoxLayout : public QPlainTextDocumentLayout {
 public:
  BoxLayout(QTextDocument* document, int limit)
      : QPlainTextDocumentLayout(document), limit(limit) {}

  // Every paragraph comes here before it is laid out.
  QRectF blockBoundingRect(const QTextBlock& block) const override {
    QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0) layout->setCacheEnabled(withinLimit());
    return QPlainTextDocumentLayout::blockBoundingRect(block);
  }

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override {
    // Changing the wrap mode below reports the whole document as changed,
    // which the call that follows it covers.
    if (switchingWrapMode) return;
    QTextDocument* doc = document();
    const bool within = withinLimit();
    // An edit inside one paragraph already laid out, setting the text of a new
    // box included, lays it out again at once; blockBoundingRect sees its old
    // lines and leaves its cache as it was.
    doc->findBlock(from).layout()->setCacheEnabled(within);

    const auto wrap =
        within ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere;
    QTextOption option = doc->defaultTextOption();
    if (option.wrapMode() != wrap) {
      option.setWrapMode(wrap);
      switchingWrapMode = true;
      doc->setDefaultTextOption(option);
      switchingWrapMode = false;
      from = 0;
      charsRemoved = 0;
      charsAdded = doc->characterCount() - 1;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
  }

 private:
  [[nodiscard]] bool withinLimit() const { return CountedLength(document()) <= limit; }

  const int limit;
  bool switchingWrapMode = false;
};

// Makes the layout drop what it has shaped. QTextLayout does so at the end of
// a draw when its cache is off; a draw clipped to nothing is the public way.
void DropShapes(QTextLayout* layout) {
  layout->setCacheEnabled(false);
  if (layout->lineCount() == 0) return;
  QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  layout->draw(&painter, QPointF(), {}, QRectF(0, -2, 1, 1));
}

// How long after its last paint a paragraph beyond the limit keeps its layout.
constexpr int KeepMilliseconds = 2000;

}  // namespace

TextBox::TextBox(const QString& text, int limit, QWidget* parent)
    : QPlainTextEdit(parent), limit(limit) {
  auto* doc = new QTextDocument(this);
  doc->setDocumentLayout(new BoxLayout(doc, limit));
  setDocument(doc);
  doc->documentLayout()->setPaintDevice(viewport());
  setPlainText(text);
  dropTimer.setSingleShot(true);
  dropTimer.setInterval(KeepMilliseconds);
  connect(&dropTimer, &QTimer::timeout, this, &TextBox::dropKeptParagraph);
}

// A negative flash time hands the choice back to the platform's theme.
TextBox::~TextBox() { QGuiApplication::styleHints()->setCursorFlashTime(-1); }

bool TextBox::beyondLimit() const { return CountedLength(document()) > limit; }

void TextBox::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  settleCaretParagraph();
}

// To place the caret Qt measures its paragraph, and to measure a paragraph it
// computes the break opportunities of all of it and room for all its glyphs,
// about 36 bytes a character, then drops them at its next draw. A blinking
// caret does that twice a second. In a paragraph beyond the limit the caret
// stays on without blinking, and the paragraph keeps what it computed while
// the user works on it, so that selecting, deleting or a refused command do
// not compute it again; a moment after the last paint it drops it.
void TextBox::settleCaretParagraph() {
  const QTextBlock caret = textCursor().block();
  // A block's length counts the line break that ends it.
  const bool beyond = caret.length() - 1 > limit;
  QGuiApplication::styleHints()->setCursorFlashTime(beyond ? 0 : -1);
  if (!kept.isNull() && kept.block() != caret) dropKeptParagraph();
  if (!beyond) {
    // A paragraph still kept is the caret's, edited back within the limit. The
    // edit set whether it keeps its layout by the whole text's length; that stands.
    dropTimer.stop();
    kept = QTextCursor();
    return;
  }
  caret.layout()->setCacheEnabled(true);
  kept = QTextCursor(caret);
  dropTimer.start();
}

void TextBox::dropKeptParagraph() {
  if (!kept.isNull()) DropShapes(kept.block().layout());
  kept = QTextCursor();
}
