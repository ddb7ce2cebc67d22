#pragma once
#include "editor/ConfigPage.h"
#include "editor/LinkedFlags.h"

#include <QObject>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace editor {

class MaskEdit;
class PageNotebook;
class RecordPanel;

// The 16 per-output flags of an area, as the check lists name them.
QStringList outputLinkItems(bool outputsTab);

// The Areas tab: one of the four areas A to D.
class AreasPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    AreasPage(QWidget* sheet, const PageContext& context, int* areaIndex);

    void Show() override;  // ShowAreaRecord
    void Store() override; // StoreAreaRecord
    void RestoreDefaults() override;
    QLabel* RecordPanel() const override;
    QWidget* DescriptionEdit() const override;
    void ApplyLayout(bool extended) override;

    // The shown area's arm/disarm time-zone mask, edited through btnTZ.
    std::uint8_t AreaTzMask = 0;
    // The time-zone selector (caption, mask in, mask out; nothing when cancelled).
    void btnTZClick();

    editor::RecordPanel* pnlCurrentArea;
    QLineEdit* PartnDetail;
    PageNotebook* PageControl3;
    QPushButton* btnTZ;
    std::array<QListWidget*, 8> OutChecks{};
    QLabel *lblArmedMessage, *LabMsg2, *LabMsg3;
    QGroupBox *grpAreaPA1, *grpAreaPA2, *grpAreaPA3;

private:
    std::unique_ptr<BindingSet> fields_;
    LinkedFlags links_;
    WorkingByte tzMask_;
};

} // namespace editor
