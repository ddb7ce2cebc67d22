#pragma once
#include "editor/ConfigPage.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace editor {

class PageNotebook;
class RadioGroup;
class RecordPanel;

// The Access Groups tab: one of the 20 access groups.
class AccessGroupsPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    AccessGroupsPage(QWidget* sheet, const PageContext& context, int* accessGroupIndex);

    void Show() override;  // ShowAccessGroupRecord
    void Store() override; // StoreAccessGroupRecord
    void RestoreDefaults() override;
    QLabel* RecordPanel() const override;
    QWidget* DescriptionEdit() const override;

    void btnTimeZoneExpansionClick();

    editor::RecordPanel* pnlCurrentAccessGroup;
    PageNotebook* PageControl1;
    QLineEdit* AcxDesc;
    QPushButton* btnTimeZoneExpansion;
    RadioGroup* rgMode;
    // The working copy of the shown group's time-zone mask.
    std::uint8_t AccessGroupTzMask = 0;

private:
    std::unique_ptr<BindingSet> fields_;
    WorkingByte tzMask_;
};

} // namespace editor
