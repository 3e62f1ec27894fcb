// The main window in-process: what a user sees and what the keys and the menu do.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QCloseEvent>
#include <QFontInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>
#include <functional>
#include <memory>

#include "cipher/cipher.h"
#include "report_reader.h"
#include "window/Form1.h"

namespace {

const QString Alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ .,?!'");

enum class Route { Shortcut, Menu };
enum class Direction { Encrypt, Decrypt };

}  // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Direction)
Q_DECLARE_METATYPE(Qt::Key)

class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void opensWithTheTextFocusedInItsFont();
  void firstKeystrokeReplacesTheOpeningText();
  void fileMenuHoldsBothCommandsWithTheirShortcuts();
  void f10OpensTheFileMenuWithNoItemHighlighted_data();
  void f10OpensTheFileMenuWithNoItemHighlighted();
  void returnWithNothingHighlightedRunsNothing_data();
  void returnWithNothingHighlightedRunsNothing();
  void shiftF10OpensTheTextBoxsOwnContextMenu();
  void altPressedAndReleasedHighlightsFile();
  void altChordsTypeNothing_data();
  void altChordsTypeNothing();
  void closesAtTheFirstRequestWithoutAsking();
  void textBoxKeepsItsPlaceWhenResized();
  void commandsRunUnderTheAlphabet_data();
  void commandsRunUnderTheAlphabet();
  void encryptThenDecryptGivesTheCapitals_data();
  void encryptThenDecryptGivesTheCapitals();
  void emptyTextStaysEmpty();
  void lineBreakComesBackAsTwoSpaces();
  void limitCountsLineBreaksAsTwo_data();
  void limitCountsLineBreaksAsTwo();
  void refusedCommandKeepsTheCaretAndTheView();
  void textOfWordsWrapsAtWordsUpToTheLimit();
  void reportGroupsFiguresTheEnglishWay_data();
  void reportGroupsFiguresTheEnglishWay();
  void undoBringsBackTheTextAndRedoAppliesItAgain();
  void resultReadsFromItsBeginning();
  void undoBringsBackAPasteAcrossBothCommands_data();
  void undoBringsBackAPasteAcrossBothCommands();
  void undoReachesBackToTheStartOfTheSession();
  void pasteShowsItsEnd_data();
  void pasteShowsItsEnd();

 private:
  QPlainTextEdit* txtnote() const { return form->findChild<QPlainTextEdit*>("txtnote"); }
  QMenu* mnuFile() const { return form->findChild<QMenu*>("mnuFile"); }
  QAction* action(Direction d) const {
    return form->findChild<QAction*>(d == Direction::Encrypt ? "mnuET" : "mnuDT");
  }
  void run(Direction direction, Route route);
  Report runExpectingReport(Direction direction);

  std::unique_ptr<Form1> form;
};

