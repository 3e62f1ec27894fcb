// Finds the runs whose layout at word boundaries costs Qt time quadratic in
// their length (Qt 6.4, not reported; no version gate): see UnbreakableRuns.h.
#include "window/platform/UnbreakableRuns.h"

#include <QTextBoundaryFinder>

namespace {

// The length of the pieces handed to the boundary finder, context aside: as
// Qt's layout hands it a run, in items of at most 4,096 characters.
constexpr qsizetype Piece = 2048;

// Qt's layout treats Korean as it treats letters, breaking it at spaces only
// (QTextEngine asks for the Hangul tailoring of line breaks); the boundary
// finder does not, and finds a break between every two syllables.
bool IsHangul(char16_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF);
}

// Gathers the long spans of a window, the run at a time.
class SpanFinder {
 public:
  SpanFinder(QStringView window, bool startsParagraph, bool endsParagraph, qsizetype bound)
      : window(window),
        bound(bound),
        firstTaken(startsParagraph ? 0 : qMin(BreakContext, window.size())),
        lastTaken(endsParagraph ? window.size() : qMax(firstTaken, window.size() - BreakContext)) {}

  std::vector<UnbreakableSpan> find() {
    qsizetype start = 0;
    for (qsizetype at = 0; at <= window.size(); ++at) {
      if (at < window.size() && !IsBreakingSpace(window[at])) continue;
      run(start, at);
      start = at + 1;
    }
    return std::move(spans);
  }

 private:
  // A run between breaking spaces, or between a space and a cut end of the
  // window. Rules that look past a space only decide the break just after
  // it, where the run starts anyway: the run is judged on its own. The
  // boundary finder reads it a piece at a time, with context either side.
  void run(qsizetype start, qsizetype end) {
    if (end - start <= bound) return;
    openAt = qMax(start, firstTaken);
    for (qsizetype piece = start; piece < end; piece += Piece) {
      const qsizetype pieceEnd = qMin(end, piece + Piece);
      const qsizetype readFrom = qMax(start, piece - BreakContext);
      const qsizetype readTo = qMin(end, pieceEnd + BreakContext);
      const QStringView read = window.sliced(readFrom, readTo - readFrom);
      QTextBoundaryFinder finder(QTextBoundaryFinder::Line, read);
      // From the piece's first place on: a break there is this piece's.
      finder.setPosition(qMax<qsizetype>(0, piece - readFrom - 1));
      for (qsizetype at = finder.toNextBoundary(); at > 0 && readFrom + at < pieceEnd;
           at = finder.toNextBoundary()) {
        // Breaks the layout takes among those the finder finds; the piece
        // lies BreakContext inside what was read, or at the run's ends.
        const qsizetype position = readFrom + at;
        if (position <= start) continue;
        if (IsHangul(window[position - 1].unicode()) || IsHangul(window[position].unicode()))
          continue;
        close(position);
      }
    }
    close(qMin(end, lastTaken));
  }

  // A place where a line may break, or the last place taken: the span from
  // the one before is kept if long.
  void close(qsizetype at) {
    if (at > lastTaken) at = lastTaken;
    if (at - openAt > bound) spans.push_back({openAt, at});
    openAt = qMax(openAt, at);
  }

  const QStringView window;
  const qsizetype bound;
  // Breaks are taken from here to there: BreakContext inside a cut end.
  const qsizetype firstTaken;
  const qsizetype lastTaken;
  qsizetype openAt = 0;
  std::vector<UnbreakableSpan> spans;
};

}  // namespace

// What QTextLine's layout takes for a breakable space: white space without the
// no-break decomposition (U+00A0, U+2007, U+202F).
bool IsBreakingSpace(QChar c) {
  if (!c.isSpace()) return false;
  return c.unicode() < 0x80 || c.decompositionTag() != QChar::NoBreak;
}

bool HasRunLongerThan(QStringView text, qsizetype bound) {
  return !LongUnbreakableSpans(text, true, true, bound).empty();
}

// Spaces first, which is all that prose needs; only a run between them longer
// than the bound is looked at for other break opportunities.
std::vector<UnbreakableSpan> LongUnbreakableSpans(QStringView window, bool startsParagraph,
                                                  bool endsParagraph, qsizetype bound) {
  return SpanFinder(window, startsParagraph, endsParagraph, bound).find();
}
