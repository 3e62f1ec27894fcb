// Reads the message box that an action opens and closes it, for the tests of
// the window's reports.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <functional>

struct Report {
  QString title;
  QString text;
  // The window the report stands for, as the window manager is told.
  QPointer<QWindow> transientParent;
  // Whether the label that shows the text can take the focus, which keeps
  // screen readers from reading it as the report opens; also true where no
  // label shows the text, so that no check passes on a box it could not read.
  bool textTakesFocus = true;
};

// Runs `action`. The report it opens is read and closed from a timer while the
// action waits on it, since a modal box blocks the action until it closes;
// the result is empty when no report opened.
inline Report ReportShownBy(const std::function<void()>& action) {
  Report report;
  QTimer closer;
  closer.setInterval(1);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      report.title = box->windowTitle();
      report.text = box->text();
      report.transientParent = box->windowHandle()->transientParent();
      for (const QLabel* label : box->findChildren<QLabel*>())
        if (label->text() == box->text())
          report.textTakesFocus = label->focusPolicy() != Qt::NoFocus;
      box->close();
    }
  });
  closer.start();
  action();
  return report;
}
