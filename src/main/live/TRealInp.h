/*
 * Declares the inputs window with its layout counts, the per-zone light and header arrays,
 * per-group legend labels, and a global RealInp pointer that starts null.
 */
#pragma once
#include "link/LiveStatus.h"
#include "main/live/LiveView.h"

#include <array>

class ButtonHeader;
class LiveLight;
class QGroupBox;
class QLabel;

// The inputs view: each zone's input state and bypass state, and the zone
// bypass override.
class TRealInp : public LiveView {
    Q_OBJECT
public:
    // The constructor indexes the zone arrays with g * ZonesPerGroup + i, so Groups *
    // ZonesPerGroup must not exceed ZoneCount.
    static constexpr int Groups = 4;
    static constexpr int ZonesPerGroup = 16;

    explicit TRealInp(QWidget* parent = nullptr);

    void ShowInputStatus();
    void ResetOverridesInputs();

    std::array<QGroupBox*, Groups> GrpIn{};
    std::array<LiveLight*, panellink::live::ZoneCount> In{};
    std::array<LiveLight*, panellink::live::ZoneCount> Ex{};
    std::array<ButtonHeader*, panellink::live::ZoneCount> ExOv{};
    // One label of each legend kind per group, plus LabByp, the Bypass column heading.
    std::array<QLabel*, Groups> LabOff{}, LabOn{}, LabAlm{}, LabBp{}, LabTim{}, LabByp{};
    QPushButton *OverBtn, *AreaBtn, *TmpBtn;

public slots:
    void OverBtnClick();

protected:
    void FormShow() override;
};

inline TRealInp* RealInp = nullptr;
