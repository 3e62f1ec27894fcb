// Ctrl with the keys of layouts that have no Latin letters: the window's
// shortcuts and the text box's standard keys, by the key's place on the US
// layout. The presses are made of xkb-data's keymaps as Qt's X11 and Wayland
// platforms make them: keycode, keysym and key.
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

// A keymap of xkb-data's, from layouts such as "ru", "us/dvorak" or
// "ru,us/dvorak" (evdev rules, pc105), the first one in use, as setxkbmap
// leaves it; none from the environment. A layout named "a|b" is the first of
// those names that the installed xkb-data has (its releases rename some
// variants). `keys`, where given, are key statements in xkb's symbols syntax
// that replace what the layouts give there.
class Keymap {
 public:
  explicit Keymap(const QString& layouts, const QByteArray& keys = {}) {
    for (const QString& names : Alternatives(layouts)) {
      QStringList layoutNames, variants, symbols;
      for (const QString& layout : names.split(u',')) {
        layoutNames << layout.section(u'/', 0, 0);
        variants << layout.section(u'/', 1);
        // us, us(dvorak); from the second on, the group: ru:2.
        QString symbol = layoutNames.last();
        if (!variants.last().isEmpty()) symbol += u'(' + variants.last() + u')';
        if (!symbols.isEmpty()) symbol += u':' + QString::number(symbols.size() + 1);
        symbols << symbol;
      }
      if (keys.isEmpty()) {
        const QByteArray name = layoutNames.join(u',').toLatin1(),
                         variant = variants.join(u',').toLatin1();
        const xkb_rule_names rules{"evdev", "pc105", name.constData(), variant.constData(), ""};
        keymap.reset(xkb_keymap_new_from_names(context.get(), &rules, XKB_KEYMAP_COMPILE_NO_FLAGS));
      } else {
        // What the evdev rules make of those layouts on pc105, and the keys.
        const QByteArray text = "xkb_keymap {\n"
                                "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                                "  xkb_types { include \"complete\" };\n"
                                "  xkb_compat { include \"complete\" };\n"
                                "  xkb_symbols { include \"pc+" +
                                symbols.join(u'+').toLatin1() + "+inet(evdev)\"\n    " + keys +
                                "\n  };\n};\n";
        keymap.reset(xkb_keymap_new_from_string(context.get(), text.constData(),
                                                XKB_KEYMAP_FORMAT_TEXT_V1,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS));
      }
      if (keymap) break;
    }
    if (keymap) state.reset(xkb_state_new(keymap.get()));
  }
  bool valid() const { return state != nullptr; }
  xkb_state* held(Qt::KeyboardModifiers modifiers) const {
    xkb_mod_mask_t mask = 0;
    if (modifiers.testFlag(Qt::ControlModifier)) mask |= Mask(XKB_MOD_NAME_CTRL);
    if (modifiers.testFlag(Qt::ShiftModifier)) mask |= Mask(XKB_MOD_NAME_SHIFT);
    if (modifiers.testFlag(Qt::AltModifier)) mask |= Mask(XKB_MOD_NAME_ALT);
    xkb_state_update_mask(state.get(), mask, 0, 0, 0, 0, 0);
    return state.get();
  }
  // The keysym of a key pressed with the modifiers given.
  xkb_keysym_t keysym(quint32 keycode, Qt::KeyboardModifiers modifiers) const {
    return xkb_state_key_get_one_sym(held(modifiers), keycode);
  }
  // The key of such a press, as the platforms give it.
  int key(quint32 keycode, Qt::KeyboardModifiers modifiers) const {
    return QXkbCommon::keysymToQtKey(keysym(keycode, modifiers), modifiers, held(modifiers),
                                     keycode);
  }
  // The text of a key pressed alone, as the platforms give it.
  QString text(quint32 keycode) const {
    char utf8[16] = {};
    xkb_state_key_get_utf8(held(Qt::NoModifier), keycode, utf8, sizeof utf8);
    return QString::fromUtf8(utf8);
  }
  // What the layout in use gives on a key alone, as Qt's key mapper has it:
  // the first key Qt's look-up offers for the key pressed alone.
  LayoutKeys layoutKeys() const {
    return [this](quint32 keycode) {
      const QKeyEvent alone(QEvent::KeyPress, 0, Qt::NoModifier, keycode, 0, 0, QString());
      const QList<int> offered = QXkbCommon::possibleKeys(held(Qt::NoModifier), &alone);
      return offered.isEmpty() ? 0 : offered.first() & ~int(Qt::KeyboardModifierMask);
    };
  }

 private:
  // Every way of naming the layouts: "in/a|in/b,us" gives "in/a,us" and "in/b,us".
  static QStringList Alternatives(const QString& layouts) {
    QStringList ways{QString()};
    for (const QString& layout : layouts.split(u',')) {
      QStringList longer;
      for (const QString& way : ways)
        for (const QString& name : layout.split(u'|'))
          longer << (way.isEmpty() ? name : way + u',' + name);
      ways = longer;
    }
    return ways;
  }
  xkb_mod_mask_t Mask(const char* name) const {
    return xkb_mod_mask_t{1} << xkb_keymap_mod_get_index(keymap.get(), name);
  }
  std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{
      xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref};
  std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, &xkb_keymap_unref};
  std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state{nullptr, &xkb_state_unref};
};

}  // namespace

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class LatinShortcutKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void usLetterKeyFollowsTheKernelsKeyNames_data();
  void usLetterKeyFollowsTheKernelsKeyNames();
  void layoutsWithLatinLettersAreLatin_data();
  void layoutsWithLatinLettersAreLatin();
  void everyLetterPlaceActsAsItsLetter_data();
  void everyLetterPlaceActsAsItsLetter();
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
  static void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers, quint32 keycode,
                    quint32 keysym, const QString& text);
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

