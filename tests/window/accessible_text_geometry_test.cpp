// Where the text box's accessible interface says each character is, against
// the pixels the box draws: every character's extents hold its ink, left to
// right, right to left and mixed, at lines' ends and scrolled, and the
// character at a point is the one whose extents hold it.
//
// A character's ink is found from the glyphs Qt's shaper made for it, drawn
// alone where the box draws them. Hiding the character instead (a format
// with a transparent colour) or putting another in its place would shape
// the line anew: a format splits the text Qt shapes at its ends, which drops
// the kerning of "Te" and breaks the joins of an Arabic word, so that the
// other characters' pixels move or change (seen on Qt 6.4.2). Each line's
// glyphs, drawn character by character, must give back the box's own
// pixels, which shows that they are what the box drew and where; which
// glyphs are a character's is Qt's word, from its clusters. So in Arabic a
// letter's ink is its joined form, stroke to its neighbour included (the
// two touch, and may share a column); a ligature such as lam-alef is one
// glyph for two letters, and so the ink of both; a combining mark's glyph is
// the mark's, drawn over its letter. Where hiding a character changes
// nothing else (lines without kerned pairs or joins), its ink is also found
// the other way, apart from Qt's glyphs: the pixels that change when it is
// drawn in no colour.
#include <QAccessible>
#include <QGlyphRun>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtTest>
#include <memory>

#include "window/Form1.h"
#include "window/accessibility/Accessibility.h"

namespace {

QString Repeated(const QString& piece, qsizetype length) {
  QString text;
  while (text.size() < length) text += piece;
  text.truncate(length);
  return text;
}

// How dark a pixel is on the white page: 0 for none, up to 255.
int Darkness(QRgb pixel) { return 255 - qGray(pixel); }

// A character as the box draws it: its offset (the texts here have no
// characters beyond U+FFFF, so offsets are positions), its glyphs, the
// pixels they cover in the viewport (empty for none), and every row its
// line touches.
struct Character {
  int offset;
  QString glyphs;
  QRect ink;
  QRect line;
};

// A line of the box's document and where its paragraph's layout has its
// origin in the viewport: the caret rectangle at the line's start, less the
// caret's place in the layout (the paragraph's own place is whole pixels;
// the box rounds the caret's x), and the fraction of a pixel the view is
// scrolled by, which the box's caret rectangle drops and the input method's
// keeps. That this is where the box draws is what the comparison with its
// pixels shows.
struct Line {
  QTextBlock block;
  QTextLine line;
  QPointF origin;
};

// The lines of paragraphs the box draws, or of all paragraphs. The box
// draws from the paragraph its view is scrolled to on; the one before,
// whose last row a view scrolled by a fraction of a pixel shows, it leaves
// undrawn.
enum class Paragraphs { Drawn, All };

QList<Line> LinesNearTheView(const QPlainTextEdit* box, Paragraphs paragraphs) {
  QList<Line> lines;
  const QRect view = box->viewport()->rect();
  const qreal scrolledFraction =
      box->inputMethodQuery(Qt::ImCursorRectangle).toRectF().top() - box->cursorRect().top();
  const QTextBlock first = paragraphs == Paragraphs::Drawn
                               ? box->cursorForPosition(QPoint(0, 1)).block()
                               : box->document()->firstBlock();
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    QTextCursor at(box->document());
    at.setPosition(block.position());
    box->cursorRect(at);  // lays the paragraph out
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      at.setPosition(block.position() + line.textStart());
      const QRect caret = box->cursorRect(at);
      // A line more than a line's height outside the view leaves it untouched.
      if (caret.bottom() + caret.height() < view.top() ||
          caret.top() - caret.height() > view.bottom())
        continue;
      lines.append({block, line,
                    QPointF(caret.left() - qRound(line.cursorToX(line.textStart())),
                            caret.top() - line.y() + scrolledFraction)});
    }
  }
  return lines;
}

