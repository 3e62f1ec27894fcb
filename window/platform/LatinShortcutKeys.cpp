// Mends Qt's X11 and Wayland look-up of a Ctrl press's Latin key, which skips
// the layout in use (Qt 6.4, not reported; no version gate): see
// LatinShortcutKeys.h.
#include "window/platform/LatinShortcutKeys.h"

#include <QChar>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <array>
#include <string>

// QtGui's entry for offering a key to the shortcuts as a platform's key event
// is offered, exported for Qt Test's key clicks; there is no public one.
// Returns whether a shortcut took the key.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);
QT_END_NAMESPACE

namespace {

// XKB keycodes count evdev codes from 8.
constexpr quint32 XkbFromEvdev = 8;

// The letter rows of the US layout, each from its first key's evdev code
// (KEY_Q, KEY_A, KEY_Z).
struct LetterRow {
  quint32 firstEvdevCode;
  const char* letters;
};
constexpr std::array<LetterRow, 3> UsLetterRows{{{16, "QWERTYUIOP"}, {30, "ASDFGHJKL"},
                                                 {44, "ZXCVBNM"}}};

}  // namespace

int UsLetterKey(quint32 xkbKeycode) {
  if (xkbKeycode < XkbFromEvdev) return 0;
  const quint32 evdev = xkbKeycode - XkbFromEvdev;
  for (const LetterRow& row : UsLetterRows) {
    const quint32 length = static_cast<quint32>(std::char_traits<char>::length(row.letters));
    if (evdev >= row.firstEvdevCode && evdev < row.firstEvdevCode + length)
      return Qt::Key_A + (row.letters[evdev - row.firstEvdevCode] - 'A');
  }
  return 0;
}

int LatinFallbackKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (!modifiers.testFlag(Qt::ControlModifier) ||
      (modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier)) != Qt::NoModifier)
    return 0;
  // Qt gives a letter's key as its capital's code point.
  const int code = key.key();
  if (code <= 0 || code > 0x10FFFF) return 0;
  const auto letter = static_cast<char32_t>(code);
  if (!QChar::isLetter(letter) || QChar::script(letter) == QChar::Script_Latin) return 0;
  return UsLetterKey(key.nativeScanCode());
}

LatinShortcutKeys::LatinShortcutKeys(QObject* parent) : QObject(parent) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool LatinShortcutKeys::eventFilter(QObject* watched, QEvent* event) {
  // A widget's press: the window's own comes first and passes it on.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
    return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int latin = LatinFallbackKey(*key);
  if (latin == 0) return QObject::eventFilter(watched, event);
  // Ctrl with a letter types no text.
  if (!qt_sendShortcutOverrideEvent(watched, key->timestamp(), latin, key->modifiers(), QString(),
                                    key->isAutoRepeat(), 1)) {
    QKeyEvent press(QEvent::KeyPress, latin, key->modifiers(), key->nativeScanCode(),
                    key->nativeVirtualKey(), key->nativeModifiers(), QString(),
                    key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &press);
  }
  return true;
}

void InstallLatinShortcutKeys(QObject* parent) {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
    new LatinShortcutKeys(parent);
}