// Whether a layout counts as a Latin one, read from xkb-data's keymaps as
// Qt's key mapper reads them: the ones nearest the line on either side.
void LatinShortcutKeysTest::layoutsWithLatinLettersAreLatin_data() {
  QTest::addColumn<QString>("layout");
  QTest::addColumn<bool>("latin");
  // The Latin one nearest the line in every xkb-data: Dvorak for the right
  // hand (18).
  const char* const latin[] = {"us", "fr", "de", "tr", "us/dvorak", "us/colemak", "fr/bepo",
                               "us/dvorak-r", "vn"};
  for (const char* layout : latin) QTest::newRow(layout) << QString::fromLatin1(layout) << true;
  // The other one nearest it: the Tamil layout that types TSCII (11), named
  // tam_tamilnet_TSCII up to xkb-data 2.35 (Debian 12), tamilnet_TSCII from
  // 2.42 (Debian 13) on.
  const char* const other[] = {"ru", "gr", "il", "ara", "in", "in/guj", "in/tam",
                               "in/tamilnet_TSCII|in/tam_tamilnet_TSCII", "bd", "la", "et",
                               "sy/syc", "cn/tib", "ru/phonetic_dvorak", "brai"};
  for (const char* layout : other) QTest::newRow(layout) << QString::fromLatin1(layout) << false;
}

void LatinShortcutKeysTest::layoutsWithLatinLettersAreLatin() {
  QFETCH(QString, layout);
  QFETCH(bool, latin);
  const Keymap keymap(layout);
  QVERIFY2(keymap.valid(), qPrintable(QStringLiteral("no keymap for %1 (xkb-data)").arg(layout)));
  QCOMPARE(IsLatinLayout(keymap.layoutKeys()), latin);
}

