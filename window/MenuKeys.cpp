/*
 * Sorts key presses by returning true for those the watched object must not receive; events other
 * than key presses get QObject's default.
 */
#include "window/MenuKeys.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

MenuKeys::MenuKeys(QMenuBar* bar, QMenu* first, QObject* parent)
    : QObject(parent), bar_(bar), first_(first) {}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() == Qt::Key_F10 && modifiers == Qt::NoModifier) {
    openFirstMenu();
    return true;
  }
  const bool altChord = modifiers.testFlag(Qt::AltModifier) &&
                        !modifiers.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier);
  // Alt+E carries the printable text "e" and is swallowed; Alt+Left carries no text and passes, as
  // does a chord that adds Ctrl or Meta.
  return altChord && !key->text().isEmpty() && key->text().front().isPrint();
}

void MenuKeys::openFirstMenu() {
  bar_->setActiveAction(first_->menuAction());
  if (!first_->actions().isEmpty()) first_->setActiveAction(first_->actions().front());
}
