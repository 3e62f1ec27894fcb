// Ctrl with the keys of layouts that have no Latin letters: the window's
// shortcuts and the text box's standard keys, by the key's place on the US
// layout. The presses carry the keycodes Qt's X11 and Wayland platforms give.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QtTest>
#include <linux/input-event-codes.h>
#include <memory>

// Qt's own look-up of the keys a press may stand for, which its X11 and
// Wayland platforms offer the shortcuts, with a keymap of libxkbcommon's.
#include <QtGui/private/qxkbcommon_p.h>
#include <xkbcommon/xkbcommon.h>

#include "window/Form1.h"
#include "window/platform/LatinShortcutKeys.h"

namespace {

// An XKB keycode from the kernel's name for the key.
constexpr quint32 Xkb(int evdev) { return static_cast<quint32>(evdev) + 8; }

// What a user sees of the text box after a key: its text, what is selected,
// what the clipboard holds.
struct Seen {
  QString text, selected, clipboard;
  bool operator==(const Seen&) const = default;
};

char* toString(const Seen& seen) {
  return QTest::toString(
      QStringLiteral("text '%1', selected '%2', clipboard '%3'").arg(seen.text, seen.selected, seen.clipboard));
}

}  // namespace

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class LatinShortcutKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void usLetterKeyFollowsTheKernelsKeyNames_data();
  void usLetterKeyFollowsTheKernelsKeyNames();
  void keyActsAsTheUsKeyAtItsPlace_data();
  void keyActsAsTheUsKeyAtItsPlace();
  void stockQtStillFindsNoLatinKey_data();
  void stockQtStillFindsNoLatinKey();

 private:
  // A window with "attack at dawn!" in its box, the "!" typed last, "attack"
  // selected, and "pasted" on the clipboard.
  static std::unique_ptr<Form1> Prepared();
  static Seen SeenIn(const Form1& form);
  // A press as the platform delivers it: first to the shortcuts, then, if
  // none takes it, to the focus widget.
  static void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers, quint32 keycode);
};

void LatinShortcutKeysTest::usLetterKeyFollowsTheKernelsKeyNames_data() {
  QTest::addColumn<int>("evdev");
  QTest::addColumn<int>("key");
  const std::pair<int, int> letters[] = {
      {KEY_A, Qt::Key_A}, {KEY_B, Qt::Key_B}, {KEY_C, Qt::Key_C}, {KEY_D, Qt::Key_D},
      {KEY_E, Qt::Key_E}, {KEY_F, Qt::Key_F}, {KEY_G, Qt::Key_G}, {KEY_H, Qt::Key_H},
      {KEY_I, Qt::Key_I}, {KEY_J, Qt::Key_J}, {KEY_K, Qt::Key_K}, {KEY_L, Qt::Key_L},
      {KEY_M, Qt::Key_M}, {KEY_N, Qt::Key_N}, {KEY_O, Qt::Key_O}, {KEY_P, Qt::Key_P},
      {KEY_Q, Qt::Key_Q}, {KEY_R, Qt::Key_R}, {KEY_S, Qt::Key_S}, {KEY_T, Qt::Key_T},
      {KEY_U, Qt::Key_U}, {KEY_V, Qt::Key_V}, {KEY_W, Qt::Key_W}, {KEY_X, Qt::Key_X},
      {KEY_Y, Qt::Key_Y}, {KEY_Z, Qt::Key_Z}};
  for (const auto& [evdev, key] : letters)
    QTest::addRow("%c", static_cast<char>(key)) << evdev << key;
  // Keys beside the letters, which some layouts give letters: no US letter.
  QTest::newRow("1") << KEY_1 << 0;
  QTest::newRow("[") << KEY_LEFTBRACE << 0;
  QTest::newRow(";") << KEY_SEMICOLON << 0;
  QTest::newRow("'") << KEY_APOSTROPHE << 0;
  QTest::newRow("`") << KEY_GRAVE << 0;
  QTest::newRow(",") << KEY_COMMA << 0;
  QTest::newRow("Tab") << KEY_TAB << 0;
  QTest::newRow("Enter") << KEY_ENTER << 0;
  QTest::newRow("Space") << KEY_SPACE << 0;
  QTest::newRow("keycode 0") << -8 << 0;
}