// Ctrl, with and without Shift, at each of the 26 places: without Latin
// letters in the layout in use, the key Qt gives or the one the fallback
// makes of it is the place's letter; on a Latin layout the fallback makes
// nothing of any. The 22 layouts without Latin letters that Qt's look-up
// missed whose places all give letters, those whose places give signs,
// symbols, brackets or nothing, two at once, and Latin ones. `qtsOwn` names
// the places where Qt takes another layout's Latin-1 key itself, which then
// decides (Greek's ; at Q beside Russian).
void LatinShortcutKeysTest::everyLetterPlaceActsAsItsLetter_data() {
  QTest::addColumn<QString>("layouts");
  QTest::addColumn<bool>("latin");
  QTest::addColumn<QString>("qtsOwn");
  const char* const letters[] = {"ru", "gr", "il", "ara", "ua", "bg", "by", "mk", "rs", "kz", "mn",
                                 "ge", "am", "ir", "af", "pk", "th", "lk", "bt", "ma/tifinagh",
                                 "ca/ike", "ie/ogam"};
  for (const char* layout : letters)
    QTest::newRow(layout) << QString::fromLatin1(layout) << false << QString();
  const char* const signs[] = {"in",     "in/tam", "in/kan", "in/mal", "in/tel", "in/ori",
                               "in/guj", "in/guru", "bd",    "np",     "la",     "kh",
                               "mm",     "et",     "mv",     "sy/syc", "cn/tib"};
  for (const char* layout : signs)
    QTest::newRow(layout) << QString::fromLatin1(layout) << false << QString();
  QTest::newRow("ru,us") << "ru,us" << false << QString();
  QTest::newRow("in,us") << "in,us" << false << QString();
  QTest::newRow("ru,gr") << "ru,gr" << false << "Q";
  const char* const latin[] = {"us", "us,ru", "fr", "de", "tr", "us/dvorak", "us/colemak",
                               "fr/bepo", "us/dvorak-r", "pt/nativo-us"};
  for (const char* layout : latin)
    QTest::newRow(layout) << QString::fromLatin1(layout) << true << QString();
}

