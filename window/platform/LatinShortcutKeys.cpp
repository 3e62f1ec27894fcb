// Mends Qt's X11 and Wayland look-up of a Ctrl press's Latin key, which skips
// the layout in use (Qt 6.4, 6.8, 6.11, not reported; no version gate): see
// LatinShortcutKeys.h. Built for X11 and Wayland only, not for Windows
// (window/CMakeLists.txt).
#include "window/platform/LatinShortcutKeys.h"

#include <QChar>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <array>
#include <string>
#include <utility>

// Qt's key mapper, private: the keys a press may stand for, from the keymap
// its platform keeps. Its answer is a QList<int> up to Qt 6.6 and a
// QList<QKeyCombination> from 6.7 on.
#include <QtGui/private/qkeymapper_p.h>
// How Qt's X11 and Wayland platforms make a press's key of its keysym.
#include <QtGui/private/qxkbcommon_p.h>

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
constexpr int UsLetterPlaces = 26;

// Whether a key code is a Latin letter's: Qt gives a letter's key as its
// capital's code point.
bool IsLatinLetter(int key) {
  if (key <= 0 || key > 0x10FFFF) return false;
  const auto letter = static_cast<char32_t>(key);
  return QChar::isLetter(letter) && QChar::script(letter) == QChar::Script_Latin;
}

[[maybe_unused]] int KeyOf(int combined) { return combined & ~int(Qt::KeyboardModifierMask); }
[[maybe_unused]] int KeyOf(QKeyCombination combination) { return int(combination.key()); }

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

int KeyOfLayoutInUse(quint32 xkbKeycode) {
  // The key alone: no key of its own, so that where the platform has no
  // keymap the mapper offers nothing.
  QKeyEvent alone(QEvent::KeyPress, 0, Qt::NoModifier, xkbKeycode, 0, 0, QString());
  const auto offered = QKeyMapper::possibleKeys(&alone);
  return offered.isEmpty() ? 0 : KeyOf(offered.first());
}

bool IsLatinLayout(const LayoutKeys& layout) {
  int latin = 0, other = 0;
  for (const LetterRow& row : UsLetterRows) {
    for (quint32 i = 0; row.letters[i] != '\0'; ++i) {
      (IsLatinLetter(layout(row.firstEvdevCode + i + XkbFromEvdev)) ? latin : other) += 1;
      if (2 * latin >= UsLetterPlaces) return true;
      if (2 * other > UsLetterPlaces) return false;
    }
  }
  return false;
}

int LatinFallbackKey(const QKeyEvent& key, const LayoutKeys& layout) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (!modifiers.testFlag(Qt::ControlModifier) ||
      (modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier)) != Qt::NoModifier)
    return 0;
  const int place = UsLetterKey(key.nativeScanCode());
  if (place == 0 || IsLatinLetter(key.key())) return 0;
  // A key other than its keysym's is the one Qt found in another layout of
  // the keymap (Dvorak's ; for Russian's я beside it).
  const quint32 keysym = key.nativeVirtualKey();
  if (keysym != 0 && key.key() != QXkbCommon::keysymToQtKey(keysym, Qt::NoModifier)) return 0;
  return IsLatinLayout(layout) ? 0 : place;
}

LatinShortcutKeys::LatinShortcutKeys(QObject* parent, LayoutKeys layout)
    : QObject(parent), layout(std::move(layout)) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool LatinShortcutKeys::eventFilter(QObject* watched, QEvent* event) {
  // A widget's press: the window's own comes first and passes it on.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
    return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int latin = LatinFallbackKey(*key, layout);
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
