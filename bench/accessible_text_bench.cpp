// What each text call a screen reader makes costs on the window's text box:
// every boundary call at, before and after offsets outside, within, at the
// end of and past the text, the count, the caret, the whole text and the
// attributes, on texts of the commands' limit and of ten million characters,
// and on Thai without spaces. Prints, per call and boundary, the slowest
// answer and the offset it was at; checks nothing.
//
// Usage: accessible_text_bench [--stock] [LENGTH...]; lengths default to 6553
// and 10000000. A length ending in "p" is that many characters in one
// paragraph; one ending in "t", that many Thai characters in one paragraph
// without a space or a full stop, one sentence for Qt; one ending in "s", a
// paragraph of that many spaces between two words; otherwise a paragraph
// ends every 1000 characters. With --stock, the word, sentence and line
// calls at, before and after the middle of each text are timed on a stock
// QPlainTextEdit beside, through Qt's own interface.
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

// Thai as written, without spaces between its words.
QString Thai(qsizetype length) {
  const QString words = QString::fromUtf16(
      u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E40\u0E1B\u0E47\u0E19\u0E20\u0E32"
      u"\u0E29\u0E32\u0E17\u0E35\u0E48\u0E44\u0E21\u0E48\u0E21\u0E35\u0E01\u0E32\u0E23"
      u"\u0E40\u0E27\u0E49\u0E19\u0E27\u0E23\u0E23\u0E04\u0E23\u0E30\u0E2B\u0E27\u0E48"
      u"\u0E32\u0E07\u0E04\u0E33");
  QString text;
  text.reserve(length + words.size());
  while (text.size() < length) text += words;
  text.truncate(length);
  return text;
}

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

using Call = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                   int*) const;
// The three boundary calls, by name.
const std::pair<const char*, Call> calls[] = {
    {"at", &QAccessibleTextInterface::textAtOffset},
    {"before", &QAccessibleTextInterface::textBeforeOffset},
    {"after", &QAccessibleTextInterface::textAfterOffset}};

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

// The word, sentence and line calls at, before and after the middle of the
// text, once each.
void MeasureMiddle(QAccessibleTextInterface* text) {
  const int middle = text->characterCount() / 2;
  const std::pair<const char*, QAccessible::TextBoundaryType> boundaries[] = {
      {"word", QAccessible::WordBoundary},
      {"sentence", QAccessible::SentenceBoundary},
      {"line", QAccessible::LineBoundary}};
  for (const auto& boundary : boundaries) {
    for (const auto& named : calls) {
      const Call call = named.second;
      int start = 0, end = 0;
      const double ms = Time([&] { (text->*call)(middle, boundary.second, &start, &end); });
      std::printf("  %-6s %-9s %10.3f ms (offset %d: %d to %d)\n", named.first, boundary.first, ms,
                  middle, start, end);
    }
  }
}

void MeasureStock(const QString& content) {
  QPlainTextEdit stock;
  stock.resize(600, 400);
  stock.show();
  if (!QTest::qWaitForWindowExposed(&stock)) return;
  stock.setFocus();
  stock.setPlainText(content);
  stock.moveCursor(QTextCursor::End);
  QCoreApplication::processEvents();
  std::printf(" a stock QPlainTextEdit of the same text, through Qt's own interface:\n");
  MeasureMiddle(QAccessible::queryAccessibleInterface(&stock)->textInterface());
}

enum class Kind { Lines, Paragraph, Thai, Spaces };

QString Content(qsizetype length, Kind kind) {
  switch (kind) {
    case Kind::Thai:
      return Thai(length);
    case Kind::Spaces:
      return QStringLiteral("Attack ") + QString(length, u' ') + QStringLiteral("dawn");
    default:
      return Text(length, kind == Kind::Paragraph);
  }
}

void Measure(TextBox* box, qsizetype length, Kind kind, bool stock) {
  QElapsedTimer setUp;
  setUp.start();
  const QString content = Content(length, kind);
  box->setPlainText(content);
  box->moveCursor(QTextCursor::End);
  QCoreApplication::processEvents();
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
  const double setUpMs = static_cast<double>(setUp.nsecsElapsed()) / 1e6;
  int count = 0;
  // The first question after an edit finds the characters beyond U+FFFF.
  const double firstMs = Time([&] { count = text->characterCount(); });
  std::printf("%lld characters%s (%d for AT-SPI), set up in %.0f ms, first count %.3f ms\n",
              static_cast<long long>(length),
              kind == Kind::Thai        ? " of Thai without spaces"
              : kind == Kind::Spaces    ? " of spaces between two words"
              : kind == Kind::Paragraph ? " in one paragraph"
                                        : "",
              count, setUpMs, firstMs);
  std::printf(" with the caret's paragraph laid out and shaped, as while the box has the focus:\n");
  MeasureCalls(text);
  // Once the view has stopped changing, the box drops the paragraph's shapes.
  box->findChild<QTimer*>(QStringLiteral("layoutKeepTimer"))->setInterval(1);
  QTest::qWait(50);
  std::printf(" once the box has dropped the paragraph's shapes:\n");
  MeasureCalls(text);
  std::printf(" the word, sentence and line calls at, before and after the middle:\n");
  MeasureMiddle(text);
  box->findChild<QTimer*>(QStringLiteral("layoutKeepTimer"))->setInterval(2000);
  if (stock) MeasureStock(content);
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
  const bool stock = lengths.removeAll(QStringLiteral("--stock")) > 0;
  if (lengths.isEmpty()) lengths = {"6553", "10000000", "10000000p"};
  for (const QString& length : lengths) {
    const QChar last = length.back();
    const Kind kind = last == u't'   ? Kind::Thai
                      : last == u's' ? Kind::Spaces
                      : last == u'p' ? Kind::Paragraph
                                     : Kind::Lines;
    Measure(box, length.chopped(kind == Kind::Lines ? 0 : 1).toLongLong(), kind, stock);
  }
  return 0;
}
