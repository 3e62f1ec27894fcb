// Keyboard routes to the menu bar that stock Qt does not give a window
// without access keys (Qt 6.4, not reported; no version gate), on Windows
// only those that Qt's Windows platform lacks too: see MenuKeys.h.
#include "window/platform/MenuKeys.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#ifndef _WIN32
#include <QApplication>
#include <QContextMenuEvent>
#include <QProxyStyle>
#endif

namespace {

#ifndef _WIN32

// The application's style with Alt navigation of the menu bar on: a menu bar
// asks its own style whether releasing Alt highlights it.
class AltNavigationStyle : public QProxyStyle {
 public:
  explicit AltNavigationStyle(const QString& key) : QProxyStyle(key) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};
#endif

Qt::KeyboardModifiers Modifiers(const QKeyEvent* key) {
  return key->modifiers() & ~Qt::KeypadModifier;
}

}  // namespace

#ifndef _WIN32
// Where a global menu's registrar is on the session bus, Qt hands a new menu
// bar to it at once, the window's own hidden: that bar takes no Alt, and the
// keys after Alt reach the text box. QMenuBar::setNativeMenuBar(false) comes
// too late for a bar with a parent, which has registered its window by then,
// and leaves one without a parent hidden; a bar made while
// Qt::AA_DontUseNativeMenuBar holds is never handed over. Seen on Qt 6.4;
// the menu bar of later qtbase sources is made the same way.
QMenuBar* NewInWindowMenuBar(QWidget* window) {
  const bool wasSet = QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar);
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, true);
  auto* bar = new QMenuBar(window);
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, wasSet);
  return bar;
}
#endif

MenuKeys::MenuKeys(QMenuBar* menuBar, QMenu* firstMenu, QWidget* textBox, QObject* parent)
    : QObject(parent), bar(menuBar), first(firstMenu), text(textBox) {
#ifndef _WIN32
  if (!bar->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, bar)) {
    auto* style = new AltNavigationStyle(QApplication::style()->name());
    style->setParent(bar);
    bar->setStyle(style);
  }
#endif
  text->installEventFilter(this);
  bar->window()->installEventFilter(this);
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == text) return textKeyPress(key);
  } else if (event->type() == QEvent::WindowActivate && watched == bar->window()) {
    windowActivated();
  }
  return QObject::eventFilter(watched, event);
}

bool MenuKeys::textKeyPress(const QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = Modifiers(key);
  if (key->key() == Qt::Key_F10 && modifiers == Qt::NoModifier) {
    bar->setActiveAction(first->menuAction());
    return true;
  }
#ifndef _WIN32
  if (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
    openContextMenu();
    return true;
  }
#endif
  const bool altChord = modifiers.testFlag(Qt::AltModifier) &&
                        !modifiers.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier);
  return altChord && !key->text().isEmpty() && key->text().front().isPrint();
}

#ifndef _WIN32
// What Qt does for the Menu key: a keyboard context menu event at the middle
// of the caret.
void MenuKeys::openContextMenu() {
  const QPoint at = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at, text->mapToGlobal(at));
  QCoreApplication::sendEvent(text, &event);
}
#endif

// The window gives the focus back to the widget that had it, which may be the
// menu bar left with nothing highlighted; it ignores keys then.
void MenuKeys::windowActivated() {
  if (bar->window()->focusWidget() == bar && !bar->activeAction()) text->setFocus();
}
