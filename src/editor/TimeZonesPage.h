#pragma once
#include "editor/ConfigPage.h"
#include "editor/TimeOfDayField.h"
#include "editor/WeekTimeline.h"

#include <QImage>
#include <QObject>

class QLabel;
class QLineEdit;

namespace editor {

class RecordPanel;

// The Time Zones tab: one of the eight time zones and its week timeline.
class TimeZonesPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    TimeZonesPage(QWidget* sheet, const PageContext& context, int* timeZoneIndex);

    void Show() override;
    void Store() override;
    void RestoreDefaults() override;
    QLabel* RecordPanel() const override;
    QWidget* DescriptionEdit() const override;

    // The timeline as the last show drew it.
    const QImage& timeline() const { return image_; }

    editor::RecordPanel* pnlCurrentTimeZone;
    QLineEdit* TZDetail;
    QLabel* TZPict;

private:
    std::unique_ptr<BindingSet> fields_;
    TimeOfDayField start_, end_;
    QImage image_;
};

} // namespace editor