void LatinShortcutKeysTest::usLetterKeyFollowsTheKernelsKeyNames() {
  QFETCH(int, evdev);
  QFETCH(int, key);
  QCOMPARE(UsLetterKey(Xkb(evdev)), key);
}

// Each press against the US key at its place on a window of its own (`us`,
// pressed as Qt Test does), or, where `us` is 0, against no key at all.
void LatinShortcutKeysTest::keyActsAsTheUsKeyAtItsPlace_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<int>("evdev");
  QTest::addColumn<int>("us");
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  struct Row {
    const char* name;
    int key;
    int evdev;
    int us;
  };
  const Row rows[] = {
      {"ru Ctrl+У encrypts", 0x0423, KEY_E, Qt::Key_E},
      {"ru Ctrl+В decrypts", 0x0412, KEY_D, Qt::Key_D},
      {"ru Ctrl+Ф selects all", 0x0424, KEY_A, Qt::Key_A},
      {"ru Ctrl+С copies", 0x0421, KEY_C, Qt::Key_C},
      {"ru Ctrl+М pastes", 0x041C, KEY_V, Qt::Key_V},
      {"ru Ctrl+Ч cuts", 0x0427, KEY_X, Qt::Key_X},
      {"ru Ctrl+Я undoes", 0x042F, KEY_Z, Qt::Key_Z},
      {"gr Ctrl+Ε encrypts", 0x0395, KEY_E, Qt::Key_E},
      {"gr Ctrl+Δ decrypts", 0x0394, KEY_D, Qt::Key_D},
      {"gr Ctrl+Ψ copies", 0x03A8, KEY_C, Qt::Key_C},
      {"il Ctrl+ק encrypts", 0x05E7, KEY_E, Qt::Key_E},
      {"il Ctrl+ג decrypts", 0x05D2, KEY_D, Qt::Key_D},
      {"il Ctrl+ז undoes", 0x05D6, KEY_Z, Qt::Key_Z},
      {"ara Ctrl+ث encrypts", 0x062B, KEY_E, Qt::Key_E},
      {"ara Ctrl+ي decrypts", 0x064A, KEY_D, Qt::Key_D},
      {"ara Ctrl+ء cuts", 0x0621, KEY_X, Qt::Key_X},
      // Latin letters, and keys that are no letters, keep deciding.
      {"Dvorak Ctrl+. at E does nothing", Qt::Key_Period, KEY_E, 0},
      {"Dvorak Ctrl+; at Z does nothing", Qt::Key_Semicolon, KEY_Z, 0},
      {"Dvorak Ctrl+E at D encrypts", Qt::Key_E, KEY_D, Qt::Key_E},
      {"fr Ctrl+W at Z is no undo", Qt::Key_W, KEY_Z, Qt::Key_W},
      {"fr Ctrl+A at Q selects all", Qt::Key_A, KEY_Q, Qt::Key_A},
      {"de Ctrl+Z at Y undoes", Qt::Key_Z, KEY_Y, Qt::Key_Z},
      {"tr Ctrl+ı at I is Latin", 0x0131, KEY_I, 0},
      {"ru Ctrl+Ж beside L is no letter's place", 0x0416, KEY_SEMICOLON, 0},
  };
  for (const Row& row : rows)
    QTest::newRow(row.name) << row.key << ctrl << row.evdev << row.us;
  QTest::newRow("ru Ctrl+Shift+Я redoes")
      << 0x042F << (ctrl | Qt::ShiftModifier) << KEY_Z << int(Qt::Key_Z);
  QTest::newRow("ru Ctrl+Alt+У is no shortcut")
      << 0x0423 << (ctrl | Qt::AltModifier) << KEY_E << 0;
}

