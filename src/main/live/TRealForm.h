#pragma once
#include "main/live/LiveView.h"

#include <array>

class ButtonHeader;
class LiveLight;
class QGroupBox;
class QLabel;
class QWidget;

// The status monitor: areas, outputs, time zones, faults, voltages and the
// expander panel, refreshed from each status record; its Override sends the
// chosen arm, disarm, stay and output actions.
class TRealForm : public LiveView {
    Q_OBJECT
public:
    explicit TRealForm(QWidget* parent = nullptr);

    void ShowMiscStatus();
    void ResetOverrides();

    QGroupBox *GrpArea, *GrpOut, *GrpTZ, *GrpFlt;
    QWidget* Panel2;
    std::array<LiveLight*, 4> Partn{};
    std::array<ButtonHeader*, 4> AreaOver{};
    std::array<LiveLight*, 8> Out{};
    std::array<ButtonHeader*, 8> OutOver{};
    std::array<LiveLight*, 8> TZ{};
    LiveLight *Mains, *Batt, *LinFail, *CallFail, *SysTamp, *KbdTamp;
    LiveLight *SysTamp0, *SysTamp1, *Batt0, *Batt1, *Mains0, *Mains1, *VQ64X0, *VQ64X1;
    QLabel *LabAreaDis, *LabAreaArm, *LabAreaSty, *LabAreaTim, *LabOutOn, *LabOutOff, *LabTZOn, *LabTZOff;
    QLabel *VoltMsg, *Volt1Msg, *Volt2Msg;
    QPushButton *OverBtn, *InpBtn, *TmpBtn;

public slots:
    void OverBtnClick();

protected:
    void FormShow() override;
};

inline TRealForm* RealForm = nullptr;
