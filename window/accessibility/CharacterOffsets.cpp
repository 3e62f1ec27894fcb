// Where a document's surrogate pairs stand, for the text box's accessible
// interface and text events, which answer in characters where Qt's own count
// code units (Qt 6.4.2 and 6.8.2, not reported; no version gate). Built for
// AT-SPI (Linux); on Windows, whose bridge counts code units, it finds no
// pairs and converts nothing (BridgeCountsCharacters).
#include "window/accessibility/CharacterOffsets.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

CharacterOffsets::CharacterOffsets(QTextDocument* document)
    : QObject(document), document(document) {
  connect(document, &QTextDocument::contentsChange, this, &CharacterOffsets::contentsChange);
  findPairs(0, document->characterCount() - 1);
}

CharacterOffsets* CharacterOffsets::of(QTextDocument* document) {
  auto* offsets = document->findChild<CharacterOffsets*>(QString(), Qt::FindDirectChildrenOnly);
  return offsets ? offsets : new CharacterOffsets(document);
}

int CharacterOffsets::characterCount() {
  return document->characterCount() - 1 - static_cast<int>(pairEnds.size());
}

int CharacterOffsets::toCharacters(int position) {
  const auto before = std::lower_bound(pairEnds.cbegin(), pairEnds.cend(), position);
  return position - static_cast<int>(before - pairEnds.cbegin());
}

int CharacterOffsets::toPosition(int offset) {
  if (offset < 0) return offset;
  if (offset > characterCount()) return document->characterCount();
  // Pair i starts at the character pairEnds[i] - 1 - i; the offset lies after
  // every pair that starts before it.
  int pairs = 0;
  int count = static_cast<int>(pairEnds.size());
  while (count > 0) {
    const int half = count / 2;
    const int i = pairs + half;
    if (pairEnds[i] - 1 - i < offset) {
      pairs = i + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return offset + pairs;
}

int CharacterOffsets::pairsWithin(int from, int charsRemoved) const {
  const auto first = std::upper_bound(pairEnds.cbegin(), pairEnds.cend(), from);
  const auto last = std::lower_bound(first, pairEnds.cend(), from + charsRemoved);
  return static_cast<int>(last - first);
}

int CharacterOffsets::charactersRemoved([[maybe_unused]] int from, int charsRemoved) const {
  Q_ASSERT(lastEdit.from == from && lastEdit.charsRemoved == charsRemoved);
  return charsRemoved - lastEdit.pairsRemoved;
}

// A pair survives an edit only if both its halves lie outside the removed
// code units and no text went between them; new pairs can end only in the
// added text or just after it.
void CharacterOffsets::contentsChange(int from, int charsRemoved, int charsAdded) {
  lastEdit = {from, charsRemoved, pairsWithin(from, charsRemoved)};
  const auto first = std::lower_bound(pairEnds.begin(), pairEnds.end(), from);
  const auto last = std::upper_bound(first, pairEnds.end(), from + charsRemoved);
  const auto kept = pairEnds.erase(first, last);
  for (auto after = kept; after != pairEnds.end(); ++after) *after += charsAdded - charsRemoved;
  findPairs(from, from + charsAdded);
}

void CharacterOffsets::findPairs(int from, int last) {
  if constexpr (!BridgeCountsCharacters) return;
  // Qt reports the paragraph break it keeps at the end among the added code
  // units when it sets the whole text.
  const int end = document->characterCount() - 1;
  const int start = std::clamp(from - 1, 0, end);
  QTextCursor range(document);
  range.setPosition(start);
  range.setPosition(std::clamp(last + 1, start, end), QTextCursor::KeepAnchor);
  const QString text = range.selectedText();
  std::vector<int> found;
  for (qsizetype i = 1; i < text.size(); ++i) {
    if (text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate())
      found.push_back(start + static_cast<int>(i));
  }
  const auto at = std::lower_bound(pairEnds.begin(), pairEnds.end(), start + 1);
  pairEnds.insert(at, found.cbegin(), found.cend());
}
