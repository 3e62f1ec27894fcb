// The cursors a text document holds, to adjust them at every edit: the set
// that its private part keeps and no function gives, read through the one
// door C++ leaves to a private member (an explicit instantiation may name it).
#pragma once

#include <QSet>
#include <QTextDocument>
#include <QtGui/private/qtextcursor_p.h>
#include <QtGui/private/qtextdocument_p.h>

namespace document_cursors {

using CursorSet = QSet<QTextCursorPrivate*> QTextDocumentPrivate::*;

CursorSet Member();

template <CursorSet member>
struct Expose {
  friend CursorSet Member() { return member; }
};

template struct Expose<&QTextDocumentPrivate::cursors>;

}  // namespace document_cursors

// Whether every cursor that `document` holds is a cursor of it. One that was
// freed while the document held it reads as another's: under AddressSanitizer
// the read itself is reported, and elsewhere the allocator has written over
// it as often as not.
[[nodiscard]] inline bool HoldsOnlyItsOwnCursors(QTextDocument* document) {
  QTextDocumentPrivate* own = QTextDocumentPrivate::get(document);
  const QSet<QTextCursorPrivate*>& cursors = own->*document_cursors::Member();
  for (const QTextCursorPrivate* cursor : cursors) {
    if (cursor->priv != own) return false;
  }
  return true;
}
