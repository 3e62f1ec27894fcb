// Finds the runs whose layout at word boundaries costs Qt time quadratic in
// their length (Qt 6.4, not reported; no version gate): see UnbreakableRuns.h.
#include "window/platform/UnbreakableRuns.h"

#include <QTextBoundaryFinder>

namespace {

// Qt's layout treats Korean as it treats letters, breaking it at spaces only
// (QTextEngine asks for the Hangul tailoring of line breaks); the boundary
// finder does not, and finds a break between every two syllables.
bool IsHangul(char16_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF);
}

// Breaks the layout takes among those the boundary finder finds in `text`,
// up to `last`: whether a piece between two is longer than `bound`.
bool PieceLongerThan(QStringView text, qsizetype bound, qsizetype last) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
  qsizetype start = 0;
  for (qsizetype at = finder.toNextBoundary(); at > 0 && at < last; at = finder.toNextBoundary()) {
    if (IsHangul(text[at - 1].unicode()) || IsHangul(text[at].unicode())) continue;
    if (at - start > bound) return true;
    start = at;
  }
  return last - start > bound;
}

// A run between breaking spaces, cut at the line break opportunities that the
// layout takes too. Rules that look past a space only decide the break just
// after it, where the run starts anyway: the run is judged on its own. Its
// start is looked at first, which is enough for a run with no break at all:
// a break depends on the few characters after it, far fewer than this margin.
bool HoldsLongerPiece(QStringView run, qsizetype bound) {
  constexpr qsizetype Margin = 64;
  if (run.size() > bound + Margin && PieceLongerThan(run.first(bound + Margin), bound, bound + 1))
    return true;
  return PieceLongerThan(run, bound, run.size());
}

}  // namespace

// What QTextLine's layout takes for a breakable space: white space without the
// no-break decomposition (U+00A0, U+2007, U+202F).
bool IsBreakingSpace(QChar c) {
  if (!c.isSpace()) return false;
  return c.unicode() < 0x80 || c.decompositionTag() != QChar::NoBreak;
}

// Spaces first, which is all that prose needs; only a run between them longer
// than the bound is looked at for other break opportunities.
bool HasRunLongerThan(QStringView text, qsizetype bound) {
  qsizetype start = 0;
  for (qsizetype at = 0; at <= text.size(); ++at) {
    if (at < text.size() && !IsBreakingSpace(text[at])) continue;
    if (at - start > bound && HoldsLongerPiece(text.sliced(start, at - start), bound)) return true;
    start = at + 1;
  }
  return false;
}
