// Where Qt's text layout may break a line, as the run scanner takes it, and
// the layout's own behaviour that the scanner follows: should a Qt release
// break lines elsewhere, the second table says so. Last, the fault the
// scanner is there for, on the Qt the test runs on.
#include <QFontMetricsF>
#include <QRandomGenerator>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>
#include <ctime>

#include "window/platform/UnbreakableRuns.h"

namespace {

constexpr qsizetype Bound = LongestWordWrappedRun;

// Letters and digits: no break opportunity between any two of them.
QString Run(qsizetype length) {
  return QStringLiteral("3f9a0c1be7d24a86").repeated(length / 16 + 1).left(length);
}

const QChar NoBreakSpace(0x00A0);

QFont BoxFont() {
  QFont font(QStringLiteral("Times New Roman"));
  font.setPointSizeF(14.25);
  return font;
}

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The processor time of a layout of `text` into lines as wide as the text
// box's, at word boundaries.
double WordWrapMilliseconds(const QString& text) {
  QTextLayout layout(text, BoxFont());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const double start = ThreadMilliseconds();
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    line.setLineWidth(500);
  layout.endLayout();
  return ThreadMilliseconds() - start;
}

// The pieces between the places where a line may break, each run between
// breaking spaces handed to the boundary finder whole.
std::vector<UnbreakableSpan> WholeRunPieces(QStringView text) {
  std::vector<UnbreakableSpan> pieces;
  qsizetype start = 0;
  for (qsizetype at = 0; at <= text.size(); ++at) {
    if (at < text.size() && !IsBreakingSpace(text[at])) continue;
    const QStringView run = text.sliced(start, at - start);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, run);
    qsizetype open = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0 && next < run.size();
         next = finder.toNextBoundary()) {
      const auto hangul = [](QChar c) { return c.script() == QChar::Script_Hangul; };
      if (hangul(run[next - 1]) || hangul(run[next])) continue;
      pieces.push_back({start + open, start + next});
      open = next;
    }
    if (run.size() > open) pieces.push_back({start + open, at});
    start = at + 1;
  }
  return pieces;
}

// Characters of a script drawn at random, words of the script's own among
// them, with no space.
QString Mixed(QStringView alphabet, QStringView words, qsizetype length, quint32 seed) {
  QRandomGenerator random(seed);
  QString text;
  while (text.size() < length) {
    if (random.bounded(3) == 0) {
      text += alphabet[random.bounded(static_cast<int>(alphabet.size()))];
    } else {
      const qsizetype start = random.bounded(static_cast<int>(words.size() - 8));
      text += words.sliced(start, 1 + random.bounded(7));
    }
  }
  return text.left(length);
}

}  // namespace

class UnbreakableRunsTest : public QObject {
  Q_OBJECT

 private slots:
  void findsRunsLongerThanTheBound_data();
  void findsRunsLongerThanTheBound();
  void layoutBreaksWhereTheScannerSays_data();
  void layoutBreaksWhereTheScannerSays();
  void piecesFindTheBreaksOfTheWholeRun_data();
  void piecesFindTheBreaksOfTheWholeRun();
  void windowFindsTheLongRunsAroundItsMiddle();
  void stockLayoutStillSearchesARunToItsEnd();
  void stockFinderStillTakesThaiWhole();
};

