// How a box's paragraphs wrap as laid out, for tests of the box's wrap modes.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

// Each paragraph's wrap mode, laid out: w at word boundaries, a anywhere. Called
// for its side too: it lays every paragraph out.
inline QString WrapModes(const QPlainTextEdit& box) {
  QString modes;
  QAbstractTextDocumentLayout* layout = box.document()->documentLayout();
  for (QTextBlock block = box.document()->firstBlock(); block.isValid(); block = block.next()) {
    layout->blockBoundingRect(block);
    const auto mode = block.layout()->textOption().wrapMode();
    modes += mode == QTextOption::WrapAnywhere                   ? u'a'
             : mode == QTextOption::WrapAtWordBoundaryOrAnywhere ? u'w'
                                                                 : u'?';
  }
  return modes;
}
