#pragma once
#include "app/TranslatableDialog.h"

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The keypad monitor: the last 16 key presses the panel received and, for
// one chosen keypad, its status. Made for one use by the Keypad button.
class TKeyMonForm : public app::TranslatableDialog {
    Q_OBJECT
public:
    static constexpr int Lines = 16;

    explicit TKeyMonForm(QWidget* parent = nullptr);
    ~TKeyMonForm() override;

    void ShowKeyBuffer();
    void ShowKeypadStatus();

    QGroupBox* BuffGrp;
    QLabel* HdngLab;
    std::array<QLabel*, Lines> Lin{};
    QGroupBox* DynGrp;
    QButtonGroup* DynItems;
    QGroupBox* DynDisplay;
    QLabel *KbdLab, *FlagLab, *BuffLab, *PointLab, *ValLab, *BitLab;
    QListWidget* KbdList;
    QPushButton* DoneBtn;

public slots:
    void DynGrpClick(int index);

protected:
    void FormShow() override; // the activation
};

// The open keypad monitor, through which the link refreshes it; null while
// none is open.
inline TKeyMonForm* KeyMonitor = nullptr;
