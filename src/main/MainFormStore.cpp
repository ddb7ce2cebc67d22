// The main window's side of a store opened again after another program
// changed its file.
#include "main/MainForm.h"

void TMainForm::StoreOpenedAgain()
{
    // Nothing read from the file before may be written into the one it holds now.
    Hooks.RereadOperators();
    Hooks.RereadModemTable();
    if (!Hooks.IsLoggedIn())
        return;
    SetCompanyNameCaption(Hooks.CompanyHeading());
    SetProductNameCaption(Hooks.ProductHeading());
    // The rights the list now gives, once the command that met the box has ended.
    QMetaObject::invokeMethod(this, [this] {
        if (Hooks.IsLoggedIn())
            ApplyUserRights();
    }, Qt::QueuedConnection);
}
