#pragma once
#include "app/TranslatableDialog.h"

#include <QUrl>

class QPushButton;

// The about box: program name and version, the maker's notice and web link.
class TfrmAbout : public app::TranslatableDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    // Where the web link leads. Fixed in the program: the link's caption is
    // translatable text, and a language file must not redirect the operator.
    static QUrl LinkTarget();

    QLabel* HdngLab;
    QLabel* BldLab;
    QLabel* lblNotice1;
    QLabel* lblNotice2;
    QLabel* URL;
    QPushButton* DoneBtn;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

inline TfrmAbout* frmAbout = nullptr;
