// A command on the longest text, from reading the text box to the result laid
// out and painted, beside the toolkit's own ways of putting the same result in
// the same text box directly, and in a stock QPlainTextEdit set up like it.
// All are measured in turn in one run, each from the same state: the plain
// text shown with the caret at its end, as typing leaves it.
//
// Usage: window_command_bench [ROUNDS [PATH]]. With PATH (an index into the
// table below) only that path runs; under callgrind with --collect-atstart=no
// only the measured stretch of each round is counted.
#include <valgrind/callgrind.h>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <vector>

#include "cipher/cipher.h"
#include "testing/cipher_texts.h"
#include "window/Form1.h"
#include "window/ReplaceAllText.h"

namespace {

struct Path {
  const char* name;
  QPlainTextEdit* box;
  std::function<void()> step;
  std::vector<double> ms;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double TimeOnce(QPlainTextEdit* box, const QString& plain, const std::function<void()>& step) {
  box->setFocus();
  box->setPlainText(plain);
  box->moveCursor(QTextCursor::End);
  QCoreApplication::sendPostedEvents();
  box->viewport()->repaint();

  CALLGRIND_TOGGLE_COLLECT;
  QElapsedTimer timer;
  timer.start();
  step();
  // Whatever the edit leaves for later (scroll bars, layout) is part of its cost.
  QCoreApplication::sendPostedEvents();
  box->viewport()->repaint();
  CALLGRIND_TOGGLE_COLLECT;
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 400;
  const int only = argc > 2 ? std::atoi(argv[2]) : -1;
  Form1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  auto* box = form.findChild<QPlainTextEdit*>("txtnote");
  auto* encrypt = form.findChild<QAction*>("mnuET");

  // The toolkit's own text box, in the same size, font and wrapping, beside
  // the window's in the same window, so that either takes the focus at once.
  auto* stock = new QPlainTextEdit(box->parentWidget());
  stock->setFont(box->font());
  stock->setLineWrapMode(box->lineWrapMode());
  stock->setWordWrapMode(box->wordWrapMode());
  stock->setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
  stock->setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
  stock->setGeometry(box->geometry().translated(box->width() + 8, 0));
  stock->show();
  form.resize(form.width() + box->width() + 8, form.height());

  const std::u16string mixed = cipher::testing::MixedText(cipher::MaxTextLength);
  // The box holds a line break as one character; the command counts it as two.
  const QString plain = QString::fromStdU16String(mixed).remove(QLatin1Char('\r'));
  box->setPlainText(plain);
  encrypt->trigger();
  const QString result = box->toPlainText();

  Path paths[] = {
      {"Encrypt Text (the command)", box, [&] { encrypt->trigger(); }, {}},
      {"setPlainText(result)", box, [&] { box->setPlainText(result); }, {}},
      {"cursor edit, caret and view left", box, [&] { ReplaceAllText(box, result); }, {}},
      {"cursor edit, caret to start",
       box,
       [&] {
         ReplaceAllText(box, result);
         box->setTextCursor(QTextCursor(box->document()));
       },
       {}},
      {"stock box: cursor edit, caret left", stock, [&] { ReplaceAllText(stock, result); }, {}},
  };
  // Each round starts with another path, so that none always runs first.
  constexpr std::size_t Count = std::size(paths);
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < Count; ++i) {
      const std::size_t index = (i + static_cast<std::size_t>(round)) % Count;
      if (only >= 0 && index != static_cast<std::size_t>(only)) continue;
      Path& path = paths[index];
      path.ms.push_back(TimeOnce(path.box, plain, path.step));
    }
  }

  if (only >= 0) return 0;
  const double command = Median(paths[0].ms);
  std::printf("text: %lld characters shown, %zu counted; %d rounds, medians\n",
              static_cast<long long>(plain.size()), mixed.size(), rounds);
  for (const Path& path : paths)
    std::printf("  %-34s %7.3f ms   command / this: %.3f\n", path.name, Median(path.ms),
                command / Median(path.ms));
  return 0;
}