void UnbreakableRunsTest::findsRunsLongerThanTheBound_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("longer");
  const QString words = QStringLiteral("attack at dawn ");
  QTest::newRow("empty") << QString() << false;
  QTest::newRow("words") << words.repeated(1000) << false;
  QTest::newRow("a run of the bound - 1") << words + Run(Bound - 1) + u' ' + words << false;
  QTest::newRow("a run of the bound") << words + Run(Bound) + u' ' + words << false;
  QTest::newRow("a run of the bound + 1") << words + Run(Bound + 1) + u' ' + words << true;
  QTest::newRow("the bound + 1 at the start") << Run(Bound + 1) + u' ' + words << true;
  QTest::newRow("the bound + 1 at the end") << words + Run(Bound + 1) << true;
  QTest::newRow("the bound + 1 alone") << Run(Bound + 1) << true;
  QTest::newRow("a tab cuts it") << Run(Bound) + QLatin1Char('\t') + Run(Bound) << false;
  QTest::newRow("U+2028 cuts it") << Run(Bound) + QChar(QChar::LineSeparator) + Run(Bound) << false;
  QTest::newRow("a no-break space joins") << Run(Bound / 2) + NoBreakSpace + Run(Bound / 2) << true;
  // No break between a hyphen and a digit: each run starts with a letter.
  QTest::newRow("a hyphen, then a run of the bound")
      << QStringLiteral("ab-x") + Run(Bound - 1) << false;
  QTest::newRow("a hyphen, then a run of the bound + 1")
      << QStringLiteral("ab-x") + Run(Bound) << true;
  QTest::newRow("hyphens break it") << QStringLiteral("attack-").repeated(Bound) << false;
  QTest::newRow("ideographs break it") << QStringLiteral("漢字").repeated(Bound) << false;
  QTest::newRow("Korean does not") << QStringLiteral("가나").repeated(Bound) << true;
  QTest::newRow("Korean words do") << QStringLiteral("가나 ").repeated(Bound) << false;
  QTest::newRow("a space before '!'") << QStringLiteral("attack !").repeated(Bound) << false;
  // Mathematical letters, beyond U+FFFF: two code units each, and letters.
  QTest::newRow("pairs count two, the bound")
      << QStringLiteral("\U0001D400").repeated(Bound / 2) << false;
  QTest::newRow("pairs count two, past the bound")
      << QStringLiteral("\U0001D400").repeated(Bound / 2 + 1) << true;
}

void UnbreakableRunsTest::findsRunsLongerThanTheBound() {
  QFETCH(QString, text);
  QFETCH(bool, longer);
  QCOMPARE(HasRunLongerThan(text, Bound), longer);
}

void UnbreakableRunsTest::layoutBreaksWhereTheScannerSays_data() {
  QTest::addColumn<QString>("word");
  QTest::addColumn<bool>("breaks");
  QTest::newRow("letters and digits") << Run(12) << false;
  QTest::newRow("hyphens") << QStringLiteral("ab-cd-ef-gh") << true;
  QTest::newRow("ideographs") << QStringLiteral("漢字漢字漢字") << true;
  // The boundary finder breaks between Korean syllables; the layout does not.
  QTest::newRow("Korean") << QStringLiteral("가나다라마바") << false;
  QTest::newRow("no-break spaces") << QStringLiteral("ab") + NoBreakSpace + QStringLiteral("cd") +
                                          NoBreakSpace + QStringLiteral("ef")
                                   << false;
  // Where Unicode's rules do not break, before a '!' after a space, the
  // layout breaks after the space.
  QTest::newRow("a space before '!'") << QStringLiteral("cd !ef!gh") << true;
}

// A line just too short for "ab " and the whole word: the layout ends it inside
// the word only where the word has a break opportunity; else after "ab ".
void UnbreakableRunsTest::layoutBreaksWhereTheScannerSays() {
  QFETCH(QString, word);
  QFETCH(bool, breaks);
  const QString text = QStringLiteral("ab ") + word;
  QFont font(QStringLiteral("Times New Roman"));
  font.setPointSizeF(14.25);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(QFontMetricsF(font).horizontalAdvance(text) - 1);
  layout.endLayout();
  QCOMPARE(line.textLength() > 3, breaks);
  QCOMPARE(HasRunLongerThan(word, word.size() - 1), !breaks);
}