// The box's pixels, with neither caret nor selection.
QImage Drawn(QPlainTextEdit* box) {
  return box->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Every character of the lines near the view, each drawn alone; fails unless
// together they give back the box's own pixels: no pixel the box inks
// darker than a quarter is left white by all of them, nor the other way
// round. (The box draws a line's glyphs in one pass, blending where glyphs
// touch, so the faintest edge pixels may differ.)
QList<Character> CharactersAsDrawn(QPlainTextEdit* box, const QImage& drawn) {
  QList<Character> characters;
  QImage alone(drawn.size(), QImage::Format_RGB32);
  QImage together(drawn.size(), QImage::Format_RGB32);
  together.fill(Qt::white);
  const QColor ink = box->palette().color(QPalette::Text);
  for (const Line& line : LinesNearTheView(box, Paragraphs::Drawn)) {
    for (int i = line.line.textStart(); i < line.line.textStart() + line.line.textLength(); ++i) {
      alone.fill(Qt::white);
      QString glyphs;
      {
        QPainter painter(&alone);
        painter.setPen(ink);
        for (const QGlyphRun& run : line.line.glyphRuns(i, 1)) {
          painter.drawGlyphRun(line.origin, run);
          glyphs += run.rawFont().familyName();
          for (const quint32 glyph : run.glyphIndexes()) {
            // Glyph 0 is a font's sign of a character it lacks.
            if (glyph == 0) {
              QTest::qFail(qPrintable(QStringLiteral("no font draws character %1; the Hebrew and "
                                                     "Arabic come from fonts-dejavu-core")
                                          .arg(line.block.position() + i)),
                           __FILE__, __LINE__);
              return {};
            }
            glyphs += u' ' + QString::number(glyph);
          }
          for (const QPointF& at : run.positions())
            glyphs += QStringLiteral(" %1,%2").arg(at.x()).arg(at.y());
        }
      }
      QRect covered;
      for (int y = 0; y < alone.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        auto* sum = reinterpret_cast<QRgb*>(together.scanLine(y));
        for (int x = 0; x < alone.width(); ++x) {
          if (Darkness(row[x]) == 0) continue;
          covered |= QRect(x, y, 1, 1);
          if (Darkness(row[x]) > Darkness(sum[x])) sum[x] = row[x];
        }
      }
      const QRect rows = QRectF(0, line.origin.y() + line.line.y(), drawn.width(),
                                line.line.height())
                             .toAlignedRect();
      characters.append({line.block.position() + i, glyphs, covered, rows});
    }
  }
  int missed = 0;
  int extra = 0;
  QPoint firstMissed;
  QPoint firstExtra;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const int box = Darkness(drawn.pixel(x, y));
      const int ours = Darkness(together.pixel(x, y));
      if (box > 64 && ours == 0 && missed++ == 0) firstMissed = {x, y};
      if (ours > 64 && box == 0 && extra++ == 0) firstExtra = {x, y};
    }
  }
  if (missed + extra > 0) {
    QTest::qFail(qPrintable(QStringLiteral("the characters drawn alone miss %1 pixels of the box's "
                                           "(the first at %2, %3) and ink %4 it leaves white "
                                           "(the first at %5, %6)")
                                .arg(missed)
                                .arg(firstMissed.x())
                                .arg(firstMissed.y())
                                .arg(extra)
                                .arg(firstExtra.x())
                                .arg(firstExtra.y())),
                 __FILE__, __LINE__);
    return {};
  }
  return characters;
}

QString Shown(const QRect& r) {
  return QStringLiteral("%1-%2 x %3-%4").arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom());
}

}  // namespace

class AccessibleTextGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();

  void extentsHoldTheInk_data();
  void extentsHoldTheInk();
  void theCharacterAtAPointIsTheOneWhoseExtentsHoldIt_data();
  void theCharacterAtAPointIsTheOneWhoseExtentsHoldIt();
  void inkFoundByHidingEachCharacterIsInItsExtents_data();
  void inkFoundByHidingEachCharacterIsInItsExtents();
  void eachLetterOfALigatureIsAtItsShare();
  void qtsOwnStillPutsRightToLeftCharactersBesideTheirInk();
  void qtsOwnStillFindsNoCharacterAtAPoint();

 private:
  // The box holds the text, scrolled by the share of its scroll bar's range
  // (0 to 1), without the focus, so that no caret is drawn, nor a selection.
  void show(const QString& text, double scrolled);
  [[nodiscard]] QAccessibleTextInterface* ours() const;
  [[nodiscard]] QAccessibleTextInterface* stock() const;
  // The character's extents, in the viewport's pixels.
  [[nodiscard]] QRect extents(QAccessibleTextInterface* text, const QPlainTextEdit* edit,
                              int offset) const;
  static void addRows();

  std::unique_ptr<Form1> form;
  QPlainTextEdit* box = nullptr;
  std::unique_ptr<QPlainTextEdit> plain;
};

