// Runs of text in which Qt's text layout finds no place to break a line.
// Built on every platform, Windows too: both faults below are in QtGui's text
// layout and boundary finder, which no platform plugin takes part in.
//
// Wrapping at word boundaries, Qt 6 (seen on 6.4; not reported) searches a
// run with no break opportunity to its end for every line it breaks inside
// the run, so a run of n characters costs time quadratic in n: a million
// letters and digits in a row take minutes to lay out. Wrapping anywhere
// costs the same for every text. A paragraph that holds a run longer than a
// bound is laid out wrapping anywhere (BoxLayout.h); finding one is linear in
// the text. No version gate. unbreakable_runs_test's
// stockLayoutStillSearchesARunToItsEnd shows the cost on the Qt it runs on.
//
// Qt's line break finder, QTextBoundaryFinder, costs time quadratic in a run
// of Thai without spaces: it hands the whole run at once to the dictionary
// search of libthai, which it loads (seen on Qt 6.4, the same in Qt's current
// sources; not reported), where Qt's layout hands it items of at most 4,096
// characters (QTextEngine's itemizer). It is handed pieces here too, each with
// some text either side for context (BreakContext), so that what it finds
// costs time linear in what it reads. No version gate. unbreakable_runs_test's
// stockFinderStillTakesThaiWhole shows the cost on the Qt it runs on. On
// Windows, which ships no libthai, Qt breaks no Thai and the cost does not
// arise (the test skips there); the pieces are handed all the same, by the
// one scan that finds the long runs.
#pragma once

#include <QChar>
#include <QStringView>
#include <vector>

// The longest run with no break opportunity that a paragraph still wraps at
// word boundaries with, in UTF-16 code units. A paragraph made of runs this
// long takes about twice the time to lay out at word boundaries as anywhere;
// at 4,000 about five times (bench/wrap_bound_bench prints both).
inline constexpr qsizetype LongestWordWrappedRun = 1000;

// How much text either side of a place decides whether a line may break
// there, as the scanner takes it: a break found nearer than this to where it
// cut the text is not taken, and one found farther is taken as it stands in
// the whole paragraph.
inline constexpr qsizetype BreakContext = 64;

// Whether Qt's layout may end a line at `c` whatever comes before or after
// it: a space (a tab and U+2028 included) other than a no-break one.
[[nodiscard]] bool IsBreakingSpace(QChar c);

// Whether `text` holds more than `bound` code units in a row with no place
// where Qt's layout, wrapping at word boundaries, may break a line. Each end
// of `text` is such a place, so a part of a paragraph cut at breaking spaces
// is judged as it is in the paragraph.
//
//   HasRunLongerThan(u"attack at dawn", 6)   // false: "attack" is the longest
//   HasRunLongerThan(u"attack\u00A0at", 6)   // true: a no-break space joins
[[nodiscard]] bool HasRunLongerThan(QStringView text, qsizetype bound);

// A part [start, end) of a text with no place to break a line inside it.
struct UnbreakableSpan {
  qsizetype start = 0;
  qsizetype end = 0;
  friend bool operator==(const UnbreakableSpan&, const UnbreakableSpan&) = default;
};

// The spans longer than `bound` with no place to break a line in `window`, a
// part of a paragraph: whole runs where the window holds them whole, and
// where a run goes on past a cut end of the window (one that is not the
// paragraph's, as `startsParagraph` and `endsParagraph` say), the part of it
// at least BreakContext inside that end. Ascending, none overlapping. A run
// longer than `bound` that reaches `bound` + 1 + BreakContext or more into
// the window from a cut end is among them.
[[nodiscard]] std::vector<UnbreakableSpan> LongUnbreakableSpans(QStringView window,
                                                                bool startsParagraph,
                                                                bool endsParagraph,
                                                                qsizetype bound);
