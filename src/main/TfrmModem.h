#pragma once
// "Modem Information": the strings and time-outs with which the tool drives
// its modem, and the table of named modem types kept in the store entry
// "ModemParams".
#include "app/TranslatableDialog.h"
#include "config/store/StoreFailure.h"
#include "link/modem/ModemTableEntry.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class ComponentState;


class TfrmModem : public app::TranslatableDialog {
    Q_OBJECT
public:
    // store: where "ModemParams" lives (the program's store unless given).
    explicit TfrmModem(QWidget* owner = nullptr, std::unique_ptr<entries::EntryStore> store = {});
    ~TfrmModem() override;

    // The sixteen edits in table order (fields 1 to 16).
    QLineEdit *InitializeEdit, *DialEdit, *DialSuffixEdit, *CancelDialEdit, *HangupPrefixEdit, *HangupEdit,
        *ConfigureEdit, *AnswerEdit, *OkayEdit, *ConnectEdit, *BusyEdit, *VoiceEdit, *NoCarrierEdit,
        *NoDialtoneEdit, *ErrorEdit, *RingEdit;
    // The four time-outs (fields 17 to 20) and their hidden mirrors.
    QLineEdit *edtDialTimeout, *edtModemCommandTimeout, *edtCallbackDelay, *edtFaxDefeatTimer;
    QLineEdit *edtDialTmo, *edtModemCmdTmo, *edtCallbackDly, *edtFaxDefeatTmr;
    QCheckBox* cbGSMConnection;
    QComboBox* cbModemType;
    QLabel* lblHangupPrefix;
    QPushButton *btnAdd, *btnUpdate, *btnDelete, *btnLoad, *btnExport, *btnImport, *DoneBtn, *CancelBtn, *DefBtn;
    QStatusBar* StatusBar;

    // The persisted settings, section "MODEM".
    ComponentState* RegComps() const { return regComps_.get(); }

    void FormCreate();
    void ApplyModemTimerDefaults();
    void LoadModemTable();
    // Once the store has opened its file again: the table it holds, in place
    // of the one read before. Nothing before the first load.
    void RereadModemTable();
    // OK's save: the table with the entry the combo selects.
    void SaveModemTable();
    // Exit's save: only a table read from the store's file as it is now, and
    // changed since; never one that stands in for a read the store refused.
    void SaveChangedModemTable();
    // The names again, in the code page of the language now in use (after a
    // switch), the entry shown staying the one shown.
    void ShowStoredNames();
    void ReadModemParams();
    // The one way a table reaches the store: written and held, or, when the
    // write is not done, told and the table held left as it was.
    bool StoreModemParams(const panellink::ModemTable& changed);

    const panellink::ModemTable& table() const { return modemParams_.table(); }
    // The command time-out in ticks (one unit is 10 s) and the dial time-out in seconds.
    int commandTimeoutTicks() const;
    int dialTimeoutSeconds() const;
    int callbackDelaySeconds() const;
    int faxDefeatSeconds() const;

public slots:
    void DoneBtnClick();
    void CancelBtnClick();
    void DefBtnClick();
    void btnAddClick();
    void btnUpdateClick();
    void btnDeleteClick();
    void btnLoadClick();
    void btnExportClick();
    void btnImportClick();
    void cbModemTypeChange();

protected:
    void FormShow() override;

private:
    std::array<QLineEdit*, 16> stringEdits() const;
    std::array<QLineEdit*, 4> timeoutFields() const;
    std::array<QLineEdit*, 4> timeoutMirrors() const;
    panellink::ModemEntry currentValues() const;
    void showEntry(const panellink::ModemEntry& e);
    void fillCombo();
    void showNames(int index);
    // The name the combo shows, in the bytes the store holds names in.
    QByteArray comboNameBytes() const;
    // A name the modem-name picker gave, in the bytes the store holds names in.
    QByteArray storedNameFor(const QString& listed) const;
    // The table held, with the entry the combo selects.
    panellink::ModemTable tableAsShown() const;
    // Tells a write of the table that failed, in the box of the operation;
    // a store that did not open was told at the start. Whether it was done.
    bool reportWrite(const store::StoreOutcome& written);
    QString exportPath() const;

    panellink::ModemTableEntry modemParams_;
    std::unique_ptr<ComponentState> regComps_;
    std::array<QString, 20> remembered_;
};

inline TfrmModem* frmModem = nullptr;