void AccessibleTextGeometryTest::initTestCase() {
  InstallAccessibleInterfaces();
  form = std::make_unique<Form1>();
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  box = form->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"));
  QVERIFY(box);
  QCOMPARE(box->viewport()->devicePixelRatioF(), 1.0);
  // A stock box of the same font and size, for Qt's own interface.
  plain = std::make_unique<QPlainTextEdit>();
  plain->setFont(box->font());
  plain->resize(box->size());
  plain->move(form->geometry().topRight() + QPoint(20, 0));
  plain->show();
  QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
  QVERIFY(ours());
  QVERIFY(stock());
}

void AccessibleTextGeometryTest::cleanupTestCase() {
  plain.reset();
  form.reset();
}

QAccessibleTextInterface* AccessibleTextGeometryTest::ours() const {
  return QAccessible::queryAccessibleInterface(box)->textInterface();
}

QAccessibleTextInterface* AccessibleTextGeometryTest::stock() const {
  return QAccessible::queryAccessibleInterface(plain.get())->textInterface();
}

QRect AccessibleTextGeometryTest::extents(QAccessibleTextInterface* text,
                                          const QPlainTextEdit* edit, int offset) const {
  return text->characterRect(offset).translated(-edit->viewport()->mapToGlobal(QPoint()));
}

void AccessibleTextGeometryTest::show(const QString& text, double scrolled) {
  for (QPlainTextEdit* edit : {box, plain.get()}) {
    edit->setPlainText(text);
    edit->setTextCursor(QTextCursor(edit->document()));
    edit->clearFocus();
  }
  QCoreApplication::processEvents();
  QScrollBar* bar = box->verticalScrollBar();
  bar->setValue(bar->minimum() + qRound((bar->maximum() - bar->minimum()) * scrolled));
  QCoreApplication::processEvents();
}

void AccessibleTextGeometryTest::addRows() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("scrolled");
  // Shown first, scrolled to its end: a view so scrolled keeps a fraction of
  // a pixel into the next text shown.
  QTest::addColumn<QString>("before");
  const QString hebrew = QString::fromUtf8("שלום עולם");
  // "Peace be upon you": lam-alef in the first word is one glyph.
  const QString arabic = QString::fromUtf8("السلام عليكم");
  // Kerned pairs (AV, Te, Yo), letters whose ink leaves their advance (f, j),
  // a tab, which has no glyph, and a combining accent.
  const QString latin = QString::fromUtf8("The\tText: AVAWAY fjord, Yo! cafe\xcc\x81");
  QTest::newRow("left to right") << latin << 0.0 << QString();
  QTest::newRow("right to left, Hebrew") << hebrew << 0.0 << QString();
  QTest::newRow("right to left, Arabic") << arabic << 0.0 << QString();
  QTest::newRow("mixed, left to right first")
      << QStringLiteral("abc ") + hebrew + QStringLiteral(" 123 ") + arabic + QStringLiteral(" def")
      << 0.0 << QString();
  QTest::newRow("mixed, right to left first")
      << hebrew + QStringLiteral(" (abc 42) ") + arabic + QStringLiteral(" xyz.") << 0.0
      << QString();
  QTest::newRow("paragraphs") << latin + u'\n' + hebrew + u'\n' + arabic << 0.0 << QString();
  // Accents stacked on a letter reach above its line, past the end of the
  // shorter line before.
  QTest::newRow("stacked accents")
      << QString::fromUtf8("ab\nwwwwwwa\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81 d") << 0.0
      << QString();
  // Wrapped: every line ends in a character at the box's edge or a space.
  QTest::newRow("lines' ends, left to right")
      << Repeated(QStringLiteral("Attack at dawn, fjords. "), 300) << 0.0 << QString();
  QTest::newRow("lines' ends, Hebrew") << Repeated(hebrew + u' ', 300) << 0.0 << QString();
  QTest::newRow("lines' ends, Arabic") << Repeated(arabic + u' ', 300) << 0.0 << QString();
  QTest::newRow("scrolled, mixed")
      << Repeated(hebrew + QStringLiteral(" abc ") + arabic + u' ', 4000) << 0.5 << QString();
  QTest::newRow("scrolled to the end, Arabic") << Repeated(arabic + u' ', 4000) << 1.0 << QString();
  // Beyond the commands' limit the box lays paragraphs out as they come into
  // view; after a long paragraph scrolled to its end, the view stands a
  // fraction of a pixel lower than cursorRect() says.
  QTest::newRow("beyond the limit, scrolled by a fraction")
      << Repeated(arabic + QStringLiteral(" abc ") + hebrew + u'\n', 20000) << 0.7
      << Repeated(arabic + u' ', 4000);
}

