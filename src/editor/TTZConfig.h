#pragma once
// "Time Zone Configure": edits the eight time-zone records themselves, one
// at a time, with its own Previous, Next and Default. Made for one use by the
// time-zone selector.
#include "app/TranslatableDialog.h"
#include "editor/TimeOfDayField.h"

#include <QImage>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace editor {
class BindingSet;
class MaskEdit;
} // namespace editor

class TTZConfig : public app::TranslatableDialog {
    Q_OBJECT
public:
    explicit TTZConfig(QWidget* owner = nullptr);
    ~TTZConfig() override;

    // Shows time zone `number` (1 to 8; anything else shows 1), modally; on
    // OK saves the one shown. Returns the number of the time zone shown last.
    int Execute(int number);
    // The 0-based index of the time zone shown.
    int index() const { return index_; }
    // The picture as last drawn.
    const QImage& picture() const { return image_; }

    QLabel* DescLab;
    QLineEdit* TZDetail;
    QCheckBox* Sunday;
    QCheckBox* Monday;
    QCheckBox* Tuesday;
    QCheckBox* Wednesday;
    QCheckBox* Thursday;
    QCheckBox* Friday;
    QCheckBox* Saturday;
    QCheckBox* TZInvert;
    QLabel* LabStart;
    editor::MaskEdit* TZStart;
    QLabel* LabEnd;
    editor::MaskEdit* TZEnd;
    QLabel* TZName;
    QLabel* TZPict;
    QLabel* ZonLab;
    QPushButton* PrevBtn;
    QPushButton* NextBtn;
    QPushButton* DefaultBtn;
    QPushButton* DoneBtn;
    QPushButton* CancelBtn;

public slots:
    void FormActivate();
    void TZInfoChange();
    void PrevBtnClick();
    void NextBtnClick();
    void DefaultBtnClick();
    void DoneBtnClick();

protected:
    void FormShow() override;

private:
    std::array<const QCheckBox*, 7> days() const;
    bool mayChange() const;
    void ShowTimeZone();
    // False when a field refused its entry (it was reported, and its field left alone).
    bool SaveTimeZone();
    void DrawTimeZoneTimeline();
    void moveTo(int index);

    int index_ = 0;
    std::unique_ptr<editor::BindingSet> fields_;
    std::unique_ptr<editor::TimeOfDayField> start_, end_;
    QImage image_;
};
