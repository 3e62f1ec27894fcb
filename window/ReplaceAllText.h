// Replacing the whole text of a plain text box, as the commands do.
#pragma once

class QPlainTextEdit;
class QString;

// Puts the text in place of all the box holds in one edit block, so that a
// single undo brings back what was there. The caret ends after the text and
// the view stays where the edit leaves it.
void ReplaceAllText(QPlainTextEdit* box, const QString& text);
