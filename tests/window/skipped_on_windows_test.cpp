// Stands, in the Windows build, for a test of the window that cannot apply
// there: it is built in place of the test and reports it skipped, with the
// reason that tests/window/CMakeLists.txt gives (SKIPPED_REASON).
#include <QtTest>

class SkippedOnWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void skippedOnWindows() { QSKIP(SKIPPED_REASON); }
};

QTEST_APPLESS_MAIN(SkippedOnWindowsTest)
#include "skipped_on_windows_test.moc"
