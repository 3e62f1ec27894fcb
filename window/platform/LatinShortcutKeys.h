// Ctrl shortcuts on keyboard layouts without Latin letters: Ctrl with the key
// that holds a letter's place on the US layout acts as Ctrl with that letter.
//
// Qt's X11 (xcb) and Wayland platforms look for the Latin letter of a key
// pressed with Ctrl only in the keymap's other layouts
// (QXkbCommon::lookupLatinKeysym skips the layout in use). With one Russian,
// Greek, Hebrew, Arabic, Devanagari, Tamil, Bengali, Lao, Khmer, Ethiopic,
// Syriac or Tibetan layout and no other, the key keeps what it gives there
// (a letter, a vowel sign, a virama, a symbol, a bracket, a dead key): no
// shortcut and none of the text box's standard keys match it, so Ctrl+E,
// Ctrl+D, Ctrl+A, C, V, X and Z do nothing. Seen on Qt 6.4 (Debian 12), 6.8
// (Debian 13) and 6.11 (Debian testing) (not reported). No version gate.
// latin_shortcut_keys_test's stockQtStillFindsNoLatinKey shows Qt's look-up
// on the Qt it runs on; e2e.keyboard and e2e.wayland press the keys under
// such layouts.
//
// What the key gives cannot decide alone: Syriac gives ] and [ at the places
// of Z and X, Dvorak ; and . at those of Z and E, and only Syriac's are to
// act as the letters. So the layout in use decides too, as Qt's key mapper
// sees it (QKeyMapper::possibleKeys), and so does what Qt made of the key's
// keysym (QXkbCommon::keysymToQtKey): both come from private headers of
// QtGui, which window/CMakeLists.txt links (Qt6::GuiPrivate) and which tie
// the build to that exact Qt release.
#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>

class QKeyEvent;

// Qt::Key_A to Qt::Key_Z for the key that holds that letter's place on the US
// layout, given as the key's XKB keycode (its evdev code plus 8, which Qt's
// X11 and Wayland platforms give as QKeyEvent::nativeScanCode()); 0 for any
// other key. UsLetterKey(26) is Qt::Key_E, whatever the layout gives there.
[[nodiscard]] int UsLetterKey(quint32 xkbKeycode);

// The key the layout in use gives on a key pressed alone, from the key's XKB
// keycode, as a press carries it (Qt::Key_A for a, 0x0424 for ф, 0x093E for
// the Devanagari vowel sign ा), or 0 where it gives none.
using LayoutKeys = std::function<int(quint32 xkbKeycode)>;

// LayoutKeys as Qt's key mapper has them from its platform's keymap: the
// first key it offers the shortcuts for the key pressed alone.
[[nodiscard]] int KeyOfLayoutInUse(quint32 xkbKeycode);

// Whether a layout is a Latin one: Latin letters on at least half of the US
// letters' 26 places. xkb-data's Latin layouts have 14 or more there in 2.35
// (Debian 12), 18 or more in 2.42 (Debian 13) and 2.48 (Dvorak 22, Colemak
// 25), the others none or one (Gujarati's z), bar the Tamil layouts that type
// a Tamil font's Latin-1 encoding: TSCII (11) and TAB (19, so counted Latin:
// Qt's keys decide there).
[[nodiscard]] bool IsLatinLayout(const LayoutKeys& layout);

// The Latin key a press stands for, or 0 where it stands for itself: Ctrl,
// with or without Shift and nothing else, on a key whose place is a letter's
// on the US layout and that gives no Latin letter (a letter of another
// script, a vowel sign, a virama, a digit, a symbol, a dead key, nothing), on
// a layout that is no Latin one. A letter that Qt gives in Latin (Turkish ı), a key
// that Qt found in a second layout (QKeyEvent::key() not its keysym's,
// nativeVirtualKey()) and every key of a Latin layout (French, German,
// Dvorak's punctuation at the places of Q, W, E and Z) keep deciding.
[[nodiscard]] int LatinFallbackKey(const QKeyEvent& key, const LayoutKeys& layout);

// Watches every key press of the application and hands one that
// LatinFallbackKey() maps on as that Latin key: first to the shortcuts, as
// Qt offers a press to them (the focus widget's ShortcutOverride, then the
// window's shortcuts), then, where none takes it, to the widget as a key
// press, where the text box's standard keys see it. The original press goes
// no further. Only for keycodes in XKB's numbering: install it through
// InstallLatinShortcutKeys(). `layout` is the layout in use: Qt's own unless
// a test gives one.
class LatinShortcutKeys : public QObject {
  Q_OBJECT

 public:
  explicit LatinShortcutKeys(QObject* parent = nullptr, LayoutKeys layout = KeyOfLayoutInUse);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const LayoutKeys layout;
};

// A LatinShortcutKeys owned by `parent`, on the platforms whose key events
// carry XKB keycodes (X11 and Wayland); none elsewhere.
void InstallLatinShortcutKeys(QObject* parent);