void UnbreakableRunsTest::piecesFindTheBreaksOfTheWholeRun_data() {
  QTest::addColumn<QString>("text");
  const QString thai = QStringLiteral(
      "ภาษาไทยเป็นภาษาที่มีเอกลักษณ์เฉพาะตัวและมีประวัติศาสตร์ยาวนานคนไทยใช้ภาษานี้ในการสื่อสารทุกวัน");
  QString thaiLetters;
  for (char16_t c = 0x0E01; c <= 0x0E5B; ++c) thaiLetters += QChar(c);
  QTest::newRow("Thai words") << thai.repeated(200);
  QTest::newRow("Thai, words and letters at random") << Mixed(thaiLetters, thai, 20000, 7);
  QTest::newRow("Thai among Latin, spaces and digits")
      << Mixed(QStringLiteral("ab 12-"), thai, 20000, 11);
  QTest::newRow("Khmer") << QStringLiteral("ភាសាខ្មែរជាភាសាផ្លូវការ").repeated(700);
  QTest::newRow("Myanmar") << QStringLiteral("မြန်မာဘာသာစကား").repeated(1000);
  QTest::newRow("Japanese")
      << QStringLiteral("日本語の文章は単語の間に空白を置かずに書かれる。").repeated(600);
  QTest::newRow("Korean") << QStringLiteral("한국어 문장은한국어").repeated(1500);
  QTest::newRow("hyphens and digits") << QStringLiteral("ab-12-cd3f-").repeated(1500);
  QTest::newRow("pairs beyond U+FFFF")
      << (QStringLiteral("\U0001D400\U0001F600") + thai.left(9)).repeated(1000);
}

// The scanner hands the finder pieces of a run with some context; with a
// bound of 0 every piece between two breaks is a span it gives, which are
// those of the run handed whole. Each text is cut at every place a piece of
// the scanner may end.
void UnbreakableRunsTest::piecesFindTheBreaksOfTheWholeRun() {
  QFETCH(QString, text);
  QCOMPARE(LongUnbreakableSpans(text, true, true, 0), WholeRunPieces(text));
}

// A window cut out of a text at random: each long span it gives lies in one
// piece of the whole text (no break of the whole text inside it), and each
// long piece of the whole text that reaches into the window's middle, more
// than the bound and BreakContext from a cut end, has a span. Texts of runs
// around the bound, Thai among them.
void UnbreakableRunsTest::windowFindsTheLongRunsAroundItsMiddle() {
  constexpr qsizetype SmallBound = 40;
  const QString thai = QStringLiteral("ภาษาไทยเป็นภาษาที่มีเอกลักษณ์เฉพาะตัว");
  QRandomGenerator random(20260103);
  QString text;
  while (text.size() < 30000) {
    const int kind = random.bounded(4);
    const int length = 1 + random.bounded(90);
    text += kind == 0   ? Run(length)
            : kind == 1 ? thai.repeated(3).mid(random.bounded(30), length)
            : kind == 2 ? QStringLiteral(" ")
                        : QStringLiteral("-x");
  }
  const std::vector<UnbreakableSpan> pieces = WholeRunPieces(text);
  const qsizetype reach = SmallBound + 1 + BreakContext;
  for (int round = 0; round < 300; ++round) {
    const qsizetype start = random.bounded(static_cast<int>(text.size()));
    const qsizetype end = qMin(text.size(), start + 1 + random.bounded(600));
    const bool startsText = start == 0 || random.bounded(8) == 0;
    const qsizetype from = startsText ? 0 : start;
    const auto spans = LongUnbreakableSpans(QStringView(text).sliced(from, end - from), startsText,
                                            end == text.size(), SmallBound);
    for (const UnbreakableSpan& span : spans) {
      const auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const UnbreakableSpan& p) {
        return p.start <= from + span.start && from + span.end <= p.end;
      });
      QVERIFY2(
          piece != pieces.end() && span.end - span.start > SmallBound,
          qPrintable(QStringLiteral("span %1-%2").arg(from + span.start).arg(from + span.end)));
    }
    const qsizetype middleFrom = startsText ? 0 : from + reach;
    const qsizetype middleTo = end == text.size() ? end : end - reach;
    for (const UnbreakableSpan& piece : pieces) {
      const bool inMiddle = qMax(piece.start, middleFrom) < qMin(piece.end, middleTo);
      if (piece.end - piece.start <= SmallBound || !inMiddle) continue;
      const bool found = std::any_of(spans.begin(), spans.end(), [&](const UnbreakableSpan& span) {
        return from + span.start < piece.end && piece.start < from + span.end;
      });
      QVERIFY2(found, qPrintable(QStringLiteral("piece %1-%2 in window %3-%4")
                                     .arg(piece.start)
                                     .arg(piece.end)
                                     .arg(from)
                                     .arg(end)));
    }
  }
}

