#pragma once
#include "editor/ConfigPage.h"
#include "editor/RadioCodeText.h"

#include <QObject>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace editor {

class MaskEdit;
class RadioGroup;
class RecordPanel;

// The Users tab: one user (index 0 to 99) or the installer (index 100).
class UsersPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    UsersPage(QWidget* sheet, const PageContext& context, int* userIndex);

    void Show() override;   // ShowUserRecord
    void Store() override;  // StoreUserRecord
    void RestoreDefaults() override;
    QLabel* RecordPanel() const override;
    QWidget* DescriptionEdit() const override;

    // The user type is written as soon as it is clicked.
    void rgUserTypeClick(int item);

    editor::RecordPanel* pnlCurrentUser;
    QLabel *lblDetails, *lblAccess, *lblGroup;
    QLineEdit* UserDetail;
    MaskEdit *UserCode, *AcxGrp, *UsArm, *UsDis;
    QGroupBox *Grp42, *grpPendInf;
    QLineEdit* edtPendInf;
    RadioGroup* rgUserType;

private:
    std::unique_ptr<BindingSet> common_, usersOnly_;
    RadioCodeField pendant_;
};

} // namespace editor
