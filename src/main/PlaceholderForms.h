#pragma once
// Windows created at start-up whose own parts are still to come: empty
// classes of their final names, one per line. Whoever builds one deletes its
// line here.
#include <QDialog>
#include <QWidget>

class TfrmLanguage : public QWidget { public: using QWidget::QWidget; }; inline TfrmLanguage* frmLanguage = nullptr;






class TfrmModem : public QDialog { public: using QDialog::QDialog; }; inline TfrmModem* frmModem = nullptr;

class TfrmMenuText : public QDialog { public: using QDialog::QDialog; }; inline TfrmMenuText* frmMenuText = nullptr;

class TfrmNewText : public QDialog { public: using QDialog::QDialog; }; inline TfrmNewText* frmNewText = nullptr;

class TfrmENewText : public QDialog { public: using QDialog::QDialog; }; inline TfrmENewText* frmENewText = nullptr;

class TfrmIList : public QDialog { public: using QDialog::QDialog; }; inline TfrmIList* frmIList = nullptr;






class TfrmDialLog : public QDialog { public: using QDialog::QDialog; }; inline TfrmDialLog* frmDialLog = nullptr;

class TfrmRadioGroup : public QDialog { public: using QDialog::QDialog; }; inline TfrmRadioGroup* frmRadioGroup = nullptr;

class TfrmTimeZones : public QDialog { public: using QDialog::QDialog; }; inline TfrmTimeZones* frmTimeZones = nullptr;

class TfrmModemName : public QDialog { public: using QDialog::QDialog; }; inline TfrmModemName* frmModemName = nullptr;

#include "operators/TfrmSecCode.h" // built

class TfrmHelp : public QDialog { public: using QDialog::QDialog; }; inline TfrmHelp* frmHelp = nullptr;

#include "operators/TfrmPassword.h" // built

#include "operators/TfrmHdng.h" // built

