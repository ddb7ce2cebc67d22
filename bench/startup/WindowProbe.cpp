// Loaded into a program with LD_PRELOAD, before it starts: when the window
// named by QMX_PROBE_WINDOW has been shown and the event loop has nothing
// left to do, it writes the census of every top-level window to the file
// named by QMX_PROBE_CENSUS (when set) and ends the process at once, so the
// process's run time is exec to that window, idle. It changes nothing else.
#include "WidgetCensus.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>

// QtCore's table of tool hooks; entry 5 is called when the application object has started.
extern "C" Q_DECL_IMPORT quintptr qtHookData[];

namespace {

constexpr int StartupHook = 5;

class WindowProbe : public QObject {
public:
    explicit WindowProbe(QByteArray window) : window_(std::move(window)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !armed_ && watched->isWidgetType()
            && watched->objectName().toLatin1() == window_) {
            armed_ = true;
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                             [] { finish(); });
        }
        return false;
    }

private:
    static void finish()
    {
        if (const char* census = std::getenv("QMX_PROBE_CENSUS"))
            startupbench::writeCensus(startupbench::takeCensus(), QString::fromLocal8Bit(census));
        ::_exit(0);
    }

    QByteArray window_;
    bool armed_ = false;
};

void onApplicationStarted()
{
    auto* probe = new WindowProbe(qgetenv("QMX_PROBE_WINDOW"));
    QCoreApplication::instance()->installEventFilter(probe);
}

struct Install {
    Install()
    {
        if (qtHookData[1] > StartupHook)
            qtHookData[StartupHook] = reinterpret_cast<quintptr>(&onApplicationStarted);
    }
} install;

} // namespace
