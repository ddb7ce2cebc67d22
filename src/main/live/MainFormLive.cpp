// The main window's live views: the Monitor button, the passing from one
// view to the next and the link's refresh of the open views.
#include "main/MainForm.h"

#include "app/TfrmLog.h"
#include "events/EventState.h"
#include "events/EventTexts.h"
#include "events/ui/EventsTab.h"
#include "main/SessionLink.h"
#include "main/live/LiveViewContext.h"
#include "main/live/LiveViews.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"

#include <QPushButton>

void TMainForm::InstallLiveViews()
{
    // Points the live views at the session's link and swaps in templates that read the Events page
    // lists while that page exists, and the built-in lists when it does not.
    LiveViewContext& c = liveViewContext();
    c.link = &Session->link();
    c.monitorLogTemplate = [this](int row) {
        return EventsPage ? GetListItemText(EventsPage->EList, row) : events::templateRow(events::builtInEList(), row);
    };
    // The output lines come from the second list whatever list the decoding uses.
    c.outputLogTemplate = [this](int row) {
        return EventsPage ? GetListItemText(EventsPage->EList2, row)
                          : events::templateRow(events::builtInEList2(), row);
    };
    // These callbacks let the rights layer set session state and start or end the live views
    // without knowing the main window.
    Rights.SetRealTimeMode = [this](int mode) { Session->state().RealTimeMode = mode; };
    Rights.ResetInputPoll = [this] { Session->state().InputPollCount = 0; };
    Rights.RealTimeClick = [this] { btnRealTimeClick(); };
    Rights.EndRealTime = [this] { EndRealTime(); };
    // qobject_cast turns any object that is not a keypad monitor into null, so KeyMonitor holds
    // only a TKeyMonForm or nothing.
    Rights.SetKeypadMonitor = [](QObject* monitor) { KeyMonitor = qobject_cast<TKeyMonForm*>(monitor); };
    connect(btnRealTime, &QPushButton::clicked, this, &TMainForm::btnRealTimeClick);
}

void TMainForm::btnRealTimeClick()
{
    RunLiveViews(LiveView::ResultAreas);
}

void TMainForm::InpBtnClick()
{
    RunLiveViews(LiveView::ResultInputs);
}

void TMainForm::TmpBtnClick()
{
    RunLiveViews(LiveView::ResultTampers);
}

void TMainForm::RunLiveViews(int view)
{
    // One view at a time: each closes with the result naming the next, so
    // passing between them never nests one inside another.
    for (;;) {
        QDialog* window = nullptr;
        switch (view) {
        case LiveView::ResultAreas:
            // Each case sets the panel request and real-time mode for its view before exec: areas
            // use 'M' with mode 1, inputs 'M' with mode 2, tampers 'X' with mode 3. Only the areas
            // case disables main-window buttons.
            Rights.SetRequests('M', 0);
            Rights.SetRealTimeMode(1);
            for (QPushButton* b : {btnStop, btnSync, btnUpload, btnDownload, btnKeypad, btnExit})
                b->setEnabled(false);
            window = RealForm;
            break;
        case LiveView::ResultInputs:
            Rights.SetRequests('M', 0);
            // Zeroes the session's input poll count before the inputs view opens.
            Rights.ResetInputPoll();
            Rights.SetRealTimeMode(2);
            window = RealInp;
            break;
        case LiveView::ResultTampers:
            Rights.SetRequests('X', 0);
            Rights.SetRealTimeMode(3);
            window = RealTmps;
            break;
        default:
            break;
        }
        // An unknown view, or a view window that was not created, gives result 0 and ends the
        // loop.
        const int result = window ? window->exec() : 0;
        // Any result other than the three view codes, such as Done's, ends real-time mode and
        // returns. A view code goes round again; TRealForm's Tampers button returns 500, so the
        // next pass runs RealTmps.
        if (result != LiveView::ResultAreas && result != LiveView::ResultInputs && result != LiveView::ResultTampers) {
            Rights.EndRealTime();
            return;
        }
        view = result;
    }
}

// ---- the link's refresh of the live views ------------------------------------

void SessionLink::showMiscStatus()
{
    // Each refresh reaches a view only when its pointer is set; otherwise the call does nothing.
    if (RealForm)
        RealForm->ShowMiscStatus();
}

void SessionLink::showInputStatus()
{
    if (RealInp)
        RealInp->ShowInputStatus();
}

void SessionLink::showTamperStatus()
{
    if (RealTmps)
        RealTmps->ShowTamperStatus();
}

// Counts as open while KeyMonitor is set; TKeyMonForm's destructor clears it.
bool SessionLink::keypadMonitorOpen() const { return KeyMonitor != nullptr; }

void SessionLink::showKeypadStatus()
{
    if (KeyMonitor)
        KeyMonitor->ShowKeypadStatus();
}

void SessionLink::showKeyBuffer()
{
    if (KeyMonitor)
        KeyMonitor->ShowKeyBuffer();
}

void SessionLink::resetOverrides()
{
    if (RealForm)
        RealForm->ResetOverrides();
}

void SessionLink::resetOverridesInputs()
{
    if (RealInp)
        RealInp->ResetOverridesInputs();
}

void SessionLink::overrideConfirmed(const QStringList& logLines)
{
    // The confirmed override's log lines go to the log window unchanged.
    TfrmLog::AddLogEntries(logLines);
}
