// Mends Qt's plain text layout, which drops what it shaped and wraps every
// paragraph alike (Qt 6.4, not reported; no version gate): see BoxLayout.h.
#include "window/platform/BoxLayout.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <utility>

#include "window/platform/UnbreakableRuns.h"

// QPlainTextDocumentLayout lays a paragraph out in a function that is not
// virtual (layoutBlock), in the document's default text option, and reaches
// it three ways (Qt 6.4, and Qt's current sources):
// - from blockBoundingRect(), for a paragraph that has no lines yet: after a
//   new width, or an edit that spans paragraphs or changes their number;
//   overridden here;
// - from documentChanged(), for an edit inside one paragraph (setting a text
//   of one paragraph included): it asks blockBoundingRect() for the old
//   rectangle, which the old lines answer, then lays the paragraph out again
//   directly; overridden here too;
// - from ensureBlockLayout(), not virtual either, which Qt's widgets never
//   call: a paragraph laid out from there would wrap in the default option
//   and keep its shapes as its cache was last set.
// The default option's wrap mode is set for the layout of a paragraph that
// needs another and put back after it.

namespace {

constexpr int Bound = static_cast<int>(LongestWordWrappedRun);

}  // namespace

BoxLayout::BoxLayout(QTextDocument* document, QPlainTextEdit* box, int limit)
    : QPlainTextDocumentLayout(document), box(box), limit(limit) {
  // The document reports an edit here before it hands it to documentChanged.
  connect(document, &QTextDocument::contentsChange, this, &BoxLayout::contentsChange);
}

// The document counts a paragraph break as one character, and so a U+2028.
qsizetype BoxLayout::countedLength() const {
  const QTextDocument* doc = document();
  return doc->characterCount() - 1 + doc->blockCount() - 1 + lineSeparators;
}

bool BoxLayout::withinLimit() const { return countedLength() <= limit; }

// A block's length counts the paragraph break that ends it.
bool BoxLayout::beyondLimit(const QTextBlock& paragraph) const {
  qsizetype length = paragraph.length() - 1;
  if (length > limit) return true;
  if (lineSeparators > 0) length += paragraph.text().count(QChar::LineSeparator);
  return length > limit;
}

void BoxLayout::keep(const QTextBlock& paragraph) {
  keptAt = paragraph.isValid() && paragraph.document() == document() ? paragraph.position() : -1;
}

QTextBlock BoxLayout::keptParagraph() const {
  return keptAt < 0 ? QTextBlock() : document()->findBlock(keptAt);
}

// As QTextCursor moves a position: text removed around it takes it to the
// start of the removal, and text added at it or before pushes it on.
void BoxLayout::followKept(int from, int charsRemoved, int charsAdded) {
  if (keptAt < 0 || from > keptAt) return;
  keptAt = from + charsRemoved <= keptAt ? keptAt + charsAdded - charsRemoved : from;
}

void BoxLayout::expectEdit(int from, int charsRemoved, int charsAdded) {
  expected = {from, charsRemoved, charsAdded};
}

void BoxLayout::forgetExpectedEdit() { expected = {}; }

// Const in Qt's interface, and yet the way to a paragraph's first layout: Qt's
// own lays it out from here through a const_cast, as this one does.
QRectF BoxLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!block.isValid() || block.layout()->lineCount() > 0)
    return QPlainTextDocumentLayout::blockBoundingRect(block);
  return const_cast<BoxLayout*>(this)->layOutAndMeasure(block);
}

QRectF BoxLayout::layOutAndMeasure(const QTextBlock& block) {
  block.layout()->setCacheEnabled(keepsShapes(block));
  return withWrapOf(block, [&] { return QPlainTextDocumentLayout::blockBoundingRect(block); });
}

void BoxLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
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
    // included, lays it out again below; blockBoundingRect sees its old
    // lines and leaves its cache as it was, so the cache is set here.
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

bool BoxLayout::keepsShapes(const QTextBlock& block) const {
  return withinLimit() || (keptAt >= 0 && keptParagraph() == block);
}

// Lays `block` out in its own wrap mode, through the document's default
// option. A paragraph laid out while another is, from a signal that the
// other's layout sends, sets the mode it needs and puts back the other's.
// Under NoWrap no line wraps and no mode is set.
template <typename LayOut>
auto BoxLayout::withWrapOf(const QTextBlock& block, LayOut layOut) -> decltype(layOut()) {
  const QTextOption::WrapMode current = document()->defaultTextOption().wrapMode();
  if (current == QTextOption::NoWrap) return layOut();
  const auto wanted = holdsLongRun(block) ? QTextOption::WrapAnywhere : BoxWrap;
  if (wanted == current) return layOut();
  setDefaultWrap(wanted);
  const auto result = layOut();
  setDefaultWrap(current);
  return result;
}

void BoxLayout::setDefaultWrap(QTextOption::WrapMode wrap) {
  QTextDocument* doc = document();
  QTextOption option = doc->defaultTextOption();
  option.setWrapMode(wrap);
  const QScopedValueRollback guard(settingOption, true);
  doc->setDefaultTextOption(option);
}

