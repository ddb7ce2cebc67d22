#pragma once
// Drives a modal window from inside its own event loop.
#include "support/ModalGuard.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `step` on the next modal window that opens over the one open now.
inline void onNextModal(std::function<void(QWidget*)> step)
{
    expectModalWindow();
    auto* timer = new QTimer;
    QWidget* under = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, [timer, step, under] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == under || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(w);
    });
    timer->start(0);
}
