/*
 * Keeps the one set of hooks as a function-local static and reads each hook with a fallback for
 * when it is unset: tracing off, no log line, the application folder or the working folder, an
 * all-0xFF access code, checksum 0, a zero clock, and setters that do nothing.
 */
#include "image/ImageEnvironment.h"

#include <QCoreApplication>
#include <QDir>

ImageEnvironment& imageEnvironment()
{
    static ImageEnvironment env;
    return env;
}

namespace image_env {

bool tracing()
{
    const auto& f = imageEnvironment().tracingOn;
    // An unset switch reads as off.
    return f && f();
}

void trace(const QString& line)
{
    // The writer itself writes only while tracing is on; checking here too
    // keeps an unwired writer from ever being asked.
    const auto& f = imageEnvironment().writeTraceLog;
    if (f && tracing())
        f(line);
}

QString programDir()
{
    const auto& f = imageEnvironment().programDir;
    // When no hook is set, the folder of the running executable is used.
    return f ? f() : QCoreApplication::applicationDirPath();
}

QString currentDir()
{
    const auto& f = imageEnvironment().currentDir;
    return f ? f() : QDir::currentPath();
}

AccessCodeBytes accessCode()
{
    const auto& f = imageEnvironment().accessCode;
    if (f)
        return f();
    AccessCodeBytes none;
    none.fill(0xFF);
    return none;
}

void setAccessCode(const AccessCodeBytes& code)
{
    if (const auto& f = imageEnvironment().setAccessCode)
        f(code);
}

std::uint16_t panelBlockCrc(int block)
{
    const auto& f = imageEnvironment().panelBlockCrc;
    return f ? f(block) : 0;
}

ClockRecordBytes panelClock()
{
    const auto& f = imageEnvironment().panelClock;
    return f ? f() : ClockRecordBytes{};
}

void setPanelClock(const ClockRecordBytes& clock)
{
    if (const auto& f = imageEnvironment().setPanelClock)
        f(clock);
}

} // namespace image_env
