// What a screen reader is told after a command: the command's word, then the
// new text's beginning, cut at a sentence's end or a word within 80 characters.
#include <QtTest>

#include "window/accessibility/Announcement.h"

// Qt Test runs replacementMessage once for each row its _data method adds, handing over a text and
// the whole announcement expected for it. The rows sit on both sides of the 80-character limit, so
// a cut that is off by one fails by name.
class AnnouncementTest : public QObject {
  Q_OBJECT

 private slots:
  void replacementMessage_data();
  void replacementMessage();
};

void AnnouncementTest::replacementMessage_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("said");

  const QString word = QStringLiteral("WORD ");
  // Sixteen repeats make 80 characters, the last a space, which trimming drops.
  const QString sixteenWords = word.repeated(16).trimmed();  // 79 characters
  const QString a79 = QString(79, QLatin1Char('A'));

  QTest::newRow("a short text whole") << "MCGGDUDBQYRDOR" << "Encrypted. MCGGDUDBQYRDOR";
  QTest::newRow("the first sentence, with its full stop")
      << "HI THERE. HOW ARE YOU?" << "Encrypted. HI THERE.";
  QTest::newRow("a question mark ends a sentence") << "WHY? BECAUSE." << "Encrypted. WHY?";
  QTest::newRow("an exclamation mark ends a sentence") << "GO! NOW." << "Encrypted. GO!";
  QTest::newRow("a sentence ending at the 80th character")
      << a79 + QStringLiteral(". NEXT") << "Encrypted. " + a79 + '.';
  // Four characters and 76 letters fill the 80, so the full stop falls just outside and the cut
  // goes back to the space after ABC.
  QTest::newRow("a sentence ending at the 81st is cut at a word")
      << QStringLiteral("ABC ") + QString(76, QLatin1Char('A')) + QStringLiteral(". NEXT")
      << "Encrypted. ABC";
  QTest::newRow("40 words cut after the 16th, at a space within 80")
      << word.repeated(40) << "Encrypted. " + sixteenWords;
  QTest::newRow("80 characters with no space, whole")
      << QString(80, QLatin1Char('A')) << "Encrypted. " + QString(80, QLatin1Char('A'));
  QTest::newRow("81 characters with no space, cut at 80")
      << QString(81, QLatin1Char('A')) << "Encrypted. " + QString(80, QLatin1Char('A'));
  QTest::newRow("leading and trailing spaces trimmed") << "   HI   " << "Encrypted. HI";
  QTest::newRow("an empty text") << "" << "Encrypted.";
  // Longer than 80 before trimming, yet nothing is left to say, so no space trails the command's
  // full stop.
  QTest::newRow("a text of only spaces") << QString(100, QLatin1Char(' ')) << "Encrypted.";
  QTest::newRow("a full stop first") << ". AFTER" << "Encrypted. .";
}

// The command's word is fixed here, so each row's expected text must begin with it.
void AnnouncementTest::replacementMessage() {
  QFETCH(QString, text);
  QFETCH(QString, said);
  QCOMPARE(Announcement::replacementMessage(QStringLiteral("Encrypted"), text), said);
}

QTEST_APPLESS_MAIN(AnnouncementTest)
#include "announcement_test.moc"
