#include "support/RealTimeWait.h"

#include "platform/WaitUntil.h"

#include <QElapsedTimer>
#include <QTimer>

bool runUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    QTimer wake; // the wait looks at the clock at least this often
    wake.start(10);
    platform::waitUntil([&] { return done() || t.elapsed() >= ms; });
    return done();
}
