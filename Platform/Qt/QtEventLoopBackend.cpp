/*
 * Runs Qt's event processing for a limited time and lets a call to Wake end the wait early. Wake
 * raises an atomic flag and then nudges the dispatcher of the application's thread; Wait takes the
 * flag and does not block if it was up. A zero limit handles only what is pending, and a negative
 * one waits without a timer.
 */
#include "Platform/Qt/QtEventLoopBackend.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>

void CQtEventLoopBackend::Wait(std::chrono::nanoseconds limit) {
  if (mWakePending.exchange(false) || limit == std::chrono::nanoseconds(0)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  // Qt has no timed wait of its own: a single-shot timer ends the wait at the limit at the latest.
  QTimer limiter;
  limiter.setSingleShot(true);
  limiter.setTimerType(Qt::PreciseTimer);
  if (limit > std::chrono::nanoseconds(0)) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(limit);
    limiter.start(std::chrono::milliseconds(std::max<long long>(1, milliseconds.count())));
  }
  // A Wake since the first check is caught here, before the wait can block.
  if (!mWakePending.exchange(false)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  mWakePending.store(false);
}

void CQtEventLoopBackend::Wake() {
  mWakePending.store(true);
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) {
    return;
  }
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(application->thread())) {
    dispatcher->wakeUp();
  }
}
