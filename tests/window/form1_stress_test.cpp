// The window under load: a ten-megabyte paste refused by both commands, and a
// thousand commands in a row on the longest text, with resident memory
// watched throughout. Prints its figures.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include <unistd.h>

#include "cipher/cipher.h"
#include "heap_in_use.h"
#include "report_reader.h"
#include "window/Form1.h"

namespace {

// Resident memory of this process, in KiB.
long ResidentKiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// Ten megabytes of lines of 79 letters and a line break.
QString TenMegabytes() {
  const QString line = QString(79, QLatin1Char('x')) + QLatin1Char('\n');
  return line.repeated(10 * 1000 * 1000 / line.size());
}

}  // namespace

class Form1StressTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void tenMegabytePasteIsRefusedAtOnceAndKept();
  void thousandCommandsKeepMemoryFlat();

 private:
  QPlainTextEdit* txtnote() const { return form->findChild<QPlainTextEdit*>("txtnote"); }
  QAction* action(const char* name) const { return form->findChild<QAction*>(name); }
  QString triggerClosingReport(QAction* command);

  std::unique_ptr<Form1> form;
};

void Form1StressTest::init() {
  form = std::make_unique<Form1>();
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void Form1StressTest::cleanup() {
  QVERIFY(!QApplication::activeModalWidget());
  form.reset();
}

// Triggers the command and returns the text of the report it shows, closed at once.
QString Form1StressTest::triggerClosingReport(QAction* command) {
  return ReportShownBy([command] { command->trigger(); }).text;
}

void Form1StressTest::tenMegabytePasteIsRefusedAtOnceAndKept() {
  const QString text = TenMegabytes();
  QApplication::clipboard()->setText(text);
  txtnote()->clear();
  txtnote()->paste();
  QCOMPARE(txtnote()->toPlainText(), text);
  // The text box lays out what it shows when it next paints; that memory is
  // the text box's own, so the baseline is taken after it.
  QCoreApplication::sendPostedEvents();
  txtnote()->viewport()->repaint();
  const long pastedHeap = HeapInUseKiB();
  const long pastedResident = ResidentKiB();

  for (const char* name : {"mnuET", "mnuDT", "mnuET"}) {
    QElapsedTimer timer;
    timer.start();
    const QString report = triggerClosingReport(action(name));
    const qint64 ms = timer.elapsed();
    QVERIFY2(report.contains(QStringLiteral("overflow")), qPrintable(report));
    QCOMPARE(txtnote()->toPlainText(), text);

    const long heap = HeapInUseKiB() - pastedHeap;
    const long resident = ResidentKiB() - pastedResident;
    qInfo(
        "%s on %lld characters: refused in %lld ms, report shown and closed; "
        "heap in use %+ld KiB, resident %+ld KiB",
        name, static_cast<long long>(text.size()), ms, heap, resident);
    // The copy of the text that the refused command read is given back whole.
    QVERIFY2(heap < 1024, qPrintable(QString::number(heap)));
    QVERIFY2(resident < 4096, qPrintable(QString::number(resident)));
  }
}

// Each command keeps the text it replaced for undo, about twice its size in
// the document's buffers; nothing more may pile up, and all of it undoes.
void Form1StressTest::thousandCommandsKeepMemoryFlat() {
  const QString original =
      QStringLiteral("the quick brown fox, jumps! ").repeated(235).left(cipher::MaxTextLength);
  txtnote()->setPlainText(original);
  QAction* encrypt = action("mnuET");
  QAction* decrypt = action("mnuDT");
  // A first round fills the caches of the layout and the fonts.
  constexpr int warmUp = 20;
  for (int i = 0; i < warmUp; ++i) (i % 2 == 0 ? encrypt : decrypt)->trigger();
  QCoreApplication::processEvents();
  const long resident = ResidentKiB();
  const long heap = HeapInUseKiB();

  constexpr int commands = 1000;
  for (int i = 0; i < commands; ++i) {
    (i % 2 == 0 ? encrypt : decrypt)->trigger();
    QCoreApplication::processEvents();
  }
  QCOMPARE(txtnote()->toPlainText(), original.toUpper());
  const long residentGrowth = ResidentKiB() - resident;
  const long heapGrowth = HeapInUseKiB() - heap;
  qInfo("%d alternating commands on %lld characters: resident %+ld KiB (%.1f KiB a command), "
        "heap in use %+ld KiB",
        commands, static_cast<long long>(original.size()), residentGrowth,
        static_cast<double>(residentGrowth) / commands, heapGrowth);
  constexpr long boundKiB = 24L * commands;
  QVERIFY2(residentGrowth < boundKiB, qPrintable(QString::number(residentGrowth)));
  QVERIFY2(heapGrowth < boundKiB, qPrintable(QString::number(heapGrowth)));

  for (int i = 0; i < commands + warmUp; ++i) QTest::keySequence(txtnote(), QKeySequence::Undo);
  QCOMPARE(txtnote()->toPlainText(), original);
}

QTEST_MAIN(Form1StressTest)
#include "form1_stress_test.moc"
