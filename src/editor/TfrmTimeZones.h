#pragma once
// The time-zone selector: edits one time-zone mask (bit n = time zone n + 1)
// with eight check boxes over a week timeline of the zones checked; from the
// boxes' menu the time-zone editor is opened. Made at start-up, kept for the
// whole run.
#include <QDialog>

#include <array>
#include <cstdint>

class QAction;
class QCheckBox;
class QImage;
class QMenu;
class QPushButton;

// The tag (1 to 8) of the box last pressed with the mouse; 0 before any.
inline int LastTimeZoneTag = 0;

class TfrmTimeZones : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTimeZones(QWidget* owner = nullptr);

    // Shows the mask under the given title, modally; on OK the mask becomes
    // the boxes' and true is returned, otherwise the mask is left alone.
    bool EditMask(const QString& title, std::uint8_t& mask);
    std::uint8_t GetMask() const;
    // Redraws the timeline from the boxes and the time-zone records.
    void DrawTimeline();
    // The timeline as it is painted now.
    QImage TimelineImage() const;
    // The time zone "Configure Time Zone" opens: that of the box last
    // pressed with the mouse, else the box whose menu was opened from the
    // keyboard, else the box with the focus, else 1.
    int TimeZoneToConfigure() const;

    std::array<QCheckBox*, 8> TZCheck{}; // TZCheck1 to TZCheck8
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QMenu* TZ1;
    QAction* TZMenu1;
    QAction* Continue1;

public slots:
    void FormActivate();
    void TZClick();
    void TZMenu1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TZCheckMouseDown(QCheckBox* box, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    bool isTranslationGesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const;

    QWidget* strip_;
    int menuTag_ = 0; // the box whose menu was opened last
};

inline TfrmTimeZones* frmTimeZones = nullptr;