void AccessibleTextGeometryTest::extentsHoldTheInk_data() { addRows(); }

// Every pixel a character's glyphs cover lies in its extents, which reach
// no row beyond its line's and its ink's, and no character's extents hold
// all the ink of another that shares neither its glyphs nor its grapheme.
void AccessibleTextGeometryTest::extentsHoldTheInk() {
  QFETCH(QString, text);
  QFETCH(double, scrolled);
  QFETCH(QString, before);
  if (!before.isEmpty()) show(before, 1.0);
  show(text, scrolled);
  const QImage drawn = Drawn(box);
  const QList<Character> characters = CharactersAsDrawn(box, drawn);
  if (QTest::currentTestFailed()) return;
  QVERIFY(characters.size() > 8);
  // The grapheme each character belongs to: a combining mark's ink lies
  // over its letter's, inside the letter's extents.
  QList<int> grapheme(text.size() + 1, 0);
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  int number = 0;
  for (qsizetype i = 0, next = graphemes.toNextBoundary(); next > 0;
       i = next, next = graphemes.toNextBoundary(), ++number) {
    for (; i < next; ++i) grapheme[i] = number;
  }
  QStringList faults;
  for (const Character& c : characters) {
    const QRect reported = extents(ours(), box, c.offset);
    if (!c.ink.isEmpty() && !reported.contains(c.ink)) {
      faults += QStringLiteral("character %1 (%2): ink %3, extents %4")
                    .arg(c.offset)
                    .arg(text.mid(c.offset, 1), Shown(c.ink), Shown(reported));
    }
    // The box takes a glyph's ink from its outline's box, which may reach a
    // row past the pixels drawn.
    const QRect rows = c.line.united(c.ink).adjusted(0, -1, 0, 1);
    if (reported.top() < rows.top() || reported.bottom() > rows.bottom()) {
      faults += QStringLiteral("character %1 (%2): extents %3 beyond its line's rows and ink %4")
                    .arg(c.offset)
                    .arg(text.mid(c.offset, 1), Shown(reported), Shown(rows));
    }
    for (const Character& other : characters) {
      // Of a character the view's edge cuts, not all the ink is seen.
      if (!box->viewport()->rect().adjusted(1, 1, -1, -1).contains(other.ink)) continue;
      if (other.offset != c.offset && !other.ink.isEmpty() && other.glyphs != c.glyphs &&
          grapheme.at(other.offset) != grapheme.at(c.offset) && reported.contains(other.ink)) {
        faults += QStringLiteral("character %1's extents %2 hold all of %3's ink %4")
                      .arg(c.offset)
                      .arg(Shown(reported))
                      .arg(other.offset)
                      .arg(Shown(other.ink));
      }
    }
  }
  QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 8).join(u'\n')));
}

void AccessibleTextGeometryTest::theCharacterAtAPointIsTheOneWhoseExtentsHoldIt_data() {
  addRows();
}

