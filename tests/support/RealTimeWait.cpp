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

bool happensByItself(const std::function<bool()>& done, int ms)
{
    QTimer guard; // fires once, at the limit: a step that stalls is caught there
    guard.setSingleShot(true);
    guard.start(ms);
    bool byItself = false;
    platform::waitUntil([&] {
        byItself = done() && guard.isActive();
        return byItself || !guard.isActive();
    });
    // A wait that the end of the program cut short did not look again.
    return byItself || (done() && guard.isActive());
}
