// Tells a screen reader what a command did, with nothing shown on screen.
// Qt before 6.8 has no announcement to send (QAccessibleAnnouncementEvent
// came with 6.8), so there the announcer shows a notification object of its
// own, behind #if QT_VERSION < QT_VERSION_CHECK(6, 8, 0); from 6.8 on it
// sends Qt's announcement and works around nothing. Built on every
// platform: from 6.8 on, Qt's UI Automation bridge raises the announcement
// as a notification (qwindowsuiamainprovider.cpp's raiseNotification), as
// its AT-SPI bridge sends it, and the Windows build's Qt is 6.8.2, so there
// the notification object is compiled out.
#pragma once

#include <QObject>
#include <QString>

class QAccessibleInterface;

// Speaks for one window. Qt 6.8 and later send an AT-SPI announcement; older
// releases have none, so there the announcer shows a notification object to
// screen readers only, which Orca reads when it appears. No test in process
// shows the fault: what those releases lack is an API, not a behaviour, and
// the gate drops the notification once the program needs 6.8. That a screen
// reader speaks the announcement by either road is e2e.screen_reader's to
// show (tests/e2e/screen_reader_e2e.sh: after Ctrl+E, Ctrl+D and a command
// chosen from the menu).
class Announcement : public QObject {
  Q_OBJECT

 public:
  explicit Announcement(QWidget* window);
  ~Announcement() override;

  // Tells the screen reader, politely (after what it is saying), that a
  // command replaced the text: the command's word, then the new text's
  // beginning, up to the end of its first sentence or, failing that, a word
  // boundary within about 80 characters. Does nothing while no assistive
  // technology listens.
  //   announceReplacement("Encrypted", "MCGGDUDBQYRDOR") says "Encrypted. MCGGDUDBQYRDOR"
  //   announceReplacement("Decrypted", "HI. THERE") says "Decrypted. HI."
  void announceReplacement(const QString& done, const QString& text);

  // The words announceReplacement says, whether or not anyone listens: the
  // beginning is cut after the first of ".?!" within 80 characters, or else
  // at the last space within 80 (at 80 where there is none), and trimmed;
  // an empty beginning leaves the command's word alone.
  //   replacementMessage("Decrypted", "HI THERE. HOW ARE YOU?") == "Decrypted. HI THERE."
  //   replacementMessage("Encrypted", "   ") == "Encrypted."
  [[nodiscard]] static QString replacementMessage(const QString& done, const QString& text);

 private:
  void announce(const QString& message);

  QWidget* const window;
  // The notification object of releases before 6.8, made at the first
  // announcement.
  QAccessibleInterface* notification = nullptr;
};