// A quarter and three quarters across each character's extents, halfway
// down, the character there is one whose extents hold the point, and the
// character itself where no other's do; where no character's extents reach,
// in the view and outside it, there is none (-1).
void AccessibleTextGeometryTest::theCharacterAtAPointIsTheOneWhoseExtentsHoldIt() {
  QFETCH(QString, text);
  QFETCH(double, scrolled);
  QFETCH(QString, before);
  if (!before.isEmpty()) show(before, 1.0);
  show(text, scrolled);
  const QRect view = box->viewport()->rect();
  QList<std::pair<int, QRect>> drawn;  // the characters near the view, with their extents
  for (const Line& line : LinesNearTheView(box, Paragraphs::All)) {
    for (int i = line.line.textStart(); i < line.line.textStart() + line.line.textLength(); ++i) {
      const int offset = line.block.position() + i;
      drawn.append({offset, extents(ours(), box, offset)});
    }
  }
  QVERIFY(drawn.size() > 8);
  const auto holding = [&drawn](QPoint p) {
    QList<int> offsets;
    for (const auto& [offset, rect] : drawn)
      if (rect.contains(p)) offsets.append(offset);
    return offsets;
  };
  const QPoint global = box->viewport()->mapToGlobal(QPoint());
  QStringList faults;
  int asked = 0;
  for (const auto& [offset, rect] : drawn) {
    for (double across : {0.25, 0.75}) {
      const QPoint p(rect.left() + static_cast<int>(rect.width() * across),
                     rect.top() + rect.height() / 2);
      if (!view.contains(p)) continue;
      ++asked;
      const QList<int> expected = holding(p);
      const int found = ours()->offsetAtPoint(p + global);
      if (expected.size() == 1 ? found != offset : !expected.contains(found)) {
        faults += QStringLiteral("%1 across character %2 (%3) at %4, %5: %6")
                      .arg(across)
                      .arg(offset)
                      .arg(text.mid(offset, 1))
                      .arg(p.x())
                      .arg(p.y())
                      .arg(found);
      }
    }
  }
  QVERIFY(asked > 16);
  // Every sixth pixel of the view, across the lines and below them: one of
  // the characters whose extents hold it, or none (-1) where none do.
  int outside = 0;
  for (int y = 0; y < view.height(); y += 6) {
    for (int x = 0; x < view.width(); x += 6) {
      const QPoint p(x, y);
      const QList<int> expected = holding(p);
      outside += expected.isEmpty();
      const int found = ours()->offsetAtPoint(p + global);
      if (expected.isEmpty() ? found != -1 : !expected.contains(found)) {
        faults += QStringLiteral("at %1, %2, in the extents of %3: %4")
                      .arg(x)
                      .arg(y)
                      .arg(expected.isEmpty() ? QStringLiteral("none")
                                              : QString::number(expected.first()))
                      .arg(found);
      }
    }
  }
  QVERIFY(outside > 0);
  for (const QPoint beyond : {QPoint(-1, 5), QPoint(5, -1), QPoint(view.width(), 5),
                              QPoint(5, view.height()), QPoint(-50, -50)}) {
    if (const int found = ours()->offsetAtPoint(beyond + global); found != -1)
      faults += QStringLiteral("at %1, %2, outside the view: %3")
                    .arg(beyond.x())
                    .arg(beyond.y())
                    .arg(found);
  }
  QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 8).join(u'\n')));
}

void AccessibleTextGeometryTest::inkFoundByHidingEachCharacterIsInItsExtents_data() {
  QTest::addColumn<QString>("text");
  // Without kerned pairs ("r," is one), so that formats change nothing.
  QTest::newRow("left to right") << QStringLiteral("lorem ipsum dolor sit amet, fjord");
  QTest::newRow("right to left") << QString::fromUtf8("שלום עולם");
  QTest::newRow("mixed") << QString::fromUtf8("abc שלום 123 def");
}

