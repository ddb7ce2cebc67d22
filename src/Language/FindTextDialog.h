#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A small modeless find dialog: the text to find, the direction, match case,
// "Find Next" and "Cancel". It only asks; its owner does the search.
class FindTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindTextDialog(QWidget* owner);

    QLineEdit* edtFindText;
    QRadioButton *rbUp, *rbDown;
    QCheckBox* chkMatchCase;
    QPushButton *btnFindNext, *btnCancel;

    QString FindText() const;
    bool Down() const;
    bool MatchCase() const;

    // Cancel, Escape and the close box hide it and report closed().
    void done(int result) override;

signals:
    void findNext();
    void closed();
};
