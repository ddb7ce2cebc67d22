#pragma once
// Windows created at start-up whose own parts are still to come: empty
// classes of their final names, one per line. Whoever builds one deletes its
// line here.
#include <QDialog>
#include <QWidget>








#include "Language/TfrmMenuText.h" // built

class TfrmNewText : public QDialog { public: using QDialog::QDialog; }; inline TfrmNewText* frmNewText = nullptr;

class TfrmENewText : public QDialog { public: using QDialog::QDialog; }; inline TfrmENewText* frmENewText = nullptr;

#include "Language/TfrmIList.h" // built







class TfrmRadioGroup : public QDialog { public: using QDialog::QDialog; }; inline TfrmRadioGroup* frmRadioGroup = nullptr;

class TfrmTimeZones : public QDialog { public: using QDialog::QDialog; }; inline TfrmTimeZones* frmTimeZones = nullptr;


#include "operators/TfrmSecCode.h" // built


#include "operators/TfrmPassword.h" // built

#include "operators/TfrmHdng.h" // built

