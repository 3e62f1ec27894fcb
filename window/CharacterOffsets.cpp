#include "window/CharacterOffsets.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

// Whether the text holds a surrogate pair, or half of one that an edit at its
// end may have completed.
bool HoldsSurrogate(const QString& text) {
  return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
}

}  // namespace

CharacterOffsets::CharacterOffsets(QTextDocument* document)
    : QObject(document), document(document) {
  connect(document, &QTextDocument::contentsChange, this, &CharacterOffsets::contentsChange);
}

CharacterOffsets* CharacterOffsets::of(QTextDocument* document) {
  auto* offsets = document->findChild<CharacterOffsets*>(QString(), Qt::FindDirectChildrenOnly);
  return offsets ? offsets : new CharacterOffsets(document);
}

int CharacterOffsets::characterCount() {
  update();
  return document->characterCount() - 1 - static_cast<int>(pairEnds.size());
}

int CharacterOffsets::toCharacters(int position) {
  update();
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

// While the document holds no surrogate, only the added text, and the
// characters either side of it, can bring one; otherwise the pairs are found
// again on the next question, a cost only texts with one pay.
void CharacterOffsets::contentsChange(int from, int charsRemoved, int charsAdded) {
  Q_UNUSED(charsRemoved);
  if (stale || !pairEnds.empty()) {
    stale = true;
    return;
  }
  const int end = document->characterCount() - 1;
  QTextCursor added(document);
  added.setPosition(std::clamp(from - 1, 0, end));
  added.setPosition(std::clamp(from + charsAdded + 1, 0, end), QTextCursor::KeepAnchor);
  stale = HoldsSurrogate(added.selectedText());
}

void CharacterOffsets::update() {
  if (!stale) return;
  stale = false;
  pairEnds.clear();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (!HoldsSurrogate(text)) continue;
    for (qsizetype i = 1; i < text.size(); ++i) {
      if (text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate())
        pairEnds.push_back(block.position() + static_cast<int>(i));
    }
  }
}
