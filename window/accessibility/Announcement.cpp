// The announcement after a command: Qt's own from 6.8 on; before 6.8, which
// has none, a notification object of the program's own (the gate below).
#include "window/accessibility/Announcement.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QWidget>
#include <QtGlobal>

namespace {

// About one sentence of speech.
constexpr qsizetype MaxBeginning = 80;

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A notification without a place on screen: its name is the message. Orca
// speaks a notification when its "showing" state turns on.
class Notification : public QAccessibleInterface {
 public:
  explicit Notification(QWidget* window) : owner(window) {}

  void setMessage(const QString& text) { message = text; }

  [[nodiscard]] bool isValid() const override { return true; }
  // With no QObject behind it, Qt cannot find this interface through an object, so announce()
  // registers it by hand and builds its event from the interface.
  [[nodiscard]] QObject* object() const override { return nullptr; }
  [[nodiscard]] QWindow* window() const override { return owner->windowHandle(); }
  [[nodiscard]] QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(owner);
  }
  [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
  [[nodiscard]] int childCount() const override { return 0; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  [[nodiscard]] QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? message : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  [[nodiscard]] QRect rect() const override { return {}; }
  [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Notification; }
  [[nodiscard]] QAccessible::State state() const override { return {}; }

 private:
  QWidget* owner;
  QString message;
};
#endif

}  // namespace

// The window becomes the announcer's parent and deletes it, so the notification's plain pointer to
// the window is not left behind.
Announcement::Announcement(QWidget* window) : QObject(window), window(window) {}

Announcement::~Announcement() {
  // Registration handed the notification to Qt's cache of interfaces, so it is deleted through its
  // id there; a plain delete would leave the cache pointing at freed memory.
  if (notification) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(notification));
}

void Announcement::announceReplacement(const QString& done, const QString& text) {
  if (QAccessible::isActive()) announce(replacementMessage(done, text));
}

void Announcement::announce(const QString& message) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent event(window, message);
  QAccessible::updateAccessibility(&event);
#else
  // One notification serves every announcement and is registered once, before the first event that
  // needs its id.
  if (!notification) {
    notification = new Notification(window);
    QAccessible::registerAccessibleInterface(notification);
  }
  // The name must be in place before the event goes out, as a listener may ask for it at once.
  static_cast<Notification*>(notification)->setMessage(message);
  QAccessibleEvent event(notification, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&event);
#endif
}

QString Announcement::replacementMessage(const QString& done, const QString& text) {
  // One character over the limit shows that the text goes on, and lets a space at index 80 count,
  // so that words filling exactly 80 characters stay whole.
  QString beginning = text.left(MaxBeginning + 1);
  const qsizetype sentenceEnd = beginning.indexOf(QRegularExpression(QStringLiteral("[.?!]")));
  // An end mark at index 79 still gives 80 characters; one at index 80 would give 81, so the cut
  // falls to the space search.
  if (sentenceEnd >= 0 && sentenceEnd < MaxBeginning) {
    beginning.truncate(sentenceEnd + 1);
  } else if (beginning.size() > MaxBeginning) {
    const qsizetype space = beginning.lastIndexOf(QLatin1Char(' '), MaxBeginning);
    // A space at index 0 would leave nothing, so it counts as none: 100 letters without a space
    // are cut to 80.
    beginning.truncate(space > 0 ? space : MaxBeginning);
  }
  // Trimming comes after the cut, so leading spaces use up the limit: 90 spaces before a word
  // leave only the command's word.
  beginning = beginning.trimmed();
  return beginning.isEmpty() ? done + QLatin1Char('.') : done + QStringLiteral(". ") + beginning;
}
