#pragma once
#include "app/TranslatableDialog.h"
#include "platform/Outcome.h"

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The headings editor: the product name kept in the operator store's header
// and shown on the main window. The company name is shown to no one here and
// written back unchanged.
class TfrmHdng : public app::TranslatableDialog {
    Q_OBJECT
public:
    // Sets the main window's two headings.
    using SetHeadings = std::function<void(const QString& company, const QString& product)>;
    // Writes the operator list with its header.
    using SaveList = std::function<platform::Outcome()>;

    explicit TfrmHdng(QWidget* parent = nullptr);
    void setHooks(SetHeadings setHeadings, SaveList save)
    {
        setHeadings_ = std::move(setHeadings);
        save_ = std::move(save);
    }

    QLabel* lblCompany;
    QLabel* lblProduct;
    QLineEdit* edtCompany;
    QLineEdit* edtProduct;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // What became of the last OK's save: done when no save is hooked in.
    const platform::Outcome& saved() const { return saved_; }

public slots:
    void btnOKClick();
    void btnCancelClick();

protected:
    void FormShow() override;

private:
    SetHeadings setHeadings_;
    SaveList save_;
    platform::Outcome saved_ = platform::Outcome::done();
};

// Made at start-up like every window and shown by its menu item.
extern TfrmHdng* frmHdng;
