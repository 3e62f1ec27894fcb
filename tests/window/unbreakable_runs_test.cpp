// Where Qt's text layout may break a line, as the run scanner takes it, and
// the layout's own behaviour that the scanner follows: should a Qt release
// break lines elsewhere, the second table says so. Last, the fault the
// scanner is there for, on the Qt the test runs on.
#include <QFontMetricsF>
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

}  // namespace

class UnbreakableRunsTest : public QObject {
  Q_OBJECT

 private slots:
  void findsRunsLongerThanTheBound_data();
  void findsRunsLongerThanTheBound();
  void layoutBreaksWhereTheScannerSays_data();
  void layoutBreaksWhereTheScannerSays();
  void stockLayoutStillSearchesARunToItsEnd();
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

QTEST_MAIN(UnbreakableRunsTest)
#include "unbreakable_runs_test.moc"