// What a paragraph beyond the bound holds: each of its spans with no break
// opportunity longer than the bound, in code units from its start, ascending
// and none overlapping; at least one for every such run it holds.
class BoxLayout::LongSpans : public QTextBlockUserData {
 public:
  std::vector<UnbreakableSpan> spans;
};

// Kept in the paragraph's user state and data; a paragraph not looked at
// since an edit that spanned paragraphs is scanned whole.
bool BoxLayout::holdsLongRun(const QTextBlock& block) {
  if (block.userState() == RunsUnknown)
    noteSpans(block, LongUnbreakableSpans(block.text(), true, true, Bound));
  return block.userState() == RunsLong;
}

void BoxLayout::noteSpans(QTextBlock paragraph, std::vector<UnbreakableSpan> spans) {
  if (spans.empty()) {
    paragraph.setUserData(nullptr);
    paragraph.setUserState(RunsShort);
    return;
  }
  auto* kept = static_cast<LongSpans*>(paragraph.userData());
  if (!kept) {
    kept = new LongSpans;
    paragraph.setUserData(kept);
  }
  kept->spans = std::move(spans);
  paragraph.setUserState(RunsLong);
}

// An edit inside one paragraph looks again at the text around it only; any
// other edit leaves the paragraphs it touches to be scanned whole.
void BoxLayout::noteRuns(int from, int charsRemoved, int charsAdded) {
  QTextDocument* doc = document();
  QTextBlock first = doc->findBlock(from);
  const QTextBlock last = doc->findBlock(from + charsAdded);
  if (std::exchange(blockCount, doc->blockCount()) != doc->blockCount() || first != last) {
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
      block.setUserData(nullptr);
      block.setUserState(RunsUnknown);
      if (block == last) break;
    }
    return;
  }
  if (first.userState() != RunsUnknown)
    spansAround(first, from - first.position(), charsRemoved, charsAdded);
}

// Whether a line may break at a place depends on the text within
// BreakContext of it: the edit of [at, at + charsRemoved) changed nothing
// farther. The spans known there are cut back to what lies farther, and the
// text around the edit is read again, from far enough either side that a
// long run reaching into the edit shows as long: a bound and BreakContext
// twice (UnbreakableRuns.h).
void BoxLayout::spansAround(const QTextBlock& paragraph, int at, int charsRemoved, int charsAdded) {
  const qsizetype length = paragraph.length() - 1;
  if (length <= Bound) {
    noteSpans(paragraph, {});
    return;
  }
  static const std::vector<UnbreakableSpan> none;
  const auto* known = static_cast<const LongSpans*>(paragraph.userData());
  std::vector<UnbreakableSpan> spans;
  const qsizetype changedFrom = at - BreakContext;
  const qsizetype changedTo = at + charsRemoved + BreakContext;
  const qsizetype shift = charsAdded - charsRemoved;
  for (const UnbreakableSpan& span : known ? known->spans : none) {
    if (qMin(span.end, changedFrom) - span.start > Bound)
      spans.push_back({span.start, qMin(span.end, changedFrom)});
    if (span.end - qMax(span.start, changedTo) > Bound)
      spans.push_back({qMax(span.start, changedTo) + shift, span.end + shift});
  }
  const qsizetype reach = Bound + 1 + 2 * BreakContext;
  const qsizetype start = qMax<qsizetype>(0, at - reach);
  const qsizetype end = qMin(length, at + charsAdded + reach);
  QTextCursor window(paragraph);
  window.setPosition(paragraph.position() + static_cast<int>(start));
  window.setPosition(paragraph.position() + static_cast<int>(end), QTextCursor::KeepAnchor);
  for (UnbreakableSpan found :
       LongUnbreakableSpans(window.selectedText(), start == 0, end == length, Bound))
    spans.push_back({found.start + start, found.end + start});
  // Spans that overlap lie in one run: one span.
  std::sort(spans.begin(), spans.end(),
            [](const UnbreakableSpan& a, const UnbreakableSpan& b) { return a.start < b.start; });
  std::vector<UnbreakableSpan> merged;
  for (const UnbreakableSpan& span : spans) {
    if (!merged.empty() && span.start < merged.back().end)
      merged.back().end = qMax(merged.back().end, span.end);
    else
      merged.push_back(span);
  }
  noteSpans(paragraph, std::move(merged));
}

// Counts the line separators through the edit. While there are none, only
// the added text can hold one; otherwise the whole text is counted again, a
// cost only texts with a U+2028 pay.
void BoxLayout::contentsChange(int from, int charsRemoved, int charsAdded) {
  editReported = true;
  followKept(from, charsRemoved, charsAdded);
  const Edit edit = std::exchange(expected, {});
  const bool held = edit.from >= from && edit.from + edit.charsRemoved <= from + charsRemoved &&
                    edit.charsAdded - edit.charsRemoved == charsAdded - charsRemoved;
  if (held)
    noteRuns(edit.from, edit.charsRemoved, edit.charsAdded);
  else
    noteRuns(from, charsRemoved, charsAdded);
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
// use; a mode set by another is put back. A document the box no longer shows
// leaves the box's mode alone.
void BoxLayout::applyWrapMode() {
  if (box->document() != document() || box->wordWrapMode() == BoxWrap) return;
  switchingWrapMode = true;
  box->setWordWrapMode(BoxWrap);
  switchingWrapMode = false;
}
