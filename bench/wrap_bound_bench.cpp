// Prints, at the window's font and box width:
// - the processor time Qt takes to lay out a paragraph made of runs with no
//   break opportunity, each of the same length around the longest run that a
//   paragraph still wraps at word boundaries with, at word boundaries and
//   anywhere;
// - what finding runs longer than that costs: a whole paragraph's scan, against
//   a key typed into that paragraph, which Qt lays out again whole;
// - what a blink of the caret costs a stock box at the end of a paragraph, by
//   the paragraph's length and wrap mode.
// Usage: wrap_bound_bench [CHARACTERS, default 1000000]
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "cipher/cipher.h"
#include "window/TextBox.h"
#include "window/platform/UnbreakableRuns.h"

namespace {

constexpr int Rounds = 3;

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The least processor time of a few rounds.
double Least(const std::function<void()>& prepare, const std::function<void()>& measured) {
  double least = 1e300;
  for (int round = 0; round < Rounds; ++round) {
    prepare();
    const double start = ThreadMilliseconds();
    measured();
    least = std::min(least, ThreadMilliseconds() - start);
  }
  return least;
}

// Runs of letters and digits `run` long, a space between each two.
QString Runs(qsizetype length, qsizetype run) {
  const QString letters = QStringLiteral("3f9a0c1be7d24a86");
  QString text = (letters.repeated(run / letters.size() + 1).left(run) + u' ')
                     .repeated(length / (run + 1) + 1);
  text.truncate(length);
  return text;
}

QString Words(qsizetype length) {
  const QString words = QStringLiteral("attack at dawn and keep the plans of the fort hidden ");
  return words.repeated(length / words.size() + 1).left(length);
}

void SetUp(QPlainTextEdit& box) {
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(14.25);
  box.setFont(font);
  box.setGeometry(0, 0, 513, 345);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box.show();
  QCoreApplication::processEvents();
}

void LayOutFirst(QPlainTextEdit& box) {
  box.document()->documentLayout()->blockBoundingRect(box.document()->firstBlock());
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const qsizetype length = argc > 1 ? std::atoll(argv[1]) : 1000 * 1000;
  const qsizetype bound = LongestWordWrappedRun;

  QPlainTextEdit stock;
  SetUp(stock);
  std::printf(
      "%lld characters in runs with no break opportunity, a space between, laid out by "
      "a stock box (least processor time of %d):\n",
      static_cast<long long>(length), Rounds);
  for (const qsizetype run : {bound / 4, bound / 2, bound, 2 * bound, 4 * bound}) {
    const QString text = Runs(length, run);
    double time[2];
    for (const int anywhere : {0, 1}) {
      stock.setWordWrapMode(anywhere ? QTextOption::WrapAnywhere
                                     : QTextOption::WrapAtWordBoundaryOrAnywhere);
      time[anywhere] = Least([&] { stock.setPlainText(QString()); },
                             [&] {
                               stock.setPlainText(text);
                               LayOutFirst(stock);
                             });
    }
    std::printf("  runs of %5lld%s: at word boundaries %8.1f ms, anywhere %8.1f ms, ratio %5.2f\n",
                static_cast<long long>(run), run == bound ? " (the bound)" : "            ",
                time[0], time[1], time[0] / time[1]);
  }

  std::printf("finding runs longer than %lld:\n", static_cast<long long>(bound));
  for (const auto& [name, text] :
       {std::pair{"words", Words(length)}, std::pair{"no break", Runs(length, length)},
        std::pair{"ideographs", QStringLiteral("漢字").repeated(length / 2)},
        std::pair{"Thai",
                  QStringLiteral("ภาษาไทยเป็นภาษาที่มีเอกลักษณ์เฉพาะตัว").repeated(length / 36)}}) {
    TextBox box(static_cast<int>(cipher::MaxTextLength));
    SetUp(box);
    box.setPlainText(text);
    LayOutFirst(box);
    box.moveCursor(QTextCursor::End);
    const QTextBlock paragraph = box.document()->firstBlock();
    bool found = false;
    const double scan = Least([] {}, [&] { found = HasRunLongerThan(paragraph.text(), bound); });
    const double key = Least([] {},
                             [&] {
                               QTest::keyClick(&box, Qt::Key_X);
                               QTest::keyClick(&box, Qt::Key_Backspace);
                             }) /
                       2;
    std::printf(
        "  %-10s: the whole paragraph's text read and scanned %7.2f ms (%s); a typed key, "
        "laid out %8.1f ms\n",
        name, scan, found ? "found" : "none", key);
  }

  std::printf("a blink of the caret at a paragraph's end, a stock box (twice a second):\n");
  for (const qsizetype characters : {qsizetype(6554), qsizetype(100000), length}) {
    double time[3];
    for (const int kind : {0, 1, 2}) {
      stock.setWordWrapMode(kind == 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                      : QTextOption::WrapAnywhere);
      stock.setPlainText(kind == 2 ? Runs(characters, characters) : Words(characters));
      stock.moveCursor(QTextCursor::End);
      stock.viewport()->repaint();
      const QRect caret = stock.cursorRect().adjusted(-2, 0, 2, 0);
      time[kind] = Least([] {}, [&] { stock.viewport()->repaint(caret); });
    }
    std::printf(
        "  %8lld characters: words at word boundaries %7.2f ms, words anywhere %7.2f ms, "
        "no break anywhere %7.2f ms\n",
        static_cast<long long>(characters), time[0], time[1], time[2]);
  }
  return 0;
}
