// Converts between the positions of a text document, which Qt counts in
// UTF-16 code units, and offsets in characters (Unicode code points), which
// AT-SPI counts: a helper of AccessibleTextBox and AccessibleTextEvents,
// which work around Qt's counting code units where AT-SPI counts characters.
// Built on every platform, for AccessibleTextBox, which Windows builds too;
// the conversion is Linux's (AT-SPI) only: on Windows, where
// AccessibleTextEvents is not built, it gives every offset back as it is
// (see BridgeCountsCharacters).
#pragma once

#include <QObject>
#include <vector>

class QTextDocument;

// Whether the platform's accessibility bridge counts text offsets in
// characters. AT-SPI does. Qt's Windows bridge, UI Automation, counts UTF-16
// code units as Qt's own interfaces do: its text range moves and measures by
// QAccessibleTextInterface offsets and QString indices as they are
// (qwindowsuiatextrangeprovider.cpp's ExpandToEnclosingUnit, GetText and
// MoveEndpointByUnit, and qwindowsuiatextprovider.cpp's GetSelection, in
// the sources of Qt 6.4.2, of 6.8.2, which the Windows build uses, and of
// Qt's current development branch). There the
// converter finds no surrogate pairs, so that every conversion below is the
// identity and the box answers as Qt's own does; accessible_text_offsets_test
// shows both.
#ifdef _WIN32
inline constexpr bool BridgeCountsCharacters = false;
#else
inline constexpr bool BridgeCountsCharacters = true;
#endif

// Where a document's characters beyond U+FFFF stand, kept through its edits.
// A character beyond U+FFFF is two code units to Qt (a surrogate pair) and
// one character to AT-SPI; every other character is one to both.
//
// Qt's accessible text interfaces give Qt's positions (not reported; seen on
// Qt 6.4.2 and 6.8.2), and its AT-SPI bridge sends them on as they are,
// converting nothing either way (seen on 6.4.2; so do the bridge's sources
// of 6.6 and 6.11), hence no version gate: with "😀😀abc" a screen reader reads 7 characters, a caret at 7
// after "c", and halves of a surrogate pair for the characters at 0 to 3. An
// interface that answers in characters converts with this.
//
//   CharacterOffsets* offsets = CharacterOffsets::of(document);
//   int caret = offsets->toCharacters(cursor.position());
class CharacterOffsets : public QObject {
  Q_OBJECT

 public:
  // The document's converter: made on the first call, owned by the document.
  static CharacterOffsets* of(QTextDocument* document);

  // The number of characters in the document, without the paragraph break
  // Qt keeps after the last paragraph.
  [[nodiscard]] int characterCount();

  // The offset in characters of a position in code units. A position inside
  // a surrogate pair gives the character after the pair.
  [[nodiscard]] int toCharacters(int position);

  // The position in code units of an offset in characters. An offset outside
  // 0 to characterCount() gives a position outside the document, which a
  // QTextCursor refuses as it would refuse the offset itself.
  [[nodiscard]] int toPosition(int offset);

  // While the document reports an edit (QTextDocument::contentsChange), after
  // this converter has taken it in: how many characters the `charsRemoved`
  // code units removed from `from` were. A receiver connected to the signal
  // after the converter hears of the edit after it. Qt's text control, which
  // tells the accessibility bridge of the edit, connects once a document, as
  // the document is set (Qt::UniqueConnection in QWidgetTextControlPrivate::
  // setContent, Qt 6.4 to 6.11); TextBox makes its document's converter
  // before it sets the document.
  [[nodiscard]] int charactersRemoved(int from, int charsRemoved) const;

 private:
  explicit CharacterOffsets(QTextDocument* document);
  void contentsChange(int from, int charsRemoved, int charsAdded);
  // Adds the pairs that end from `from` to `last`, both positions in code units.
  void findPairs(int from, int last);

  // The pairs wholly inside code units about to be removed.
  [[nodiscard]] int pairsWithin(int from, int charsRemoved) const;

  QTextDocument* const document;
  // The position of the second code unit of every surrogate pair, ascending.
  std::vector<int> pairEnds;
  // The last edit taken in.
  struct Edit {
    int from = -1;
    int charsRemoved = 0;
    int pairsRemoved = 0;
  } lastEdit;
};
