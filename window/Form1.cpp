#include "window/Form1.h"

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <exception>

#include "cipher/cipher.h"
#include "window/accessibility/Announcement.h"
// The Latin shortcut keys mend Qt's X11 and Wayland key look-up and are
// built for those platforms only.
#ifndef _WIN32
#include "window/platform/LatinShortcutKeys.h"
#endif
#include "window/platform/MenuKeys.h"
#include "window/ReplaceAllText.h"
#include "window/TextBox.h"

namespace {

// The client area below the menu bar, in device-independent pixels.
constexpr QSize ClientSize(512, 345);
// The text box is one pixel wider than the client area, so its right border
// sits just outside the window.
constexpr QRect TextBoxGeometry(0, 0, 513, 345);

const QString Caption = QStringLiteral("Morvane 2");

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

Form1::Form1(QWidget* parent)
    : QMainWindow(parent),
      strAlphabet(QStringView(cipher::SymbolAlphabet.data(),
                              static_cast<qsizetype>(cipher::SymbolAlphabet.size()))
                      .toString()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Caption);
  // The installed theme icon is the same picture; looking it up would cost
  // more start-up time than all the rest of the window.
  setWindowIcon(QIcon(QStringLiteral(":/icons/morvane2-48.png")));
  createTextBox();
  createActions();
  createMenus();
  announcement = new Announcement(this);
  resize(ClientSize.width(), ClientSize.height() + menuBar()->sizeHint().height());
}

void Form1::createTextBox() {
  // The text box keeps its place and size in a client area with no layout.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);

  txtnote = new TextBox(static_cast<int>(cipher::MaxTextLength), client);
  txtnote->setObjectName(QStringLiteral("txtnote"));
  txtnote->setAccessibleName(tr("Text"));
  txtnote->setGeometry(TextBoxGeometry);
  txtnote->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  txtnote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtnote->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  // Where Times New Roman is missing, fontconfig's metric-compatible alias
  // (Liberation Serif) or another serif stands in.
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(14.25);
  font.setWeight(QFont::Normal);
  txtnote->setFont(font);
  // Set once the font is, so that it is laid out once.
  txtnote->setPlainText(QStringLiteral("The Text"));

  // The opening text is selected, so that the first key or paste replaces it.
  txtnote->selectAll();
  setFocusProxy(txtnote);
  txtnote->setFocus();
}

void Form1::createActions() {
  mnuET = new QAction(tr("Encrypt Text"), this);
  mnuET->setObjectName(QStringLiteral("mnuET"));
  mnuET->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(mnuET, &QAction::triggered, this, &Form1::encryptText);

  mnuDT = new QAction(tr("Decrypt Text"), this);
  mnuDT->setObjectName(QStringLiteral("mnuDT"));
  mnuDT->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(mnuDT, &QAction::triggered, this, &Form1::decryptText);
}

void Form1::createMenus() {
#ifdef _WIN32
  // Qt's Windows platform keeps a new menu bar in its window.
  setMenuBar(new QMenuBar(this));
#else
  setMenuBar(NewInWindowMenuBar(this));
#endif
  mnuFile = menuBar()->addMenu(tr("File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuFile->addAction(mnuET);
  mnuFile->addAction(mnuDT);
  new MenuKeys(menuBar(), mnuFile, txtnote, this);
#ifndef _WIN32
  InstallLatinShortcutKeys(this);
#endif
  // The item that the keyboard has reached stays highlighted even while its
  // menu is closed, as after pressing and releasing Alt.
  menuBar()->setStyleSheet(QStringLiteral(
      "QMenuBar::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
}

void Form1::encryptText() { runCommand(mnuET->text(), tr("Encrypted"), &cipher::EncryptText); }

void Form1::decryptText() { runCommand(mnuDT->text(), tr("Decrypted"), &cipher::DecryptText); }

// `done` names what the command did, for a screen reader to say before the
// new text.
void Form1::runCommand(const QString& caption, const QString& done, Command command) {
  try {
    const QString text = textWithCrLf();
    const QString result = QString::fromStdU16String(command(View(text), View(strAlphabet)));
    replaceText(result);
    announcement->announceReplacement(done, result);
  } catch (const cipher::TextTooLong& e) {
    // The sentence is English, so are its figures, whatever the user's locale.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    reportFailure(tr("%1 failed: overflow. The text has %2 characters, line breaks counting as "
                     "two; at most %3 can be processed.")
                      .arg(caption, locale.toString(static_cast<qulonglong>(e.length())),
                           locale.toString(static_cast<qulonglong>(cipher::MaxTextLength))));
  } catch (const std::exception& e) {
    reportFailure(tr("%1 failed: %2").arg(caption, QString::fromLocal8Bit(e.what())));
  }
}

// The text as the commands read it: the document's line breaks, paragraph
// boundaries and U+2028 alike, each become the two characters CR LF. A text
// too long for the commands is refused from the text box's count of it, which
// counts the same way, before anything is copied.
QString Form1::textWithCrLf() const {
  if (txtnote->beyondLimit())
    throw cipher::TextTooLong(static_cast<std::size_t>(txtnote->countedLength()));
  const QString plain = txtnote->toPlainText();
  QString text;
  text.reserve(txtnote->countedLength());
  qsizetype from = 0;
  for (qsizetype at; (at = plain.indexOf(QLatin1Char('\n'), from)) >= 0; from = at + 1)
    text.append(QStringView(plain).sliced(from, at - from)).append(u"\r\n");
  text.append(QStringView(plain).sliced(from));
  return text;
}

void Form1::replaceText(const QString& text) {
  ReplaceAllText(txtnote, text);
  // The edit has laid out the result, and the text box keeps what it shaped,
  // so placing the caret at the start measures it without shaping it again.
  txtnote->setTextCursor(QTextCursor(txtnote->document()));
  txtnote->verticalScrollBar()->setValue(0);
}

// A label that takes the focus is one that screen readers leave for the user
// to reach, and do not read as the report opens. Qt gives the message's label
// the click focus wherever it makes the message selectable with the mouse:
// under the Fusion and Adwaita styles on Qt 6.4 (not under Windows), and the
// report's label on Qt 6.11 (Orca 51 then said nothing of the message). It
// stays selectable.
void Form1::reportFailure(const QString& message) {
  QMessageBox report(QMessageBox::Warning, Caption, message, QMessageBox::Ok, this);
  for (QLabel* label : report.findChildren<QLabel*>())
    if (label->text() == message) label->setFocusPolicy(Qt::NoFocus);
  report.exec();
}
