#pragma once
// "Modem Information": the strings and time-outs with which the tool drives
// its modem, and the table of named modem types kept in the store entry
// "ModemParams".
#include "app/TranslatableDialog.h"
#include "link/modem/ModemTable.h"
#include "operators/EntryStore.h"
#include "operators/HeldEntry.h"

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
    explicit TfrmModem(QWidget* owner = nullptr, std::unique_ptr<operators::EntryStore> store = {});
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
    void SaveModemTable();
    // Exit's save: only a table read from the store's file as it is now, and
    // changed since; never one that stands in for a read the store refused.
    void SaveChangedModemTable();
    bool ReadModemParams();
    bool StoreModemParams();
    bool StoreModemParams(const panellink::ModemTable& table);

    const panellink::ModemTable& table() const { return table_; }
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
    // The name the combo shows, in the bytes the store holds names in.
    QByteArray comboNameBytes() const;
    // Writes the table as changed by a button; only a written change is taken.
    bool storeChangedTable(const panellink::ModemTable& changed);
    QString exportPath() const;

    std::unique_ptr<operators::EntryStore> store_;
    std::unique_ptr<ComponentState> regComps_;
    panellink::ModemTable table_;
    operators::HeldEntry modemParams_{QStringLiteral("ModemParams")};
    bool tableLoaded_ = false;
    std::array<QString, 20> remembered_;
};

inline TfrmModem* frmModem = nullptr;
