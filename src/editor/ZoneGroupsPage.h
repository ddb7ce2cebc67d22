#pragma once
#include "editor/ConfigPage.h"

#include <QObject>
#include <QStringList>

#include <span>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace editor {

class PageNotebook;
class RadioGroup;
class RecordPanel;

// The radio device modes the Mode list offers, by data version: the item
// captions and the stored value of each item. The 1A list has the value 21
// ("Cougar PIR") that the later panels dropped, so every mode a record can
// hold has an item.
struct RadioModeList {
    QStringList captions;
    std::span<const int> values;
};
RadioModeList radioModeList(bool dataVersion1A);

// The Zone Groups tab: one of ZoneGroupCount zone groups.
class ZoneGroupsPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    ZoneGroupsPage(QWidget* sheet, const PageContext& context, int* zoneGroupIndex);

    void Show() override;  // ShowZoneGroupRecord
    void Store() override; // StoreZoneGroupRecord
    void RestoreDefaults() override;
    QLabel* RecordPanel() const override;
    QWidget* DescriptionEdit() const override;
    void ApplyLayout(bool extended) override;

    editor::RecordPanel* pnlCurrentZoneGroup;
    PageNotebook* PageControl2;
    QWidget* TabZoneHardWired;
    QLineEdit* GrpDetail;
    QGroupBox *grpOptionsC, *grpOptionsC1, *grpZoneGroupPA;
    RadioGroup *GrpMode, *GrpRpt;

private:
    bool version1A() const { return ctx_.dataVersionItem() == 0; }
    std::unique_ptr<BindingSet> optionsC1A_, optionsC1BC_, fields_;
    QString modeShown_;
};

} // namespace editor
