#pragma once
#include "editor/ConfigPage.h"
#include "editor/RadioCodeText.h"

#include <QObject>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace editor {

class MaskEdit;
class RecordPanel;

// The Zones tab: one of the 64 zones.
class ZonesPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    ZonesPage(QWidget* sheet, const PageContext& context, int* zoneIndex);

    void Show() override;  // ShowZoneRecord
    void Store() override; // StoreZoneRecord
    void RestoreDefaults() override;
    QLabel* RecordPanel() const override;
    QWidget* DescriptionEdit() const override;

    // Leaving ZnGrp or Enter in it stores and re-shows the zone, so the radio
    // code box follows the new group.
    void ZnGrpExit();

    // Whether the zone's radio code box is shown.
    bool radioCodeVisible(int zoneIndex) const;

    editor::RecordPanel* pnlCurrentZone;
    QLineEdit* ZoneDetail;
    MaskEdit *ZnGrp, *ActS, *ActR, *ExclS, *ExclR;
    QGroupBox *grp42Zone, *grpCodeMsg;
    QLineEdit* edtCodeMsg;

private:
    std::unique_ptr<BindingSet> fields_;
    RadioCodeField code_;
};

} // namespace editor
