// A menu item with a shortcut, as Qt's own shows it but for the key binding,
// which Qt's own leaves to its bridge to send bare (Qt 6.4.2, not reported;
// no version gate): see AccessibleMenuItem.h.
#include "window/accessibility/AccessibleMenuItem.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>
#include <QWidget>

namespace {

// The caption as Qt's own item names it (qt_accStripAmp, Qt 6.4 to 6.11): the
// first '&' before another character than '&' goes, as the mark of a
// mnemonic, then each "&&" reads as one '&'. "Save && &Quit" is "Save & Quit".
QString WithoutMnemonic(QString caption) {
  for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size();
       at = caption.indexOf(u'&', at + 2)) {
    if (caption.at(at + 1) != u'&') {
      caption.remove(at, 1);
      break;
    }
  }
  return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

}  // namespace

AccessibleMenuItem::AccessibleMenuItem(QMenu* owner, QAction* action)
    : owner(owner), action(action) {}

bool AccessibleMenuItem::isValid() const { return owner && action; }

QObject* AccessibleMenuItem::object() const { return action; }

QWindow* AccessibleMenuItem::window() const {
  QAccessibleInterface* menu = parent();
  return menu ? menu->window() : nullptr;
}

QAccessibleInterface* AccessibleMenuItem::parent() const {
  return QAccessible::queryAccessibleInterface(owner);
}

// The factory gives this interface to items without a submenu only.
QAccessibleInterface* AccessibleMenuItem::child(int) const { return nullptr; }
int AccessibleMenuItem::childCount() const { return 0; }
int AccessibleMenuItem::indexOfChild(const QAccessibleInterface*) const { return -1; }
QAccessibleInterface* AccessibleMenuItem::childAt(int, int) const { return nullptr; }

QString AccessibleMenuItem::text(QAccessible::Text t) const {
  if (!isValid()) return {};
  switch (t) {
    case QAccessible::Name:
      return WithoutMnemonic(action->text());
    case QAccessible::Accelerator:
      return action->shortcut().toString(QKeySequence::NativeText);
    default:
      return {};
  }
}

void AccessibleMenuItem::setText(QAccessible::Text, const QString&) {}

QRect AccessibleMenuItem::rect() const {
  if (!isValid()) return {};
  const QRect item = owner->actionGeometry(action);
  return QRect(owner->mapToGlobal(item.topLeft()), item.size());
}

QAccessible::Role AccessibleMenuItem::role() const { return QAccessible::MenuItem; }

QAccessible::State AccessibleMenuItem::state() const {
  QAccessible::State s;
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  s.invisible = !owner->isVisible() || !action->isVisible();
  s.focused = owner->activeAction() == action;
  s.hotTracked = owner->style()->styleHint(QStyle::SH_Menu_MouseTracking) != 0;
  s.disabled = !action->isEnabled();
  s.checkable = action->isCheckable();
  s.checked = action->isChecked();
  return s;
}

void* AccessibleMenuItem::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QStringList AccessibleMenuItem::actionNames() const { return {pressAction()}; }

void AccessibleMenuItem::doAction(const QString& actionName) {
  if (!isValid() || actionName != pressAction() || !action->isEnabled()) return;
  // As a click does: the menu closes, then the command runs.
  owner->hide();
  action->trigger();
}

QStringList AccessibleMenuItem::keyBindingsForAction(const QString& actionName) const {
  if (!isValid() || actionName != pressAction() || action->shortcut().isEmpty()) return {};
  // No mnemonic, no path; the accelerator. Qt's bridge joins the three with ';'.
  return {QString(), QString(), action->shortcut().toString(QKeySequence::NativeText)};
}
