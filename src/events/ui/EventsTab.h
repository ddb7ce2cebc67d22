#pragma once
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>

class EventTableModel;
class QLabel;
class QListWidget;
class QPrinter;
class QTableView;
class QWidget;

// The widgets of the Events tab besides its buttons: the event table, the
// hidden template lists the translator edits, and the hidden location label.
// Also what the tab's commands keep between calls.
class EventsTab : public QObject {
    Q_OBJECT
public:
    // Builds into tab, below the buttons that tab's layout already holds.
    explicit EventsTab(QWidget* tab);

    QTableView* EvTable;
    EventTableModel* Model;
    QListWidget *EList, *EList1, *EList2, *EList3;
    QLabel* EvLocn; // location text of the log on show

    // The template list for EventListNo (1, 2, anything else list 3).
    QListWidget* listFor(std::uint8_t listNo) const;
    static QStringList itemsOf(const QListWidget* list);

    // Runs the print dialog on the printer; false when cancelled. Tests
    // replace it to print to a PDF file.
    std::function<bool(QPrinter& printer, QWidget* owner)> RunPrintDialog;

    bool PrintRunning = false;
    // The panel's log is being read (Retrieve until the read ends).
    bool ReadRunning = false;
    // A Clear was answered Yes; its log line waits for the panel's reply.
    bool ClearAsked = false;
    // No log is on show that could be saved or printed, until the next read
    // or load: the memory holds part of a new log over it (a read cut off),
    // or a file failed to load and the table was emptied. A Clear keeps the
    // log read, with its first byte 0, for Save.
    bool StaleLog = false;
};
