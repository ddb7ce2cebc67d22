#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace panellink {

// What left a transfer unfinished.
enum class TransferCutOff {
    SessionEnd, // the session ended under it
    Stop,       // the operator's Stop gave it up
};

// Everything the link asks of the rest of the program: the main window, the
// image object's owner and the live views. Each call is one step the link
// needs; the defaults do nothing so a host implements only what it shows.
class LinkHost {
public:
    virtual ~LinkHost() = default;

    // Rights refresh: compares the site code with the panel's code and
    // enables functions by rights, session and acceptance.
    virtual void applyUserRights() {}

    // Image object of the session.
    virtual void releaseImage() {}
    // Creates the image object for a known data version; false if it could not.
    virtual bool createImage(std::uint8_t /*dataVersion*/) { return true; }
    // Data-version choice 0/1/2 (1A/1B/1C): version dialog, format flag, version button.
    virtual void setDataVersionChoice(int /*choice*/) {}
    virtual void setZoneGroupCount(int /*count*/) {}
    virtual void showPanelVersion(const QString& /*firmware*/, const QString& /*dataVersion*/) {}

    // Status bar panel 2 and message boxes, by message number. A box shown
    // from here must not block the link's timers (queue it).
    virtual void showStatusMessage(int /*messageNumber*/) {}
    virtual void showMessage(int /*textNumber*/, int /*captionNumber*/, int /*type*/) {}
    virtual void setProgress(int /*percent*/) {}

    // Clock and the configuration's daylight-saving and system option fields.
    virtual void showClock(const QString& /*text*/) {}
    virtual std::array<int, 6> dlsFields() const { return {}; }
    virtual void raiseDlsWarning() {}
    virtual std::uint8_t systemOptionBits() const { return 0; }
    virtual void setSystemOptionBits(std::uint8_t /*bits*/) {}
    virtual QDateTime currentDateTime() const { return QDateTime::currentDateTime(); }

    // Live views.
    virtual void showMiscStatus() {}
    virtual void showInputStatus() {}
    virtual void showTamperStatus() {}
    virtual bool keypadMonitorOpen() const { return false; }
    virtual void showKeypadStatus() {}
    virtual void showKeyBuffer() {}
    virtual void resetOverrides() {}
    virtual void resetOverridesInputs() {}
    // The panel answered an override: its system-log lines, in order, as one write.
    virtual void overrideConfirmed(const QStringList& /*logLines*/) {}

    // The panel accepted a call-back: start waiting for its call.
    virtual void callbackAccepted() {}
    // The event log has been read whole into the link's EventLog.
    virtual void eventLogRetrieved() {}
    // The panel answered a clear of its event log.
    virtual void eventLogCleared() {}

    // A read, write or event-log retrieval was cut off by the end of the
    // session (the panel went silent, the port was lost), or Stop gave up a
    // read or write, in flight or queued, before the session ended; letter
    // is that request ('E', 'e', 's' or 'F'). Called last, once a session.
    virtual void transferNotCompleted(char /*letter*/, TransferCutOff /*by*/) {}

    // End of a session, in the order the link calls them.
    virtual void closeSessionControls() {}   // labels, speed buttons, event buttons, progress
    virtual void modemSessionEnded() {}      // fax-defeat label and flags, wait-for-call button
    virtual void startModemHangup() {}
    virtual void directSessionEnded() {}     // fax-defeat label, "Disconnected", comms menu
    virtual void offlineControls() {}        // start/stop buttons, login menu, notebook, zone groups
    virtual void disableSessionButtons() {}  // the panel buttons, as Stop disables them
};

} // namespace panellink
