// Converts the text boxes' text events to characters before Qt's AT-SPI
// bridge sends them on: Qt's text box counts code units (Qt 6.4.2, not
// reported; no version gate). See AccessibleTextEvents.h.
#include "window/accessibility/AccessibleTextEvents.h"

#include <QAccessible>

#include "window/accessibility/CharacterOffsets.h"
#include "window/TextBox.h"

namespace {

QAccessible::UpdateHandler passedTo = nullptr;

void Convert(QAccessibleEvent* event);

void PassOn(QAccessibleEvent* event) {
  if (passedTo) {
    passedTo(event);
    return;
  }
  // Qt hands an event to its platform's bridge only while no handler is
  // installed.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&Convert);
}

// Qt's text box reports a removal as spaces, one a code unit.
QString Removed(CharacterOffsets* offsets, int from, const QString& removed) {
  if (removed.count(u' ') != removed.size()) return removed;
  return QString(offsets->charactersRemoved(from, static_cast<int>(removed.size())), u' ');
}

void Convert(QAccessibleEvent* event) {
  auto* box = qobject_cast<TextBox*>(event->object());
  if (!box) {
    PassOn(event);
    return;
  }
  // The box made its converter before its text control connected to the
  // document, so the converter has taken the edit in.
  CharacterOffsets* offsets = CharacterOffsets::of(box->document());
  switch (event->type()) {
    case QAccessible::TextInserted: {
      const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
      QAccessibleTextInsertEvent converted(box, offsets->toCharacters(inserted->changePosition()),
                                           inserted->textInserted());
      PassOn(&converted);
      return;
    }
    case QAccessible::TextRemoved: {
      const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
      const int from = removed->changePosition();
      QAccessibleTextRemoveEvent converted(box, offsets->toCharacters(from),
                                           Removed(offsets, from, removed->textRemoved()));
      PassOn(&converted);
      return;
    }
    case QAccessible::TextUpdated: {
      const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
      const int from = updated->changePosition();
      QAccessibleTextUpdateEvent converted(box, offsets->toCharacters(from),
                                           Removed(offsets, from, updated->textRemoved()),
                                           updated->textInserted());
      PassOn(&converted);
      return;
    }
    default:
      PassOn(event);
  }
}

}  // namespace

void InstallTextEventConversion() {
  static const bool installed = [] {
    passedTo = QAccessible::installUpdateHandler(&Convert);
    return true;
  }();
  Q_UNUSED(installed);
}
