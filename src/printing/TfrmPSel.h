#pragma once
#include "app/TranslatableDialog.h"

#include <array>
#include <cstdint>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// The reports chosen at the last Print (bit n - 1 for report n; 0xFFFF all).
extern std::uint16_t ReportSelection;

// The check states of the selection list ("All", then reports 1 to 13) as
// the selection bits: 0xFFFF for "All", else one bit per checked report.
std::uint16_t SelectionFromChecks(const std::array<bool, 14>& checked);

// The print selection: which of the thirteen reports to print. It lives for
// the run, so later openings show the previous choice.
class TfrmPSel : public app::TranslatableDialog {
    Q_OBJECT
public:
    explicit TfrmPSel(QWidget* parent = nullptr);

    QListWidget* Psel;
    QPushButton* PrinBtn;
    QPushButton* CnclBtn;

    static constexpr int ItemCount = 14;

public slots:
    void FormActivate();
    void PselClickCheck(QListWidgetItem* item);
    void PrinBtnClick();

protected:
    void FormShow() override;

private:
    std::array<bool, ItemCount> checks() const;
    bool activated_ = false;
    bool updating_ = false;
};

inline TfrmPSel* frmPSel = nullptr;
