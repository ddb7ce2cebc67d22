#pragma once
#include "app/MessageTable.h"
#include "link/modem/ModemTicks.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class ComponentState;
class TfrmMessageBox;

// The message table and the host of the program's message box. An invisible
// window created third at start-up that lives as long as the program.
// GetMessageText and ShowMessageBox work before it exists too (built-in
// texts), so libraries and tests can call them freely.
class TUtility : public QWidget {
    Q_OBJECT
public:
    explicit TUtility(QWidget* parent = nullptr);
    ~TUtility() override;

    // Text n of the table in the current language. A number outside the
    // table is a programming error: it is logged and its number returned.
    static QString GetMessageText(int n);

    // Shows text in the program's box titled caption with the button set and
    // icon of type (platform/MessageCodes.h: msgbox::Buttons | msgbox::Icon)
    // and returns the msgbox::Answer of the button pressed: Yes for the first
    // button, the same code for No and OK, Cancel; UnknownType for a set the
    // box has not.
    static int ShowMessageBox(const QString& text, const QString& caption, int type);

    // Tests answer boxes here: the answerer sees the filled box and returns
    // the object name of the button to press ("btnYes", "btnOK" ...).
    using Answerer = std::function<QString(TfrmMessageBox& box)>;
    static void setMessageBoxAnswerer(Answerer answerer);

    // The table; a language with fewer texts keeps the built-in ones after its last.
    QStringList MsgList;
    void SetMessages(const QStringList& texts);
    static QStringList BuiltInMessages();

    // Caption state of the table: "MsgList.Items" in section "TUtility" of
    // the language text store.
    ComponentState* Comps = nullptr;

    // --- link tick machines (modem session) ---
    // Ticks left of the first-run language wait; the modem initialisation
    // machine's idle state counts it down.
    int LanguageSetupCountdown = 0;
    // One-second comms tick; false leaves the one-second timer off.
    bool CommsTick();
    // Tenth-second modem initialisation tick.
    void ModemInitTick();
    // Whether that tick would act now (a modem step, the language wait, the
    // splash screen's dots).
    bool ModemInitTickHasWork() const;
    // Hangs up the modem (or cancels its dial) and gives the panel buttons back.
    void StopModemSession();
    // The two machines' state, and the window side they act on (none until
    // the main window sets it: then only the shell's countdown runs).
    panellink::ModemTicks ModemTicks;
    panellink::ModemTickHost* ModemHost = nullptr;
    // --- end link tick machines ---

private:
    std::unique_ptr<ComponentState> comps_;
};

extern TUtility* Utility;
