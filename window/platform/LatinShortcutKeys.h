// Ctrl shortcuts on keyboard layouts without Latin letters: Ctrl with the key
// that holds a letter's place on the US layout acts as Ctrl with that letter.
//
// Qt's X11 (xcb) and Wayland platforms look for the Latin letter of a key
// pressed with Ctrl only in the keymap's other layouts
// (QXkbCommon::lookupLatinKeysym skips the layout in use). With one Russian,
// Greek, Hebrew or Arabic layout and no other, the key keeps its own letter:
// no shortcut and none of the text box's standard keys match it, so Ctrl+E,
// Ctrl+D, Ctrl+A, C, V, X and Z do nothing. Seen on Qt 6.4 (Debian 12); the
// look-up is the same in qtbase's later sources (not reported). No version
// gate. latin_shortcut_keys_test's stockQtStillFindsNoLatinKey shows Qt's
// look-up on the Qt it runs on; e2e.keyboard presses the keys in an X server
// under such layouts.
#pragma once

#include <QObject>
#include <QtGlobal>

class QKeyEvent;

// Qt::Key_A to Qt::Key_Z for the key that holds that letter's place on the US
// layout, given as the key's XKB keycode (its evdev code plus 8, which Qt's
// X11 and Wayland platforms give as QKeyEvent::nativeScanCode()); 0 for any
// other key. UsLetterKey(26) is Qt::Key_E, whatever the layout gives there.
[[nodiscard]] int UsLetterKey(quint32 xkbKeycode);

// The Latin key a press stands for, or 0 where it stands for itself: Ctrl,
// with or without Shift and nothing else, on a key whose letter is not a
// Latin one and whose place is a letter's on the US layout. A letter that a
// layout gives in Latin (French, German, Dvorak, or a second layout that Qt
// found), a digit or a punctuation mark keeps deciding.
[[nodiscard]] int LatinFallbackKey(const QKeyEvent& key);

// Watches every key press of the application and hands one that
// LatinFallbackKey() maps on as that Latin key: first to the shortcuts, as
// Qt offers a press to them (the focus widget's ShortcutOverride, then the
// window's shortcuts), then, where none takes it, to the widget as a key
// press, where the text box's standard keys see it. The original press goes
// no further. Only for keycodes in XKB's numbering: install it through
// InstallLatinShortcutKeys().
class LatinShortcutKeys : public QObject {
  Q_OBJECT

 public:
  explicit LatinShortcutKeys(QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// A LatinShortcutKeys owned by `parent`, on the platforms whose key events
// carry XKB keycodes (X11 and Wayland); none elsewhere.
void InstallLatinShortcutKeys(QObject* parent);