void Form1Test::init() {
  form = std::make_unique<Form1>();
  form->show();
  form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void Form1Test::cleanup() {
  QVERIFY(!QApplication::activeModalWidget());
  form.reset();
  for (QWidget* widget : QApplication::topLevelWidgets())
    QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

// Runs a command the way a user does: its shortcut in the text box, or a
// click on the File menu and then on the item.
void Form1Test::run(Direction direction, Route route) {
  QAction* item = action(direction);
  if (route == Route::Shortcut) {
    QTest::keyClick(txtnote(), direction == Direction::Encrypt ? Qt::Key_E : Qt::Key_D,
                    Qt::ControlModifier);
    return;
  }
  // The pointer travels as a user's does: onto File, click, down onto the
  // item, which the open menu highlights, click. Qt 6.8's menu (not 6.4's)
  // ignores clicks until the pointer has left the spot where it stood when
  // the menu opened, and test clicks do not move the pointer: without the
  // first move that spot is unknown and the item's click closes the menu.
  QMenuBar* bar = form->menuBar();
  const QPoint title = bar->actionGeometry(mnuFile()->menuAction()).center();
  QTest::mouseMove(bar, title);
  QTest::mouseClick(bar, Qt::LeftButton, {}, title);
  QVERIFY(QTest::qWaitForWindowExposed(mnuFile()));
  const QPoint spot = mnuFile()->actionGeometry(item).center();
  QTest::mouseMove(mnuFile(), spot);
  QTRY_COMPARE(mnuFile()->activeAction(), item);
  QTest::mouseClick(mnuFile(), Qt::LeftButton, {}, spot);
  QTRY_VERIFY(!mnuFile()->isVisible());
}

// Runs a command by its shortcut and returns the report it shows, closing the
// box; an empty report when none opened.
Report Form1Test::runExpectingReport(Direction direction) {
  return ReportShownBy([&] { run(direction, Route::Shortcut); });
}

void Form1Test::opensWithTheTextFocusedInItsFont() {
#ifdef _WIN32
  // Qt's offscreen platform of the Windows build reads fonts from Qt's own
  // lib/fonts alone, where there are none.
  if (!QFontDatabase::hasFamily(QStringLiteral("Times New Roman")))
    QSKIP("no Times New Roman: Qt's offscreen platform on Windows reads no fonts of Windows'");
#endif
  QCOMPARE(form->windowTitle(), QStringLiteral("Morvane 2"));
  QCOMPARE(form->objectName(), QStringLiteral("Form1"));
  QVERIFY(!form->isMaximized());

  QVERIFY(txtnote());
  QCOMPARE(txtnote()->toPlainText(), QStringLiteral("The Text"));
  QVERIFY(txtnote()->hasFocus());
  QCOMPARE(txtnote()->textCursor().selectedText(), QStringLiteral("The Text"));
  QCOMPARE(txtnote()->accessibleName(), QStringLiteral("Text"));
  QVERIFY(!form->windowIcon().pixmap(48).isNull());

  const QFont font = txtnote()->font();
  QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
  QCOMPARE(font.pointSizeF(), 14.25);
  QCOMPARE(font.weight(), QFont::Normal);
  QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
  // Where Times New Roman is missing, its metric-compatible serif is used.
  const QString shown = QFontInfo(font).family();
  QVERIFY2(shown == "Times New Roman" || shown == "Liberation Serif", qPrintable(shown));
  // The font is the text box's alone: the menu keeps the desktop's.
  QCOMPARE(form->menuBar()->font(), QApplication::font(form->menuBar()));
  QCOMPARE(mnuFile()->font(), QApplication::font(mnuFile()));
}

void Form1Test::firstKeystrokeReplacesTheOpeningText() {
  QTest::keyClicks(txtnote(), QStringLiteral("typed right away"));
  QCOMPARE(txtnote()->toPlainText(), QStringLiteral("typed right away"));
}

void Form1Test::fileMenuHoldsBothCommandsWithTheirShortcuts() {
  const QList<QAction*> menus = form->menuBar()->actions();
  QCOMPARE(menus.size(), 1);
  QCOMPARE(menus.front()->text(), QStringLiteral("File"));
  QCOMPARE(menus.front()->menu(), mnuFile());

  const QList<QAction*> items = mnuFile()->actions();
  QCOMPARE(items.size(), 2);
  QCOMPARE(items[0], action(Direction::Encrypt));
  QCOMPARE(items[1], action(Direction::Decrypt));
  QCOMPARE(items[0]->text(), QStringLiteral("Encrypt Text"));
  QCOMPARE(items[1]->text(), QStringLiteral("Decrypt Text"));
  QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  QCOMPARE(items[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
}

// F10 opens File with no item highlighted, so that a screen reader names the
// menu first; the arrows then reach an item. Return with nothing highlighted
// only highlights the first item, so a second Return runs it.
void Form1Test::f10OpensTheFileMenuWithNoItemHighlighted_data() {
  QTest::addColumn<QList<Qt::Key>>("keys");
  QTest::addColumn<Direction>("runs");
  QTest::newRow("Return, Return") << QList<Qt::Key>{Qt::Key_Return, Qt::Key_Return}
                                  << Direction::Encrypt;
  QTest::newRow("Enter, Enter") << QList<Qt::Key>{Qt::Key_Enter, Qt::Key_Enter}
                                << Direction::Encrypt;
  QTest::newRow("Return, Down, Return")
      << QList<Qt::Key>{Qt::Key_Return, Qt::Key_Down, Qt::Key_Return} << Direction::Decrypt;
  QTest::newRow("Down, Return") << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Return}
                                << Direction::Encrypt;
  QTest::newRow("Down, Down, Return")
      << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << Direction::Decrypt;
  QTest::newRow("Up, Return") << QList<Qt::Key>{Qt::Key_Up, Qt::Key_Return} << Direction::Decrypt;
}

void Form1Test::f10OpensTheFileMenuWithNoItemHighlighted() {
  QFETCH(QList<Qt::Key>, keys);
  QFETCH(Direction, runs);
  QTest::keyClick(txtnote(), Qt::Key_F10);
  QTRY_VERIFY(mnuFile()->isVisible());
  QCOMPARE(form->menuBar()->activeAction(), mnuFile()->menuAction());
  QCOMPARE(mnuFile()->activeAction(), nullptr);
  for (Qt::Key key : keys) QTest::keyClick(mnuFile(), key);
  QTRY_VERIFY(!mnuFile()->isVisible());
  QCOMPARE(txtnote()->toPlainText(),
           runs == Direction::Encrypt ? QStringLiteral("'JFT,AD?") : QStringLiteral("TMIGNW!L"));
}

// A Return pressed by mistake after F10 leaves the text alone: the menu stays
// open with its first item highlighted, as Qt's menus do.
void Form1Test::returnWithNothingHighlightedRunsNothing_data() {
  QTest::addColumn<Qt::Key>("key");
  QTest::newRow("Return") << Qt::Key_Return;
  QTest::newRow("Enter") << Qt::Key_Enter;
}

void Form1Test::returnWithNothingHighlightedRunsNothing() {
  QFETCH(Qt::Key, key);
  QTest::keyClick(txtnote(), Qt::Key_F10);
  QTRY_VERIFY(mnuFile()->isVisible());
  QTest::keyClick(mnuFile(), key);
  QCOMPARE(txtnote()->toPlainText(), QStringLiteral("The Text"));
  QVERIFY(mnuFile()->isVisible());
  QCOMPARE(mnuFile()->activeAction(), action(Direction::Encrypt));
  QTest::keyClick(mnuFile(), Qt::Key_Escape);
  QTRY_VERIFY(!mnuFile()->isVisible());
}

// The menu Shift+F10 opens is the one the text box builds for the Menu key.
void Form1Test::shiftF10OpensTheTextBoxsOwnContextMenu() {
#ifdef _WIN32
  QSKIP("Qt's Windows platform hands Shift+F10 to Windows, whose context menu message opens the "
        "menu: no key event for it reaches the window, and MenuKeys' route is not built there");
#endif
  const std::unique_ptr<QMenu> standard(txtnote()->createStandardContextMenu());
  QStringList expected;
  for (const QAction* item : standard->actions()) expected << item->text();
  QStringList shown;
  QTimer::singleShot(0, this, [&shown] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (const QAction* item : menu->actions()) shown << item->text();
    menu->close();
  });
  QTest::keyClick(txtnote(), Qt::Key_F10, Qt::ShiftModifier);
  QTRY_VERIFY(!shown.isEmpty());
  QCOMPARE(shown, expected);
  QCOMPARE(txtnote()->toPlainText(), QStringLiteral("The Text"));
}

// Pressing and releasing Alt hands the keyboard to the menu bar; "File" then
// shows in the highlight colour although its menu stays closed.
void Form1Test::altPressedAndReleasedHighlightsFile() {
  QMenuBar* bar = form->menuBar();
  const QRect file = bar->actionGeometry(mnuFile()->menuAction());
  const QPoint inside = file.topLeft() + QPoint(2, file.height() / 2);
  const QColor highlight = bar->palette().color(QPalette::Highlight);
  QVERIFY(bar->grab().toImage().pixelColor(inside) != highlight);

  QTest::keyPress(txtnote(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(txtnote(), Qt::Key_Alt);
  QTRY_VERIFY(bar->hasFocus());
  QCOMPARE(bar->activeAction(), mnuFile()->menuAction());
  QVERIFY(!mnuFile()->isVisible());
  QCOMPARE(bar->grab().toImage().pixelColor(inside), highlight);

  QTest::keyClick(bar, Qt::Key_Escape);
  QTRY_VERIFY(txtnote()->hasFocus());
}

void Form1Test::altChordsTypeNothing_data() {
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("expected");
  QTest::newRow("Alt+F") << Qt::Key_F << "f" << Qt::KeyboardModifiers(Qt::AltModifier) << "x";
  QTest::newRow("Alt+E") << Qt::Key_E << "e" << Qt::KeyboardModifiers(Qt::AltModifier) << "x";
  QTest::newRow("Alt+D") << Qt::Key_D << "d" << Qt::KeyboardModifiers(Qt::AltModifier) << "x";
  QTest::newRow("Alt+Shift+Q")
      << Qt::Key_Q << "Q" << (Qt::AltModifier | Qt::ShiftModifier) << "x";
  QTest::newRow("Alt+1") << Qt::Key_1 << "1" << Qt::KeyboardModifiers(Qt::AltModifier) << "x";
  // AltGr reaches Qt as a switch of keyboard group, not as Alt.
  QTest::newRow("AltGr+Q typing @")
      << Qt::Key_At << "@" << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << "x@";
  QTest::newRow("plain f") << Qt::Key_F << "f" << Qt::KeyboardModifiers() << "xf";
}

void Form1Test::altChordsTypeNothing() {
  QFETCH(Qt::Key, key);
  QFETCH(QString, typed);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, expected);
  QTest::keyClick(txtnote(), Qt::Key_X);
  QTest::sendKeyEvent(QTest::Press, txtnote(), key, typed, modifiers);
  QTest::sendKeyEvent(QTest::Release, txtnote(), key, typed, modifiers);
  QCOMPARE(txtnote()->toPlainText(), expected);
}

// A close request, as the window manager's close button sends it, ends the
// session at once, even with an edited text: nothing is saved, so nothing asks.
void Form1Test::closesAtTheFirstRequestWithoutAsking() {
  QTest::keyClicks(txtnote(), QStringLiteral("attack at dawn"));
  QVERIFY(txtnote()->document()->isModified());
  QCloseEvent request;
  QApplication::sendEvent(form->windowHandle(), &request);
  QVERIFY(request.isAccepted());
  QVERIFY(!form->isVisible());
  QVERIFY(!QApplication::activeModalWidget());
  // The last window closed ends the application's event loop.
  QVERIFY(form->testAttribute(Qt::WA_QuitOnClose));
}

void Form1Test::textBoxKeepsItsPlaceWhenResized() {
  QCOMPARE(form->centralWidget()->size(), QSize(512, 345));
  QCOMPARE(txtnote()->geometry(), QRect(0, 0, 513, 345));
  QCOMPARE(txtnote()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(txtnote()->lineWrapMode(), QPlainTextEdit::WidgetWidth);

  form->resize(800, 600);
  QTRY_COMPARE(form->centralWidget()->width(), 800);
  QCOMPARE(txtnote()->geometry(), QRect(0, 0, 513, 345));
}

void Form1Test::encryptThenDecryptGivesTheCapitals_data() {
  QTest::addColumn<Route>("route");
  QTest::newRow("Ctrl+E then Ctrl+D") << Route::Shortcut;
  QTest::newRow("File menu items") << Route::Menu;
}

void Form1Test::encryptThenDecryptGivesTheCapitals() {
  QFETCH(Route, route);
  run(Direction::Encrypt, route);
  QCOMPARE(txtnote()->toPlainText(), QStringLiteral("'JFT,AD?"));
  run(Direction::Decrypt, route);
  QCOMPARE(txtnote()->toPlainText(), QStringLiteral("THE TEXT"));
}

void Form1Test::emptyTextStaysEmpty() {
  txtnote()->clear();
  run(Direction::Encrypt, Route::Shortcut);
  QCOMPARE(txtnote()->toPlainText(), QString());
  run(Direction::Decrypt, Route::Shortcut);
  QCOMPARE(txtnote()->toPlainText(), QString());
}

void Form1Test::lineBreakComesBackAsTwoSpaces() {
  txtnote()->setPlainText(QStringLiteral("two\nlines"));
  run(Direction::Encrypt, Route::Shortcut);
  QCOMPARE(txtnote()->blockCount(), 1);
  QCOMPARE(txtnote()->toPlainText().size(), 10);
  run(Direction::Decrypt, Route::Shortcut);
  QCOMPARE(txtnote()->toPlainText(), QStringLiteral("TWO  LINES"));
}

void Form1Test::limitCountsLineBreaksAsTwo_data() {
  QTest::addColumn<Direction>("direction");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("report");  // empty where the text is accepted

  const QString refused = QStringLiteral(
      "%1 failed: overflow. The text has %2 characters, line breaks counting as two; at most "
      "6,553 can be processed.");
  const QString lines = QStringLiteral("ab\n").repeated(1638);  // 4914 shown, 6552 counted

  QTest::newRow("6553 letters") << Direction::Encrypt << QString(6553, 'a') << QString();
  QTest::newRow("6554 letters, encrypt")
      << Direction::Encrypt << QString(6554, 'a') << refused.arg("Encrypt Text", "6,554");
  QTest::newRow("6554 letters, decrypt")
      << Direction::Decrypt << QString(6554, 'a') << refused.arg("Decrypt Text", "6,554");
  QTest::newRow("4915 shown with 1638 breaks")
      << Direction::Encrypt << lines + QStringLiteral("c") << QString();
  QTest::newRow("4916 shown with 1638 breaks")
      << Direction::Decrypt << lines + QStringLiteral("cd") << refused.arg("Decrypt Text", "6,554");
  QTest::newRow("ten times the limit")
      << Direction::Encrypt << QString(65530, 'a') << refused.arg("Encrypt Text", "65,530");
  // Shift+Enter's line break inside a paragraph counts two as well.
  const QString halves = QString(3275, 'a') + QChar(QChar::LineSeparator) + QString(3276, 'a');
  QTest::newRow("6551 shown with a U+2028") << Direction::Encrypt << halves << QString();
  QTest::newRow("6552 shown with a U+2028")
      << Direction::Decrypt << halves + QStringLiteral("b") << refused.arg("Decrypt Text", "6,554");
  QTest::newRow("U+2028 and paragraph breaks")
      << Direction::Encrypt << lines + QChar(QChar::LineSeparator) + QStringLiteral("c")
      << refused.arg("Encrypt Text", "6,555");
}

void Form1Test::commandsRunUnderTheAlphabet_data() {
  QTest::addColumn<Direction>("direction");
  QTest::newRow("Encrypt Text") << Direction::Encrypt;
  QTest::newRow("Decrypt Text") << Direction::Decrypt;
}

// The alphabet's own 32 characters, each the code of its place: any other
// order of the window's alphabet gives another result.
void Form1Test::commandsRunUnderTheAlphabet() {
  QFETCH(Direction, direction);
  const std::u16string alphabet = Alphabet.toStdU16String();
  const std::u16string expected = direction == Direction::Encrypt
                                      ? cipher::EncryptText(alphabet, alphabet)
                                      : cipher::DecryptText(alphabet, alphabet);
  txtnote()->setPlainText(Alphabet);
  run(direction, Route::Shortcut);
  QCOMPARE(txtnote()->toPlainText(), QString::fromStdU16String(expected));
}

void Form1Test::limitCountsLineBreaksAsTwo() {
  QFETCH(Direction, direction);
  QFETCH(QString, text);
  QFETCH(QString, report);
  txtnote()->setPlainText(text);
  txtnote()->moveCursor(QTextCursor::End);
  const QString shownBefore = txtnote()->toPlainText();
  const bool undoBefore = txtnote()->document()->isUndoAvailable();
  // The text box holds the caret on in a paragraph exactly where the commands
  // refuse; its wrap mode is the same either side.
  QCOMPARE(txtnote()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  if (txtnote()->blockCount() == 1)
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime() == 0, !report.isEmpty());

  const Report shown = runExpectingReport(direction);
  QCOMPARE(shown.text, report);
  if (report.isEmpty()) {
    QVERIFY(txtnote()->toPlainText() != shownBefore);
    return;
  }
  QCOMPARE(shown.title, QStringLiteral("Morvane 2"));
  // Transient for the window, so that the window manager keeps it above it.
  QCOMPARE(shown.transientParent, form->windowHandle());
  // A screen reader reads the message as the report opens.
  QVERIFY(!shown.textTakesFocus);
  QCOMPARE(txtnote()->toPlainText(), shownBefore);
  // Not even an empty edit: a refused command leaves nothing to undo.
  QCOMPARE(txtnote()->document()->isUndoAvailable(), undoBefore);
}

// A user refused in the middle of a long text finds their place as they left it.
void Form1Test::refusedCommandKeepsTheCaretAndTheView() {
  txtnote()->setPlainText(QStringLiteral("a line of the text\n").repeated(400));
  QTextCursor middle(txtnote()->document());
  middle.setPosition(4000);
  middle.setPosition(4010, QTextCursor::KeepAnchor);
  txtnote()->setTextCursor(middle);
  txtnote()->centerCursor();
  const int view = txtnote()->verticalScrollBar()->value();
  QVERIFY(view > 0);

  QVERIFY(runExpectingReport(Direction::Encrypt).text.contains(QStringLiteral("overflow")));
  QCOMPARE(txtnote()->textCursor().anchor(), 4000);
  QCOMPARE(txtnote()->textCursor().position(), 4010);
  QCOMPARE(txtnote()->verticalScrollBar()->value(), view);
}

// Up to the commands' limit a text of words breaks its lines between words,
// and the caret blinks.
void Form1Test::textOfWordsWrapsAtWordsUpToTheLimit() {
  const QString words = QStringLiteral("attack at dawn and keep the plans hidden ");
  const QString text = words.repeated(160).left(cipher::MaxTextLength);
  txtnote()->setPlainText(text);
  txtnote()->moveCursor(QTextCursor::End);
  QCoreApplication::sendPostedEvents();
  txtnote()->viewport()->repaint();
  const QTextLayout* layout = txtnote()->document()->firstBlock().layout();
  QVERIFY(layout->lineCount() > 100);
  for (int i = 0; i + 1 < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    QCOMPARE(text.at(line.textStart() + line.textLength() - 1), QLatin1Char(' '));
  }
  QVERIFY(QGuiApplication::styleHints()->cursorFlashTime() > 0);
}

void Form1Test::reportGroupsFiguresTheEnglishWay_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
  QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
  QTest::newRow("ar_EG") << QLocale(QLocale::Arabic, QLocale::Egypt);
}

void Form1Test::reportGroupsFiguresTheEnglishWay() {
  QFETCH(QLocale, locale);
  const QLocale before;
  QLocale::setDefault(locale);
  txtnote()->setPlainText(QString(7000, 'a'));
  const Report shown = runExpectingReport(Direction::Encrypt);
  QLocale::setDefault(before);
  QCOMPARE(shown.text, QStringLiteral("Encrypt Text failed: overflow. The text has 7,000 characters, "
                                      "line breaks counting as two; at most 6,553 can be processed."));
}

void Form1Test::undoBringsBackTheTextAndRedoAppliesItAgain() {
  txtnote()->clear();
  QTest::keyClicks(txtnote(), "hello there");
  run(Direction::Encrypt, Route::Shortcut);
  const QString encrypted = txtnote()->toPlainText();
  QCOMPARE(encrypted.size(), 11);
  QVERIFY(encrypted != QStringLiteral("HELLO THERE"));

  QTest::keySequence(txtnote(), QKeySequence::Undo);
  QCOMPARE(txtnote()->toPlainText(), QStringLiteral("hello there"));
  QTest::keySequence(txtnote(), QKeySequence::Redo);
  QCOMPARE(txtnote()->toPlainText(), encrypted);
}

void Form1Test::resultReadsFromItsBeginning() {
  txtnote()->setPlainText(QStringLiteral("a long line of text ").repeated(300));
  txtnote()->moveCursor(QTextCursor::End);
  QVERIFY(txtnote()->verticalScrollBar()->value() > 0);

  run(Direction::Encrypt, Route::Shortcut);
  QCOMPARE(txtnote()->textCursor().position(), 0);
  QVERIFY(!txtnote()->textCursor().hasSelection());
  QCOMPARE(txtnote()->verticalScrollBar()->value(), 0);
}

void Form1Test::undoBringsBackAPasteAcrossBothCommands_data() {
  QTest::addColumn<QString>("pasted");
  for (const int lines : {1, 49, 50, 200}) {
    for (const char* lineBreak : {"\n", "\r\n"}) {
      QString text;
      for (int i = 1; i <= lines; ++i)
        text += QStringLiteral("line %1 of the paste").arg(i) + QLatin1String(lineBreak);
      QTest::addRow("%d lines, %s", lines, lineBreak[0] == '\r' ? "CR LF" : "LF") << text;
    }
  }
}

// Lines and keystrokes add to the document's own undo steps; none of them
// may push the user's text out of reach.
void Form1Test::undoBringsBackAPasteAcrossBothCommands() {
  QFETCH(QString, pasted);
  QApplication::clipboard()->setText(pasted);
  QTest::keySequence(txtnote(), QKeySequence::SelectAll);
  QTest::keySequence(txtnote(), QKeySequence::Paste);
  const QString shown = txtnote()->toPlainText();
  QCOMPARE(shown, QString(pasted).replace(QLatin1String("\r\n"), QLatin1String("\n")));

  run(Direction::Encrypt, Route::Shortcut);
  run(Direction::Decrypt, Route::Shortcut);
  QVERIFY(txtnote()->toPlainText() != shown);
  QTest::keySequence(txtnote(), QKeySequence::Undo);
  QTest::keySequence(txtnote(), QKeySequence::Undo);
  QCOMPARE(txtnote()->toPlainText(), shown);
  QTest::keySequence(txtnote(), QKeySequence::Undo);
  QCOMPARE(txtnote()->toPlainText(), QStringLiteral("The Text"));
}

// Every command and every edit before it undoes, back to the text the window
// opened with.
void Form1Test::undoReachesBackToTheStartOfTheSession() {
  QTextDocument* document = txtnote()->document();
  txtnote()->moveCursor(QTextCursor::End);
  for (int line = 0; line < 40; ++line) {
    QTest::keyClicks(txtnote(), QStringLiteral(" typed"));
    QTest::keyClick(txtnote(), Qt::Key_Return);
  }
  const QString typed = txtnote()->toPlainText();
  QCOMPARE(typed, QStringLiteral("The Text") + QStringLiteral(" typed\n").repeated(40));

  constexpr int commands = 150;
  for (int i = 0; i < commands; ++i)
    run(i % 2 == 0 ? Direction::Encrypt : Direction::Decrypt, Route::Shortcut);
  for (int i = 0; i < commands; ++i) QTest::keySequence(txtnote(), QKeySequence::Undo);
  QCOMPARE(txtnote()->toPlainText(), typed);

  while (document->isUndoAvailable()) QTest::keySequence(txtnote(), QKeySequence::Undo);
  QCOMPARE(txtnote()->toPlainText(), QStringLiteral("The Text"));
}

void Form1Test::pasteShowsItsEnd_data() {
  QTest::addColumn<int>("length");
  for (const int length : {3000, 7000, 100000}) QTest::addRow("%d characters", length) << length;
}

// The first paste into a fresh window, over the selected opening text, as a
// user pastes: the view shows the caret at the end of the paste at once.
void Form1Test::pasteShowsItsEnd() {
  QFETCH(int, length);
  const QString words = QStringLiteral("attack at dawn and keep the plans hidden ");
  QApplication::clipboard()->setText(words.repeated(length / words.size() + 1).left(length));
  QTest::keySequence(txtnote(), QKeySequence::SelectAll);
  QTest::keySequence(txtnote(), QKeySequence::Paste);
  QCOMPARE(txtnote()->toPlainText().size(), length);
  QCoreApplication::sendPostedEvents();
  const QRect caret = txtnote()->cursorRect();
  QVERIFY2(txtnote()->viewport()->rect().contains(caret),
           qPrintable(QStringLiteral("caret at %1,%2 in a view %3 high")
                          .arg(caret.x())
                          .arg(caret.y())
                          .arg(txtnote()->viewport()->height())));
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
