#include "window/accessibility/Accessibility.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>

#include "window/accessibility/AccessibleMenuItem.h"
#include "window/accessibility/AccessibleTextBox.h"
#include "window/accessibility/AccessibleTextEvents.h"
#include "window/TextBox.h"

namespace {

// Qt asks with each class name of the object's class and its bases in turn,
// most derived first, until a factory answers.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("TextBox"))
    return new AccessibleTextBox(static_cast<TextBox*>(object));
  if (className == QLatin1String("QAction")) {
    auto* action = static_cast<QAction*>(object);
    if (action->shortcut().isEmpty() || action->menu()) return nullptr;
    for (QObject* shownIn : action->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(shownIn)) return new AccessibleMenuItem(menu, action);
    }
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  QAccessible::installFactory(&Factory);
  InstallTextEventConversion();
}
