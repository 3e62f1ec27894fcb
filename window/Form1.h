// The main window: one text box that the two commands of the File menu
// replace with its scrambled or unscrambled form.
#pragma once

#include <QMainWindow>
#include <QString>
#include <string>
#include <string_view>

class Announcement;
class QAction;
class QMenu;
class TextBox;

// Member names carry a prefix for their kind: txt a text box, mnu a menu or
// menu entry, str a string.
class Form1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);

 private slots:
  void encryptText();
  void decryptText();

 private:
  using Command = std::u16string (*)(std::u16string_view text, std::u16string_view alphabet);

  void createTextBox();
  void createActions();
  void createMenus();

  void runCommand(const QString& caption, const QString& done, Command command);
  [[nodiscard]] QString textWithCrLf() const;
  void replaceText(const QString& text);
  void reportFailure(const QString& message);

  // Set once, before any command can run, and never changed.
  const QString strAlphabet;

  TextBox* txtnote = nullptr;
  QMenu* mnuFile = nullptr;
  QAction* mnuET = nullptr;
  QAction* mnuDT = nullptr;
  Announcement* announcement = nullptr;
};