void LatinShortcutKeysTest::everyLetterPlaceActsAsItsLetter() {
  QFETCH(QString, layouts);
  QFETCH(bool, latin);
  QFETCH(QString, qtsOwn);
  const Keymap keymap(layouts);
  QVERIFY2(keymap.valid(), qPrintable(QStringLiteral("no keymap for %1 (xkb-data)").arg(layouts)));
  const LayoutKeys layout = keymap.layoutKeys();
  for (const Qt::KeyboardModifiers modifiers :
       {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
    for (int evdev : {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O,
                      KEY_P, KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K,
                      KEY_L, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M}) {
      const quint32 keycode = Xkb(evdev);
      const int key = keymap.key(keycode, modifiers);
      const QKeyEvent press(QEvent::KeyPress, key, modifiers, keycode,
                            keymap.keysym(keycode, modifiers), 0, QString());
      const int fallback = LatinFallbackKey(press, layout);
      const QByteArray where =
          QStringLiteral("%1 at %2's place, key 0x%3")
              .arg(modifiers.testFlag(Qt::ShiftModifier) ? "Ctrl+Shift" : "Ctrl",
                   QChar(UsLetterKey(keycode)), QString::number(key, 16))
              .toUtf8();
      if (latin || qtsOwn.contains(QChar(UsLetterKey(keycode))))
        QVERIFY2(fallback == 0, where.constData());
      else
        QVERIFY2((fallback != 0 ? fallback : key) == UsLetterKey(keycode), where.constData());
    }
  }
}

// Each press, made of the layout's keymap (with `keys` in place of what it
// gives there, where given), against the US key at its place on a window of
// its own (`us`, pressed as Qt Test does), or, where `us` is 0, against no
// key at all. A press without Ctrl is against the same press, text and all,
// on a window without the fallback: it types what it types with stock Qt.
void LatinShortcutKeysTest::keyActsAsTheUsKeyAtItsPlace_data() {
  QTest::addColumn<QString>("layouts");
  QTest::addColumn<QByteArray>("keys");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<int>("evdev");
  QTest::addColumn<int>("us");
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
  struct Row {
    const char* name;
    const char* layouts;
    int evdev;
    int us;
  };
  const Row rows[] = {
      {"ru Ctrl+У encrypts", "ru", KEY_E, Qt::Key_E},
      {"ru Ctrl+В decrypts", "ru", KEY_D, Qt::Key_D},
      {"ru Ctrl+Ф selects all", "ru", KEY_A, Qt::Key_A},
      {"ru Ctrl+С copies", "ru", KEY_C, Qt::Key_C},
      {"ru Ctrl+М pastes", "ru", KEY_V, Qt::Key_V},
      {"ru Ctrl+Ч cuts", "ru", KEY_X, Qt::Key_X},
      {"ru Ctrl+Я undoes", "ru", KEY_Z, Qt::Key_Z},
      {"gr Ctrl+Ε encrypts", "gr", KEY_E, Qt::Key_E},
      {"gr Ctrl+Δ decrypts", "gr", KEY_D, Qt::Key_D},
      {"gr Ctrl+Ψ copies", "gr", KEY_C, Qt::Key_C},
      {"il Ctrl+ק encrypts", "il", KEY_E, Qt::Key_E},
      {"il Ctrl+ג decrypts", "il", KEY_D, Qt::Key_D},
      {"il Ctrl+ז undoes", "il", KEY_Z, Qt::Key_Z},
      {"ara Ctrl+ث encrypts", "ara", KEY_E, Qt::Key_E},
      {"ara Ctrl+ي decrypts", "ara", KEY_D, Qt::Key_D},
      {"ara Ctrl+ء cuts", "ara", KEY_X, Qt::Key_X},
      {"ru,gr Ctrl+У encrypts", "ru,gr", KEY_E, Qt::Key_E},
      // Vowel signs, viramas, symbols, brackets and no symbol at all.
      {"in Ctrl+ा encrypts", "in", KEY_E, Qt::Key_E},
      {"in Ctrl+् decrypts", "in", KEY_D, Qt::Key_D},
      {"in Ctrl+ो selects all", "in", KEY_A, Qt::Key_A},
      {"in Ctrl+ं cuts", "in", KEY_X, Qt::Key_X},
      {"in Ctrl+ॆ undoes", "in", KEY_Z, Qt::Key_Z},
      {"in/tam Ctrl+ா encrypts", "in/tam", KEY_E, Qt::Key_E},
      {"in/tam Ctrl+் decrypts", "in/tam", KEY_D, Qt::Key_D},
      {"in/tam Ctrl+ோ selects all", "in/tam", KEY_A, Qt::Key_A},
      {"in/tam Ctrl+ஂ cuts", "in/tam", KEY_X, Qt::Key_X},
      {"in/tam Ctrl+ெ undoes", "in/tam", KEY_Z, Qt::Key_Z},
      {"in/kan Ctrl+ಾ encrypts", "in/kan", KEY_E, Qt::Key_E},
      {"in/mal Ctrl+് decrypts", "in/mal", KEY_D, Qt::Key_D},
      {"in/tel Ctrl+ె undoes", "in/tel", KEY_Z, Qt::Key_Z},
      {"in/ori Ctrl with no symbol at Z undoes", "in/ori", KEY_Z, Qt::Key_Z},
      {"in/guj Ctrl+ા encrypts", "in/guj", KEY_E, Qt::Key_E},
      {"in/guru Ctrl+ਂ cuts", "in/guru", KEY_X, Qt::Key_X},
      {"bd Ctrl+ৃ selects all", "bd", KEY_A, Qt::Key_A},
      {"bd Ctrl+ি decrypts", "bd", KEY_D, Qt::Key_D},
      {"bd Ctrl+ে copies", "bd", KEY_C, Qt::Key_C},
      {"bd Ctrl+ো cuts", "bd", KEY_X, Qt::Key_X},
      {"bd Ctrl+ঁ undoes", "bd", KEY_Z, Qt::Key_Z},
      {"np Ctrl+े encrypts", "np", KEY_E, Qt::Key_E},
      {"np Ctrl+ा selects all", "np", KEY_A, Qt::Key_A},
      {"la Ctrl+ັ selects all", "la", KEY_A, Qt::Key_A},
      {"kh Ctrl+េ encrypts", "kh", KEY_E, Qt::Key_E},
      {"kh Ctrl+ា selects all", "kh", KEY_A, Qt::Key_A},
      {"mm Ctrl+ေ selects all", "mm", KEY_A, Qt::Key_A},
      {"mm Ctrl+ိ decrypts", "mm", KEY_D, Qt::Key_D},
      // ﹩ and ﹧ in xkb-data 2.35 (Debian 12), dead keys (dead_e, dead_a)
      // from 2.42 (Debian 13) on.
      {"et Ctrl at E encrypts", "et", KEY_E, Qt::Key_E},
      {"et Ctrl at A selects all", "et", KEY_A, Qt::Key_A},
      {"mv Ctrl+ެ encrypts", "mv", KEY_E, Qt::Key_E},
      {"mv Ctrl+ަ selects all", "mv", KEY_A, Qt::Key_A},
      {"mv Ctrl+× cuts", "mv", KEY_X, Qt::Key_X},
      {"sy/syc Ctrl+] undoes", "sy/syc", KEY_Z, Qt::Key_Z},
      {"sy/syc Ctrl+[ cuts", "sy/syc", KEY_X, Qt::Key_X},
      {"cn/tib Ctrl+ེ encrypts", "cn/tib", KEY_E, Qt::Key_E},
      // Latin letters, and keys that are no letters on Latin layouts, keep
      // deciding.
      {"Dvorak Ctrl+. at E does nothing", "us/dvorak", KEY_E, 0},
      {"Dvorak Ctrl+; at Z does nothing", "us/dvorak", KEY_Z, 0},
      {"Dvorak Ctrl+E at D encrypts", "us/dvorak", KEY_D, Qt::Key_E},
      {"fr Ctrl+W at Z is no undo", "fr", KEY_Z, Qt::Key_W},
      {"fr Ctrl+A at Q selects all", "fr", KEY_Q, Qt::Key_A},
      {"de Ctrl+Z at Y undoes", "de", KEY_Y, Qt::Key_Z},
      {"tr Ctrl+ı at I is Latin", "tr", KEY_I, 0},
      {"us/dvorak-r Ctrl+7 at A is no select-all", "us/dvorak-r", KEY_A, 0},
      {"pt/nativo-us Ctrl+« at X is no cut", "pt/nativo-us", KEY_X, 0},
      {"ru Ctrl+Ж beside L is no letter's place", "ru", KEY_SEMICOLON, 0},
      // Qt's own pick from a Latin layout beside keeps deciding.
      {"ru,us Ctrl+У encrypts as Qt's E", "ru,us", KEY_E, Qt::Key_E},
      {"ru,us/dvorak Ctrl+Я is Qt's Ctrl+;, no undo", "ru,us/dvorak", KEY_Z, 0},
      {"ru,us/dvorak Ctrl+В encrypts as Qt's E", "ru,us/dvorak", KEY_D, Qt::Key_E},
      // Qt takes none of Dvorak's keys that Russian has: the place decides.
      {"ru,us/dvorak Ctrl+У, Dvorak's ., encrypts", "ru,us/dvorak", KEY_E, Qt::Key_E},
  };
  for (const Row& row : rows)
    QTest::newRow(row.name) << QString::fromUtf8(row.layouts) << QByteArray() << ctrl
                            << row.evdev << row.us;
  QTest::newRow("ru Ctrl+Shift+Я redoes")
      << "ru" << QByteArray() << (ctrl | shift) << KEY_Z << int(Qt::Key_Z);
  QTest::newRow("bd Ctrl+Shift+ঃ redoes")
      << "bd" << QByteArray() << (ctrl | shift) << KEY_Z << int(Qt::Key_Z);
  QTest::newRow("la Ctrl+Shift+₭ redoes")
      << "la" << QByteArray() << (ctrl | shift) << KEY_Z << int(Qt::Key_Z);
  QTest::newRow("sy/syc Ctrl+Shift+ܲ redoes")
      << "sy/syc" << QByteArray() << (ctrl | shift) << KEY_Z << int(Qt::Key_Z);
  QTest::newRow("ru Ctrl+Alt+У is no shortcut")
      << "ru" << QByteArray() << (ctrl | Qt::AltModifier) << KEY_E << 0;
  QTest::newRow("in Ctrl+Alt+ा is no shortcut")
      << "in" << QByteArray() << (ctrl | Qt::AltModifier) << KEY_E << 0;
  // Dead keys at letters' places, as et has from xkb-data 2.42 on, made here
  // so that every xkb-data has them: Ctrl acts as the letter where the layout
  // has no Latin letters, and as nothing on a Latin one.
  const QByteArray deadE = "key <AD03> { [ dead_e, dead_E ] };";
  const QByteArray deadA = "key <AC01> { [ dead_a, dead_A ] };";
  QTest::newRow("ru, dead_e at E: Ctrl encrypts") << "ru" << deadE << ctrl << KEY_E << int(Qt::Key_E);
  QTest::newRow("in, dead_a at A: Ctrl selects all")
      << "in" << deadA << ctrl << KEY_A << int(Qt::Key_A);
  QTest::newRow("bd, dead_caron at Z: Ctrl+Shift redoes")
      << "bd" << QByteArray("key <AB01> { [ dead_abovedot, dead_caron ] };") << (ctrl | shift)
      << KEY_Z << int(Qt::Key_Z);
  QTest::newRow("us, dead_e at E: Ctrl does nothing") << "us" << deadE << ctrl << KEY_E << 0;
  // The keys alone, Ctrl's letters among them, type what they type.
  const Qt::KeyboardModifiers alone = Qt::NoModifier;
  const std::pair<const char*, int> keysAlone[] = {
      {"ru", KEY_E},  {"in", KEY_E},     {"in", KEY_D},     {"et", KEY_E},
      {"et", KEY_Q},  {"mv", KEY_X},     {"sy/syc", KEY_Z}, {"in/ori", KEY_Z},
      {"us", KEY_E},  {"us/dvorak", KEY_E}};
  for (const auto& [layout, evdev] : keysAlone)
    QTest::addRow("%s alone at %c's place", layout, char(UsLetterKey(Xkb(evdev))))
        << QString::fromLatin1(layout) << QByteArray() << alone << evdev << 0;
  QTest::newRow("ru, dead_e alone at E's place") << "ru" << deadE << alone << KEY_E << 0;
}

void LatinShortcutKeysTest::keyActsAsTheUsKeyAtItsPlace() {
  QFETCH(QString, layouts);
  QFETCH(QByteArray, keys);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(int, evdev);
  QFETCH(int, us);
  const Keymap keymap(layouts, keys);
  QVERIFY2(keymap.valid(), qPrintable(QStringLiteral("no keymap for %1 (xkb-data)").arg(layouts)));
  const quint32 keycode = Xkb(evdev);
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  // The platforms' text for a key alone; Ctrl's presses carry none here.
  const QString text = ctrl ? QString() : keymap.text(keycode);
  const auto pressOn = [&](QWidget* box) {
    Press(box, keymap.key(keycode, modifiers), modifiers, keycode,
          keymap.keysym(keycode, modifiers), text);
  };

  Seen expected;
  {
    const std::unique_ptr<Form1> form = Prepared();
    QVERIFY(form);
    auto* box = form->findChild<QPlainTextEdit*>("txtnote");
    // Redo needs an undo before it.
    if (modifiers.testFlag(Qt::ShiftModifier)) QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    if (!ctrl)
      pressOn(box);
    else if (us != 0)
      QTest::keyClick(box, static_cast<Qt::Key>(us), modifiers);
    expected = SeenIn(*form);
  }
  const std::unique_ptr<Form1> form = Prepared();
  QVERIFY(form);
  const LatinShortcutKeys fallback(nullptr, keymap.layoutKeys());
  auto* box = form->findChild<QPlainTextEdit*>("txtnote");
  if (modifiers.testFlag(Qt::ShiftModifier)) QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  pressOn(box);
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
                                  quint32 keycode, quint32 keysym, const QString& text) {
  if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text)) return;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, keycode, keysym, 0, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, keycode, keysym, 0, text);
  QApplication::sendEvent(target, &release);
}

