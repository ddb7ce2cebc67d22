#pragma once
#include <QFont>
#include <QString>

#include <functional>
#include <vector>

class QPrinter;

// The plain printout of the event list: a heading on every page (location,
// today's date, a rule) and one line per event, newest first.
struct EventPrintLine {
    int number = 0;
    QString date;
    QString time;
    QString text;
};

struct EventPrintJob {
    QString location;
    QString today; // long date form of the user's locale
    QFont font;    // the main window's font; sizes are set per part
    std::vector<EventPrintLine> lines;
};

// Prints the job on an already chosen printer. betweenLines runs after each
// line (the caller lets pending messages run there). False when the printer
// could not be started.
bool printEventList(QPrinter& printer, const EventPrintJob& job, const std::function<void()>& betweenLines = {});