// The other way to a character's ink, apart from Qt's glyphs: the pixels
// that change when it alone is drawn in no colour. That is exact only where
// the characters' own formats change nothing else, as in lines without
// kerning or joins (not Arabic: there no letter's ink stands apart from its
// word's); the test makes sure of it first, and is skipped where not.
void AccessibleTextGeometryTest::inkFoundByHidingEachCharacterIsInItsExtents() {
  QFETCH(QString, text);
  show(text, 0);
  const QImage asShown = Drawn(box);
  const QColor ink = box->palette().color(QPalette::Text);
  const auto colour = [this](int position, const QColor& c) {
    QTextCursor cursor(box->document());
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(c);
    format.setProperty(QTextFormat::UserProperty, position);  // a format of its own
    cursor.mergeCharFormat(format);
    QCoreApplication::processEvents();
  };
  for (int i = 0; i < text.size(); ++i) colour(i, ink);
  const QImage apart = Drawn(box);
  if (apart != asShown)
    QSKIP(
        "this Qt draws the line otherwise with each character in a format of its own, so "
        "hiding one would move others");
  QStringList faults;
  int hidden = 0;
  for (int i = 0; i < text.size(); ++i) {
    colour(i, Qt::transparent);
    const QImage without = Drawn(box);
    colour(i, ink);
    QRect changed;
    for (int y = 0; y < apart.height(); ++y) {
      for (int x = 0; x < apart.width(); ++x)
        if (apart.pixel(x, y) != without.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    }
    if (changed.isEmpty()) continue;  // a space
    ++hidden;
    const QRect reported = extents(ours(), box, i);
    if (!reported.contains(changed)) {
      faults += QStringLiteral("character %1 (%2): ink %3, extents %4")
                    .arg(i)
                    .arg(text.mid(i, 1), Shown(changed), Shown(reported));
    }
  }
  QVERIFY(hidden > text.size() / 2);
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The lam-alef of "السلام" (letters 3 and 4) is one glyph, the ink of both;
// right to left, the point a quarter of it from its right is the lam's, a
// quarter from its left the alef's, as the carets between them share it.
void AccessibleTextGeometryTest::eachLetterOfALigatureIsAtItsShare() {
  show(QString::fromUtf8("السلام"), 0);
  const QList<Character> characters = CharactersAsDrawn(box, Drawn(box));
  if (QTest::currentTestFailed()) return;
  QCOMPARE(characters.size(), 6);
  const Character& lam = characters.at(3);
  const Character& alef = characters.at(4);
  QCOMPARE(lam.glyphs, alef.glyphs);
  const QRect ligature = lam.ink;
  const int y = ligature.center().y();
  const QPoint global = box->viewport()->mapToGlobal(QPoint());
  QCOMPARE(ours()->offsetAtPoint(QPoint(ligature.right() - ligature.width() / 4, y) + global), 3);
  QCOMPARE(ours()->offsetAtPoint(QPoint(ligature.left() + ligature.width() / 4, y) + global), 4);
}

// Qt's own takes a character's extents from the caret before it, rightwards:
// a right-to-left character's caret is at its right, so Qt's own reports
// the first letter of "שלום" right of all the word's ink, where nothing is
// drawn (seen on Qt 6.4.2, the same code in Qt's current sources). Should a release put it on its
// ink, this fails, and the box's own glyph measure in characterRect() can go.
void AccessibleTextGeometryTest::qtsOwnStillPutsRightToLeftCharactersBesideTheirInk() {
  show(QString::fromUtf8("שלום"), 0);
  const QImage drawn = plain->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int rightmostInk = -1;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x)
      if (Darkness(drawn.pixel(x, y)) > 64) rightmostInk = std::max(rightmostInk, x);
  }
  QVERIFY(rightmostInk > 0);
  const QRect qts = extents(stock(), plain.get(), 0);
  QVERIFY2(qts.left() > rightmostInk,
           qPrintable(QStringLiteral("Qt's own first character at %1, the word's ink up to %2")
                          .arg(Shown(qts))
                          .arg(rightmostInk)));
}

// Qt's own asks the plain text layout for the position at the point, which
// it does not know (the lines' places depend on the view) and answers -1
// for every point (seen on Qt 6.4.2, the same code in Qt's current sources). Should a release find
// the character, this fails, and the box's own offsetAtPoint() can go.
void AccessibleTextGeometryTest::qtsOwnStillFindsNoCharacterAtAPoint() {
  show(QStringLiteral("The Text"), 0);
  const QPoint global = plain->viewport()->mapToGlobal(QPoint());
  for (int offset = 0; offset < 8; ++offset) {
    const QRect r = extents(ours(), box, offset);
    QCOMPARE(stock()->offsetAtPoint(r.center() + global), -1);
  }
}

QTEST_MAIN(AccessibleTextGeometryTest)
#include "accessible_text_geometry_test.moc"
