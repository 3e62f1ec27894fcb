// Prints what an edit costs in one long paragraph, in the text box and in a
// stock QPlainTextEdit beside it, both as the window sets its box up and with
// the caret's blink off: the time from the key or command to the repainted
// view, the least of a few rounds, for
// - a typed key, Backspace, and undo of a typed key, the caret mid-paragraph;
// - Return there, which cuts the paragraph in two, and Backspace after it,
//   which joins them again;
// - an input method's commit of a short phrase there, and a paste of it;
// - a paste of the whole text into the emptied box.
// Texts: Thai without spaces (its words found by the line breaker's
// dictionary), English words, and Japanese.
// Usage: long_paragraph_edit_bench [CHARACTERS...], default 1000000 3000000;
// ROUNDS in the environment (default 3).
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "cipher/cipher.h"
#include "window/TextBox.h"

namespace {

QString Repeated(const QString& piece, qsizetype length) {
  return piece.repeated(length / piece.size() + 1).left(length);
}

QString Thai(qsizetype length) {
  return Repeated(QStringLiteral("ภาษาไทยเป็นภาษาที่มีเอกลักษณ์เฉพาะตัวและมีประวัติศาสตร์ยาวนาน"
                                 "คนไทยใช้ภาษานี้ในการสื่อสารทุกวัน"),
                  length);
}

QString Words(qsizetype length) {
  return Repeated(QStringLiteral("attack at dawn and keep the plans of the fort hidden "), length);
}

QString Japanese(qsizetype length) {
  return Repeated(QStringLiteral("日本語の文章は単語の間に空白を置かずに書かれる。"), length);
}

void SetUp(QPlainTextEdit& box) {
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(14.25);
  box.setFont(font);
  box.resize(513, 345);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box.show();
  box.activateWindow();
  box.setFocus();
  QCoreApplication::processEvents();
}

// The time of `edit` and the paint it brings, in milliseconds.
double Time(QPlainTextEdit& box, const std::function<void()>& edit) {
  QElapsedTimer timer;
  timer.start();
  edit();
  QCoreApplication::processEvents();
  box.viewport()->repaint();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void Settle(QPlainTextEdit& box) {
  QCoreApplication::processEvents();
  box.viewport()->repaint();
}

void CaretToMiddle(QPlainTextEdit& box) {
  QTextCursor cursor = box.textCursor();
  cursor.setPosition(box.document()->characterCount() / 2);
  box.setTextCursor(cursor);
  Settle(box);
}

struct Costs {
  double key = 1e300, backspace = 1e300, undo = 1e300, split = 1e300, join = 1e300, commit = 1e300,
         phrase = 1e300, whole = 1e300;
};

Costs Measure(QPlainTextEdit& box, const QString& text, const QString& phrase, int rounds) {
  Costs least;
  const auto keep = [](double& into, double time) { into = std::min(into, time); };
  box.setPlainText(text);
  Settle(box);
  CaretToMiddle(box);
  for (int round = 0; round < rounds; ++round) {
    keep(least.key, Time(box, [&] { QTest::keyClick(&box, Qt::Key_A); }));
    keep(least.backspace, Time(box, [&] { QTest::keyClick(&box, Qt::Key_Backspace); }));
    QTest::keyClick(&box, Qt::Key_A);
    Settle(box);
    keep(least.undo, Time(box, [&] { QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier); }));
    keep(least.split, Time(box, [&] { QTest::keyClick(&box, Qt::Key_Return); }));
    keep(least.join, Time(box, [&] { QTest::keyClick(&box, Qt::Key_Backspace); }));
    keep(least.commit, Time(box, [&] {
           QInputMethodEvent commit;
           commit.setCommitString(phrase);
           QCoreApplication::sendEvent(&box, &commit);
         }));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    Settle(box);
    QGuiApplication::clipboard()->setText(phrase);
    keep(least.phrase, Time(box, [&] { box.paste(); }));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    Settle(box);
  }
  for (int round = 0; round < rounds; ++round) {
    box.clear();
    Settle(box);
    QGuiApplication::clipboard()->setText(text);
    keep(least.whole, Time(box, [&] { box.paste(); }));
  }
  box.clear();
  Settle(box);
  return least;
}

void Print(const char* name, const Costs& costs) {
  std::printf(
      "    %-10s key %7.1f ms  Backspace %7.1f ms  undo %7.1f ms  Return %7.1f ms  joined "
      "%7.1f ms  commit %7.1f ms  paste of a phrase %7.1f ms  of it all %7.1f ms\n",
      name, costs.key, costs.backspace, costs.undo, costs.split, costs.join, costs.commit,
      costs.phrase, costs.whole);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  const char* roundsSet = std::getenv("ROUNDS");
  const int rounds = roundsSet ? std::max(1, std::atoi(roundsSet)) : 3;
  std::vector<qsizetype> lengths;
  for (int i = 1; i < argc; ++i) lengths.push_back(std::atoll(argv[i]));
  if (lengths.empty()) lengths = {1000 * 1000, 3000 * 1000};

  std::printf("one paragraph, the caret mid-paragraph, blink off; least of %d rounds\n", rounds);
  for (const qsizetype length : lengths) {
    for (const auto& [name, text, phrase] :
         {std::tuple{"Thai", Thai(length), QStringLiteral("สวัสดีครับ")},
          std::tuple{"words", Words(length), QStringLiteral("at dawn ")},
          std::tuple{"Japanese", Japanese(length), QStringLiteral("日本語")}}) {
      std::printf("  %lld characters of %s:\n", static_cast<long long>(length), name);
      QPlainTextEdit stock;
      SetUp(stock);
      const Costs stockCosts = Measure(stock, text, phrase, rounds);
      stock.hide();
      TextBox box(static_cast<int>(cipher::MaxTextLength));
      SetUp(box);
      const Costs boxCosts = Measure(box, text, phrase, rounds);
      Print("stock box", stockCosts);
      Print("text box", boxCosts);
      std::printf(
          "    ratio      key %7.2f     Backspace %7.2f     undo %7.2f     Return %7.2f     "
          "joined %7.2f     commit %7.2f     paste of a phrase %7.2f     of it all %7.2f\n",
          boxCosts.key / stockCosts.key, boxCosts.backspace / stockCosts.backspace,
          boxCosts.undo / stockCosts.undo, boxCosts.split / stockCosts.split,
          boxCosts.join / stockCosts.join, boxCosts.commit / stockCosts.commit,
          boxCosts.phrase / stockCosts.phrase, boxCosts.whole / stockCosts.whole);
      std::fflush(stdout);
    }
  }
  return 0;
}
