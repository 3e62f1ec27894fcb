// The text box's document layout, a QPlainTextDocumentLayout that mends two
// things of Qt's plain text layout:
// - it shapes a paragraph to lay it out, then drops the shapes (QTextLayout's
//   cache is off): every caret placement and every paint of the paragraph
//   shapes it again. This one keeps them for texts within the limit (about
//   25 bytes a character), and for the caret's paragraph beyond it while the
//   box asks (keep());
// - it lays every paragraph out in the document's default text option, so
//   all paragraphs wrap alike. This one wraps a paragraph anywhere while it
//   holds a run with no break opportunity longer than LongestWordWrappedRun,
//   whose layout at word boundaries takes time quadratic in the run's length
//   (UnbreakableRuns.h), and every other paragraph at word boundaries. A
//   paragraph is scanned whole once; an edit inside it reads only the text
//   within a bound of the edit, so that no edit costs more than the layout
//   Qt does for it anyway (bench/long_paragraph_edit_bench prints both).
// Seen on Qt 6.4; QPlainTextDocumentLayout is the same in Qt's current
// sources (not reported). No version gate. Built on every platform, Windows
// too: the faults are in Qt's widgets and text layout, which no platform
// plugin takes part in. On the Qt they run on,
// text_box_test's stockLayoutStillDropsItsShapes shows the first, and
// unbreakable_runs_test's stockLayoutStillSearchesARunToItsEnd the cost that
// the second spares.
//
// Qt's text control reports an input method's commit as a change of the
// whole paragraph: in the same edit it sets the paragraph's preedit area and
// formats, each of which reports all of the paragraph changed (QTextLayout's
// setPreeditArea() and setFormats(); Qt 6.4, the same in Qt's current
// sources, not reported; no version gate). The box tells the layout the edit
// the event makes (expectEdit()), so that the run check reads around it
// alone; text_box_test's stockControlStillReportsACommitAsItsWholeParagraph
// shows the report on the Qt it runs on.
//
// It also keeps the count of the text that the commands' limit applies to.
#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <vector>

#include "window/platform/UnbreakableRuns.h"

class QPlainTextEdit;

class BoxLayout : public QPlainTextDocumentLayout {
 public:
  // The only mode `box`'s wordWrapMode() gives while its lines wrap: the
  // layout puts it back whenever another reaches the document.
  static constexpr auto BoxWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;

  BoxLayout(QTextDocument* document, QPlainTextEdit* box, int limit);

  // The text's length with each line break, between paragraphs or inside one
  // (U+2028), counted as two characters, CR LF.
  [[nodiscard]] qsizetype countedLength() const;
  [[nodiscard]] bool withinLimit() const;
  // Whether one paragraph alone, counted the same way, is beyond the limit.
  [[nodiscard]] bool beyondLimit(const QTextBlock& paragraph) const;

  // The paragraph beyond the limit that keeps its shapes for now, or none
  // (an invalid block, or one of another document). It keeps them from its
  // next layout on; the caller turns the cache of its present one on and off.
  void keep(const QTextBlock& paragraph);
  [[nodiscard]] QTextBlock keptParagraph() const;

  // The edit of the text that the next report of the document will hold,
  // about to be made by an input method's event: [from, from + charsRemoved)
  // replaced with charsAdded code units, or a wider edit. A report that holds
  // it, with the same change of length, is taken as this edit; any other
  // report as it stands. Until forgetExpectedEdit().
  void expectEdit(int from, int charsRemoved, int charsAdded);
  void forgetExpectedEdit();

  QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

 private:
  // What a paragraph's user state says of its runs with no break opportunity.
  enum Runs : int { RunsUnknown = -1, RunsShort = 0, RunsLong = 1 };

  QRectF layOutAndMeasure(const QTextBlock& block);
  [[nodiscard]] bool keepsShapes(const QTextBlock& block) const;
  template <typename LayOut>
  auto withWrapOf(const QTextBlock& block, LayOut layOut) -> decltype(layOut());
  void setDefaultWrap(QTextOption::WrapMode wrap);
  class LongSpans;
  [[nodiscard]] bool holdsLongRun(const QTextBlock& block);
  static void noteSpans(QTextBlock paragraph, std::vector<UnbreakableSpan> spans);
  void noteRuns(int from, int charsRemoved, int charsAdded);
  static void spansAround(const QTextBlock& paragraph, int at, int charsRemoved, int charsAdded);
  void contentsChange(int from, int charsRemoved, int charsAdded);
  void followKept(int from, int charsRemoved, int charsAdded);
  void applyWrapMode();

  QPlainTextEdit* const box;
  const int limit;
  qsizetype lineSeparators = 0;
  int blockCount = 1;
  bool editReported = false;
  bool switchingWrapMode = false;
  bool wholeDocumentChanged = false;
  bool settingOption = false;
  // Inside the kept paragraph, or -1: a position, moved through each edit as
  // a cursor would be (a block would not follow its paragraph). Not a
  // QTextCursor: QTextDocument::clear() holds the document's cursors aside
  // while it sends the signals that reach keep(), and puts them back after,
  // a cursor freed meanwhile included (Qt 6.4, and Qt's current sources);
  // text_box_kept_paragraph_test shows it.
  int keptAt = -1;
  struct Edit {
    int from = -1;
    int charsRemoved = 0;
    int charsAdded = 0;
  } expected;
};
