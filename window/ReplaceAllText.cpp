/*
 * Selects the whole document through a separate cursor, so the insertion overwrites everything,
 * whatever the user had selected.
 */
#include "window/ReplaceAllText.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void ReplaceAllText(QPlainTextEdit* box, const QString& text) {
  QTextCursor edit(box->document());
  edit.beginEditBlock();
  edit.select(QTextCursor::Document);
  edit.insertText(text);
  edit.endEditBlock();
}
