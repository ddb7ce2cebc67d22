#pragma once
#include "app/TranslatableDialog.h"

#include <QGroupBox>

class QButtonGroup;
class QPushButton;

// Chooses the data version of the configuration being edited; the caller
// reads rgDataVersion's item and VersionChanged afterwards.
class TfrmVersion : public app::TranslatableDialog {
    Q_OBJECT
public:
    // A titled group of exclusive choices addressed by item index.
    class RadioGroup : public QGroupBox {
    public:
        RadioGroup(const QString& title, const QStringList& items, QWidget* parent);
        int itemIndex() const;
        void setItemIndex(int index);
        QStringList items() const;
        QButtonGroup* buttons() const { return group_; }

    private:
        QButtonGroup* group_;
    };

    explicit TfrmVersion(QWidget* parent = nullptr);

    RadioGroup* rgDataVersion;
    QPushButton* btnClose;
    quint8 VersionChanged = 0;

public slots:
    void rgDataVersionClick();
    void btnCloseClick();

protected:
    void FormShow() override;

private:
    int indexAtOpening_ = -1;
};

inline TfrmVersion* frmVersion = nullptr;
