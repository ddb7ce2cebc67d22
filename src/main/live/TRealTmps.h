/*
 * Declares the tampers window, its layout counts, the per-zone lights, per-group legend labels,
 * and a global RealTmps pointer that starts null.
 */
#pragma once
#include "link/LiveStatus.h"
#include "main/live/LiveView.h"

#include <array>

class LiveLight;
class QGroupBox;
class QLabel;

// The tampers view: each zone's tamper state.
class TRealTmps : public LiveView {
    Q_OBJECT
public:
    // Groups * ZonesPerGroup must not exceed ZoneCount, since the constructor indexes Tamp with g
    // * ZonesPerGroup + i.
    static constexpr int Groups = 4;
    static constexpr int ZonesPerGroup = 16;

    explicit TRealTmps(QWidget* parent = nullptr);

    void ShowTamperStatus();

    std::array<QGroupBox*, Groups> GrpTamp{};
    std::array<LiveLight*, panellink::live::ZoneCount> Tamp{};
    std::array<QLabel*, Groups> LabOff{}, LabOn{}, LabAlm{}, LabFlt{};
    QPushButton *AreaBtn, *InpBtn;

protected:
    void FormShow() override;
};

inline TRealTmps* RealTmps = nullptr;