void LatinShortcutKeysTest::keyActsAsTheUsKeyAtItsPlace() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(int, evdev);
  QFETCH(int, us);

  Seen expected;
  {
    const std::unique_ptr<Form1> form = Prepared();
    QVERIFY(form);
    // Redo needs an undo before it.
    if (modifiers.testFlag(Qt::ShiftModifier))
      QTest::keyClick(form->findChild<QPlainTextEdit*>("txtnote"), Qt::Key_Z, Qt::ControlModifier);
    if (us != 0)
      QTest::keyClick(form->findChild<QPlainTextEdit*>("txtnote"), static_cast<Qt::Key>(us),
                      modifiers);
    expected = SeenIn(*form);
  }
  const std::unique_ptr<Form1> form = Prepared();
  QVERIFY(form);
  const LatinShortcutKeys keys;
  auto* box = form->findChild<QPlainTextEdit*>("txtnote");
  if (modifiers.testFlag(Qt::ShiftModifier)) QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  Press(box, key, modifiers, Xkb(evdev));
  QCOMPARE(SeenIn(*form), expected);
}

std::unique_ptr<Form1> LatinShortcutKeysTest::Prepared() {
  auto form = std::make_unique<Form1>();
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
  auto* box = form->findChild<QPlainTextEdit*>("txtnote");
  box->setPlainText(QStringLiteral("attack at dawn"));
  box->moveCursor(QTextCursor::End);
  QTest::keyClick(box, Qt::Key_Exclam, Qt::NoModifier);
  QTextCursor cursor = box->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(6, QTextCursor::KeepAnchor);
  box->setTextCursor(cursor);
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
  return form;
}

Seen LatinShortcutKeysTest::SeenIn(const Form1& form) {
  const auto* box = form.findChild<QPlainTextEdit*>("txtnote");
  return {box->toPlainText(), box->textCursor().selectedText(),
          QGuiApplication::clipboard()->text()};
}

void LatinShortcutKeysTest::Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers,
                                  quint32 keycode) {
  if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers)) return;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, keycode, 0, 0, QString());
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, keycode, 0, 0, QString());
  QApplication::sendEvent(target, &release);
}

// The keys Qt's X11 and Wayland platforms offer the shortcuts for Ctrl with
// the key at E's place on the US layout (QXkbCommon::possibleKeys), under the
// layouts given, the last one in use. With a Latin layout among them, Ctrl+E
// is one; with one layout and no Latin letters, it is not, and the window's
// Ctrl+E does nothing. The day a "Latin-less" row fails, Qt finds the Latin
// key itself, and window/platform/LatinShortcutKeys can go (with its
// installation in Form1).
void LatinShortcutKeysTest::stockQtStillFindsNoLatinKey_data() {
  QTest::addColumn<QString>("layouts");
  QTest::addColumn<bool>("ctrlE");
  QTest::newRow("ru, Latin-less") << "ru" << false;
  QTest::newRow("gr, Latin-less") << "gr" << false;
  QTest::newRow("il, Latin-less") << "il" << false;
  QTest::newRow("ara, Latin-less") << "ara" << false;
  // What the look-up finds where it can, so that the rows above can fail.
  QTest::newRow("us,ru: the Latin layout beside") << "us,ru" << true;
}

void LatinShortcutKeysTest::stockQtStillFindsNoLatinKey() {
  QFETCH(QString, layouts);
  QFETCH(bool, ctrlE);
  // The keymap's rules, model and layouts as given, none from the environment.
  const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
      xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
  QVERIFY(context);
  const QByteArray layout = layouts.toLatin1();
  const xkb_rule_names names{"evdev", "pc105", layout.constData(), "", ""};
  const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
      xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
      &xkb_keymap_unref);
  QVERIFY2(keymap, qPrintable(QStringLiteral("no keymap for %1 (xkb-data)").arg(layouts)));
  const std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap.get()),
                                                                    &xkb_state_unref);
  QVERIFY(state);
  const auto last = static_cast<xkb_layout_index_t>(layouts.count(u','));
  xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, last);
  // The press with the key's own letter, and its keycode, which is what the
  // look-up reads.
  const quint32 keycode = Xkb(KEY_E);
  const int key = QXkbCommon::keysymToQtKey(xkb_state_key_get_one_sym(state.get(), keycode),
                                            Qt::NoModifier);
  QVERIFY(key != 0);
  const QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, keycode, 0, 0, QString());
  const QList<int> offered = QXkbCommon::possibleKeys(state.get(), &press);
  QCOMPARE(offered.contains(int(Qt::ControlModifier) | Qt::Key_E), ctrlE);
}

QTEST_MAIN(LatinShortcutKeysTest)
#include "latin_shortcut_keys_test.moc"
