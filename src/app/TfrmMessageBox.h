#pragma once
#include "app/Utility.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ComponentState;
class FormState;

// The program's message box: a read-only text and the program's own button
// sets, whose captions are messages of the table (so the box is translated).
class TfrmMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMessageBox(QWidget* parent = nullptr);
    ~TfrmMessageBox() override;

    // Splits text at line feeds: each part before a line feed is a line, the
    // part after the last one only when it is not empty.
    static QStringList SplitLines(const QString& text);

    // Fills the box for one call; false for a type outside the table.
    bool Prepare(const QString& text, const QString& caption, int type);
    // Shows the box modally (or lets the answerer press a button) and returns
    // the result of the button pressed.
    int Run(const TUtility::Answerer& answerer);

    QStringList Lines() const { return lines_; }
    // The object names of the buttons shown, left to right.
    QStringList VisibleButtons() const;
    QPushButton* button(const QString& name) const;

    QFrame* pnlMessage;
    QPlainTextEdit* memMessage;
    // The icon the type's upper bits name (stop, question, warning,
    // information); hidden when they name none.
    QLabel* imgIcon;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnCancel;
    QPushButton* btnYes1;
    QPushButton* btnNo1;
    QPushButton* btnOK;
    QCheckBox* cbShowCaution; // a persisted setting the box never shows

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void reject() override;

private:
    void placeButtons();
    void showIcon(int type);
    // Grows the box from its design size so that the whole text shows.
    void fitToText();
    void FormShow();
    void FormClose();

    QStringList lines_;
    std::unique_ptr<ComponentState> RegComps;
    std::unique_ptr<FormState> FormSt;
};

extern TfrmMessageBox* frmMessageBox;
