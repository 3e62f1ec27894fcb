// Runs of text in which Qt's text layout finds no place to break a line.
//
// Wrapping at word boundaries, Qt 6 (seen on 6.4; not reported) searches a
// run with no break opportunity to its end for every line it breaks inside
// the run, so a run of n characters costs time quadratic in n: a million
// letters and digits in a row take minutes to lay out. Wrapping anywhere
// costs the same for every text. A paragraph that holds a run longer than a
// bound is laid out wrapping anywhere (BoxLayout.h); finding one is linear in
// the text. No version gate. unbreakable_runs_test's
// stockLayoutStillSearchesARunToItsEnd shows the cost on the Qt it runs on.
#pragma once

#include <QChar>
#include <QStringView>

// The longest run with no break opportunity that a paragraph still wraps at
// word boundaries with, in UTF-16 code units. A paragraph made of runs this
// long takes about twice the time to lay out at word boundaries as anywhere;
// at 4,000 about five times (bench/wrap_bound_bench prints both).
inline constexpr qsizetype LongestWordWrappedRun = 1000;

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
