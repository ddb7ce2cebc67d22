#pragma once
#include "app/TranslatableDialog.h"

class LiveLight;
class QPushButton;
class QHBoxLayout;

// The behaviour the three live views share: the activity lights that blink
// on each record, Done, the translation hook, and the results by which the
// main window passes from one view to the next.
class LiveView : public app::TranslatableDialog {
    Q_OBJECT
public:
    enum Result { ResultAreas = 300, ResultInputs = 400, ResultTampers = 500 };

    // captionSection: where the language text file keeps its captions; its
    // hints and position go under its class name.
    LiveView(const QString& caption, const QString& captionSection, const QString& className, QWidget* parent);

    LiveLight* Stat1;
    LiveLight* Stat2;
    QPushButton* DoneBtn;

public slots:
    void DoneBtnClick();

protected:
    void toggleActivity();
    QPushButton* addButton(QHBoxLayout* row, const char* name, const QString& caption);
    QPushButton* addResultButton(QHBoxLayout* row, const char* name, const QString& caption, int result);
    // The button row with the activity lights on its left.
    QHBoxLayout* buttonRow();
};
