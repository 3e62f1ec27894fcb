// What each text call a screen reader makes costs on the window's text box:
// every boundary call at, before and after offsets outside, within, at the
// end of and past the text, the count, the caret, the whole text and the
// attributes, on texts of the commands' limit and of ten million characters.
// Prints, per call and boundary, the slowest answer and the offset it was at;
// checks nothing.
//
// Usage: accessible_text_bench [LENGTH...]; lengths default to 6553 and
// 10000000. A length ending in "p" is that many characters in one paragraph;
// otherwise a paragraph ends every 1000 characters.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <vector>

#include "window/Form1.h"
#include "window/TextBox.h"
#include "window/accessibility/Accessibility.h"

namespace {

QString Text(qsizetype length, bool oneParagraph) {
  // A character beyond U+FFFF in every line, so that offsets are converted.
  const QString words = QString::fromUtf8("Attack at dawn \xf0\x9f\x98\x80 then rest. ");
  QString text;
  text.reserve(length + words.size());
  while (text.size() < length) {
    text += words;
    if (!oneParagraph && text.size() % 1000 < words.size()) text += u'\n';
  }
  text.truncate(length);
  if (text.back().isHighSurrogate()) text.back() = u' ';
  return text;
}

struct Slowest {
  double ms = 0;
  int offset = 0;
};

double Time(const std::function<void()>& call) {
  QElapsedTimer timer;
  timer.start();
  call();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Every call once, the slowest of each printed.
void MeasureCalls(QAccessibleTextInterface* text) {
  const int count = text->characterCount();
  const std::vector<int> offsets = {INT_MIN, -2, -1, 0, 1, count / 2, count - 1, count, count + 1,
                                    INT_MAX};
  struct Boundary {
    const char* name;
    QAccessible::TextBoundaryType type;
  };
  const Boundary boundaries[] = {{"char", QAccessible::CharBoundary},
                                 {"word", QAccessible::WordBoundary},
                                 {"sentence", QAccessible::SentenceBoundary},
                                 {"paragraph", QAccessible::ParagraphBoundary},
                                 {"line", QAccessible::LineBoundary},
                                 {"none", QAccessible::NoBoundary}};
  using Call = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                     int*) const;
  const std::pair<const char*, Call> calls[] = {
      {"at", &QAccessibleTextInterface::textAtOffset},
      {"before", &QAccessibleTextInterface::textBeforeOffset},
      {"after", &QAccessibleTextInterface::textAfterOffset}};
  double slowest = 0;
  // Not a structured binding: clang before 16 does not let a lambda capture one.
  for (const auto& named : calls) {
    const char* const callName = named.first;
    const Call call = named.second;
    for (const Boundary& boundary : boundaries) {
      Slowest worst;
      for (int offset : offsets) {
        int start = 0, end = 0;
        const double ms = Time([&] { (text->*call)(offset, boundary.type, &start, &end); });
        if (ms >= worst.ms) worst = {ms, offset};
      }
      std::printf("  %-6s %-9s slowest %8.3f ms (offset %d)\n", callName, boundary.name, worst.ms,
                  worst.offset);
      slowest = std::max(slowest, worst.ms);
    }
  }
  // The point of the last character, which the caret follows into view.
  const QRect lastCharacter = text->characterRect(count - 1);
  int found = -1;
  const std::pair<const char*, std::function<void()>> others[] = {
      {"characterCount", [&] { (void)text->characterCount(); }},
      {"cursorPosition", [&] { (void)text->cursorPosition(); }},
      {"text(0, count)", [&] { (void)text->text(0, count); }},
      {"text(-1, INT_MAX)", [&] { (void)text->text(-1, INT_MAX); }},
      {"attributes(count / 2)", [&] {
         int start = 0, end = 0;
         (void)text->attributes(count / 2, &start, &end);
       }},
      {"characterRect(count / 2)", [&] { (void)text->characterRect(count / 2); }},
      {"offsetAtPoint(last's)", [&] { found = text->offsetAtPoint(lastCharacter.center()); }},
  };
  for (const auto& [name, call] : others) {
    const double ms = Time(call);
    std::printf("  %-24s %8.3f ms\n", name, ms);
    slowest = std::max(slowest, ms);
  }
  std::printf("  (offsetAtPoint found %d)\n", found);
  std::printf("  slowest call: %.3f ms\n", slowest);
}

void Measure(TextBox* box, qsizetype length, bool oneParagraph) {
  QElapsedTimer setUp;
  setUp.start();
  box->setPlainText(Text(length, oneParagraph));
  box->moveCursor(QTextCursor::End);
  QCoreApplication::processEvents();
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
  const double setUpMs = static_cast<double>(setUp.nsecsElapsed()) / 1e6;
  int count = 0;
  // The first question after an edit finds the characters beyond U+FFFF.
  const double firstMs = Time([&] { count = text->characterCount(); });
  std::printf("%lld characters%s (%d for AT-SPI), set up in %.0f ms, first count %.3f ms\n",
              static_cast<long long>(length), oneParagraph ? " in one paragraph" : "", count,
              setUpMs, firstMs);
  std::printf(" with the caret's paragraph laid out and shaped, as while the box has the focus:\n");
  MeasureCalls(text);
  // Once the view has stopped changing, the box drops the paragraph's shapes.
  box->findChild<QTimer*>(QStringLiteral("layoutKeepTimer"))->setInterval(1);
  QTest::qWait(50);
  std::printf(" once the box has dropped the paragraph's shapes:\n");
  MeasureCalls(text);
  box->findChild<QTimer*>(QStringLiteral("layoutKeepTimer"))->setInterval(2000);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  InstallAccessibleInterfaces();
  Form1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  auto* box = form.findChild<TextBox*>("txtnote");
  box->setFocus();
  QStringList lengths = app.arguments().mid(1);
  if (lengths.isEmpty()) lengths = {"6553", "10000000", "10000000p"};
  for (const QString& length : lengths) {
    const bool oneParagraph = length.endsWith(u'p');
    Measure(box, length.chopped(oneParagraph ? 1 : 0).toLongLong(), oneParagraph);
  }
  return 0;
}