// Qt's layout at word boundaries, for every line it breaks inside a run with
// no break opportunity, searches the run to its end: eight times the run takes
// about sixty times the processor time (wrapping anywhere, eight times). The
// day this fails, a Qt release lays such runs out in time linear in their
// length, and the wrap mode per paragraph can go: HasRunLongerThan() and its
// use in window/platform/BoxLayout, and LongestWordWrappedRun.
void UnbreakableRunsTest::stockLayoutStillSearchesARunToItsEnd() {
  constexpr qsizetype Short = 10000;
  constexpr qsizetype Long = 8 * Short;
  // The least of a few rounds, the two lengths in turn, so that both see the
  // same machine; the long one first, which also loads the font.
  double shortRun = 1e300;
  double longRun = 1e300;
  for (int round = 0; round < 3; ++round) {
    longRun = std::min(longRun, WordWrapMilliseconds(Run(Long)));
    shortRun = std::min(shortRun, WordWrapMilliseconds(Run(Short)));
  }
  qInfo("a run of %lld laid out at word boundaries in %.1f ms, of %lld in %.1f ms",
        static_cast<long long>(Short), shortRun, static_cast<long long>(Long), longRun);
  // Between linear growth (8) and quadratic (64).
  QVERIFY2(longRun > 22 * shortRun,
           qPrintable(QStringLiteral("%1 times the time").arg(longRun / shortRun)));
}

// Qt's boundary finder hands a run of Thai without spaces whole to the
// dictionary search that breaks it into words (libthai's, which Qt loads),
// and that takes time that grows with the square of the run: eight times
// the run takes about forty times the processor time. The day this fails,
// the scanner may hand the finder whole runs again (the pieces of
// UnbreakableRuns.cpp, and BreakContext).
void UnbreakableRunsTest::stockFinderStillTakesThaiWhole() {
  const QString words = QStringLiteral(
      "ภาษาไทยเป็นภาษาที่มีเอกลักษณ์เฉพาะตัวและมีประวัติศาสตร์ยาวนานคนไทยใช้ภาษานี้ในการสื่อสารทุกวัน");
  const auto finderMilliseconds = [&words](qsizetype length) {
    const QString text = words.repeated(length / words.size() + 1).left(length);
    const double start = ThreadMilliseconds();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype breaks = 0;
    while (finder.toNextBoundary() > 0) ++breaks;
    return std::pair{ThreadMilliseconds() - start, breaks};
  };
#if defined(__SANITIZE_ADDRESS__)
  QSKIP("libthai grows its buffers a reallocation at a time, which AddressSanitizer's allocator "
        "makes minutes long: timed without it");
#endif
  if (finderMilliseconds(words.size()).second <= 1)
    QSKIP("Qt breaks no Thai here: libthai, which it loads for that, is not installed");
  constexpr qsizetype Short = 40000;
  constexpr qsizetype Long = 8 * Short;
  double shortRun = 1e300;
  double longRun = 1e300;
  for (int round = 0; round < 3; ++round) {
    longRun = std::min(longRun, finderMilliseconds(Long).first);
    shortRun = std::min(shortRun, finderMilliseconds(Short).first);
  }
  qInfo("%lld characters of Thai through the finder in %.1f ms, %lld in %.1f ms",
        static_cast<long long>(Short), shortRun, static_cast<long long>(Long), longRun);
  // Between linear growth (8) and quadratic (64).
  QVERIFY2(longRun > 22 * shortRun,
           qPrintable(QStringLiteral("%1 times the time").arg(longRun / shortRun)));
}

QTEST_MAIN(UnbreakableRunsTest)
#include "unbreakable_runs_test.moc"