// The keys Qt's X11 and Wayland platforms offer the shortcuts for Ctrl with
// the key at a letter's place on the US layout (QXkbCommon::possibleKeys),
// under the layouts given, the first one in use. With a Latin layout beside,
// Ctrl with the letter is one; with one layout and no Latin letters, it is
// not, and the window's Ctrl+E, Ctrl+Z and Ctrl+X do nothing. The day a
// "Latin-less" row fails, Qt finds the Latin key itself, and
// window/platform/LatinShortcutKeys can go (with its installation in Form1).
void LatinShortcutKeysTest::stockQtStillFindsNoLatinKey_data() {
  QTest::addColumn<QString>("layouts");
  QTest::addColumn<int>("evdev");
  QTest::addColumn<bool>("offered");
  struct Row {
    const char* name;
    const char* layouts;
    int evdev;
    bool offered;
  };
  const Row rows[] = {
      {"ru, Latin-less: У at E", "ru", KEY_E, false},
      {"gr, Latin-less: Ε at E", "gr", KEY_E, false},
      {"il, Latin-less: ק at E", "il", KEY_E, false},
      {"ara, Latin-less: ث at E", "ara", KEY_E, false},
      {"in, Latin-less: ा at E", "in", KEY_E, false},
      {"et, Latin-less: ﹩ or dead_e at E", "et", KEY_E, false},
      {"sy/syc, Latin-less: ] at Z", "sy/syc", KEY_Z, false},
      {"sy/syc, Latin-less: [ at X", "sy/syc", KEY_X, false},
      // What the look-up finds where it can, so that the rows above can fail.
      {"ru,us: the Latin layout beside", "ru,us", KEY_E, true},
      {"in,us: the Latin layout beside", "in,us", KEY_E, true},
  };
  for (const Row& row : rows)
    QTest::newRow(row.name) << QString::fromUtf8(row.layouts) << row.evdev << row.offered;
}

void LatinShortcutKeysTest::stockQtStillFindsNoLatinKey() {
  QFETCH(QString, layouts);
  QFETCH(int, evdev);
  QFETCH(bool, offered);
  const Keymap keymap(layouts);
  QVERIFY2(keymap.valid(), qPrintable(QStringLiteral("no keymap for %1 (xkb-data)").arg(layouts)));
  // The press with what the key gives in the layout in use, and its keycode,
  // which is what the look-up reads.
  const quint32 keycode = Xkb(evdev);
  const int key = QXkbCommon::keysymToQtKey(keymap.keysym(keycode, Qt::NoModifier), Qt::NoModifier);
  QVERIFY(key != 0);
  const QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, keycode, 0, 0, QString());
  const QList<int> keys = QXkbCommon::possibleKeys(keymap.held(Qt::ControlModifier), &press);
  QCOMPARE(keys.contains(int(Qt::ControlModifier) | UsLetterKey(keycode)), offered);
}

QTEST_MAIN(LatinShortcutKeysTest)
#include "latin_shortcut_keys_test.moc"
