#pragma once
#include "app/TranslatableDialog.h"
#include "operators/RightsRefresh.h"

#include <QByteArray>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// What the access-code dialog reaches in the main window and the link. Each
// has a harmless default; the main window installs its own.
struct SecCodeHooks {
    SecCodeHooks();
    // The session, the acceptance and both codes (configuration and panel).
    std::function<operators::AccessState()> ReadAccess;
    std::function<void(const operators::AccessState&)> WriteAccess;
    // The main window's hidden field with the code's text form.
    std::function<QByteArray()> SiteCodeText;
    std::function<void(const QByteArray&)> SetSiteCodeText;
    std::function<void()> SetConfigModified;
    std::function<void()> ApplyUserRights;
    // Queues a panel request for the link's next transmit (PendingCommand).
    std::function<void(char letter)> QueueRequest;
    // The refusal tone for a key the field does not take.
    std::function<void(int hertz, int milliseconds)> Tone;
};

// The panel access-code entry: the operator types the code, Done stores it
// as the configuration's site code in the panel's nibble coding and runs the
// rights refresh; Cancel puts both forms of the code back.
class TfrmSecCode : public app::TranslatableDialog {
    Q_OBJECT
public:
    static constexpr int ToneHertz = 1200;
    static constexpr int ToneMilliseconds = 500;

    explicit TfrmSecCode(QWidget* parent = nullptr);

    SecCodeHooks Hooks;

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* CodeEnt;
    QPushButton* DoneBtn;
    QPushButton* CancelBtn;

public slots:
    void DoneBtnClick();
    void CancelBtnClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // Upper-cases the field; false (with the tone) when it holds a refused character.
    bool takeEntry();
    // Whether the operator wants the panel's own code changed to the entry.
    bool confirmPanelCodeChange();

    QByteArray rememberedText_;
    operators::AccessCode rememberedCode_{};
};

extern TfrmSecCode* frmSecCode;
