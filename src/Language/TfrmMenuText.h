#pragma once
#include "app/TranslatableDialog.h"

#include <QList>
#include <QPointer>
#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

// "Main Menu Text": the captions of the main window's menu, one list per
// level; an update renames the menu item at once and leaves the edit to be
// saved with the main window's captions.
class TfrmMenuText : public app::TranslatableDialog {
    Q_OBJECT
public:
    explicit TfrmMenuText(QWidget* parent = nullptr);

    static constexpr int LevelCount = 4;
    QListWidget *ListBox, *ListBox1, *ListBox2, *ListBox3; // levels 0 to 3, each tagged with its level
    QLineEdit* edtDescription;
    QPushButton *btnUpdate, *btnClose;
    QLabel* lblModified;
    QStatusBar* StatusBar; // shows the selected index
    qint32 MenuLevel = 0;

public slots:
    void ListBoxClick();
    void ListBox1Click();
    void ListBox2Click();
    void btnUpdateClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A click on the list of this level: load its item, show the level below.
    void levelClick(int level);
    void fillLevel(int level, const QList<QAction*>& items);
    // Empties the lists below level; hides the empty ones.
    void clearBelow(int level);

    std::array<QListWidget*, LevelCount> lists_{};
    // The menu items each list stands for, row by row.
    std::array<QList<QPointer<QAction>>, LevelCount> items_;
};

inline TfrmMenuText* frmMenuText = nullptr;
