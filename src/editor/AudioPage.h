#pragma once
#include "editor/ConfigPage.h"

#include <QObject>
#include <QString>

#include <array>
#include <vector>

class QLabel;
class QTableWidget;

namespace editor {

class RecordPanel;

// One row of the usage list of a message number: what plays it and its flags.
struct AudioUse {
    QString text;
    int number = 0;
    std::array<bool, 3> flags{}; // allow PA, PA preset, PA repeat
};

// The first ten items that use message `number` (zone groups, outputs' on and
// off messages, areas' armed, disarmed and stay messages, the miscellaneous
// message rows), each labelled by the caption it has on its own tab.
std::vector<AudioUse> audioUsage(int number, int zoneGroups);

// The Audio Messages tab (1A layout): which items use a message. It edits no record.
class AudioPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    static constexpr int Rows = 10;

    AudioPage(QWidget* sheet, const PageContext& context, int* audioIndex);

    void Show() override;  // ShowAudioPage
    void Store() override; // StoreAudioPage: the permission check only
    void RestoreDefaults() override {}
    QLabel* RecordPanel() const override;

    QLabel* MsgName;
    editor::RecordPanel* pnlCurrentAudio;
    QTableWidget* MTbl;
};

} // namespace editor
