// The factory of the program's own accessible interfaces. It departs from
// stock Qt only in which interface an object gets; each interface's header
// says what of Qt's own it works around, and Accessibility.h where each is
// built.
#include "window/accessibility/Accessibility.h"

#include <QAccessible>

#include "window/accessibility/AccessibleTextBox.h"
#include "window/TextBox.h"
#ifndef _WIN32
#include <QAction>
#include <QMenu>

#include "window/accessibility/AccessibleMenuItem.h"
#include "window/accessibility/AccessibleTextEvents.h"
#endif

namespace {

// Qt asks with each class name of the object's class and its bases in turn,
// most derived first; for each name it asks every installed factory, the one
// installed last first ("The last factory added is the first one used by
// queryAccessibleInterface()", qaccessible.cpp), then its plugins, and keeps
// the first answer. So "TextBox" comes here before Qt's widget factory, which
// QApplication installs as it is made, is asked for "QPlainTextEdit"; and
// "QAction" comes here whenever Qt's menu makes an item's interface, as it
// asks for the action's own first (Qt's factory answers for widgets only).
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("TextBox"))
    return new AccessibleTextBox(static_cast<TextBox*>(object));
#ifndef _WIN32
  if (className == QLatin1String("QAction")) {
    auto* action = static_cast<QAction*>(object);
    if (action->shortcut().isEmpty() || action->menu() || action->isSeparator()) return nullptr;
    for (QObject* shownIn : action->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(shownIn)) return new AccessibleMenuItem(menu, action);
    }
  }
#endif
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  QAccessible::installFactory(&Factory);
#ifndef _WIN32
  InstallTextEventConversion();
#endif
}
