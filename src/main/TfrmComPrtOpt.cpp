/*
 * A dialog for choosing no port, a modem port or a direct port. ShowPortSelection renumbers USB
 * adapters, probes COM 1 to 256 through PortAvailable and builds the list from the message texts.
 * FormShow then preselects the saved connection, and RunModal runs the dialog. Each selection
 * turns the chosen item into choice_ through portChoiceForItem. The four std::function hooks
 * default to the platform calls, false and exec.
 */
#include "main/TfrmComPrtOpt.h"

#include "app/Utility.h"
#include "app/WindowPosition.h"
#include "platform/PortAvailability.h"
#include "platform/UsbPortNumbers.h"
#include "platform/UserRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int MaxComPort = 256;
constexpr int MsgModemViaCom = 123;
constexpr int MsgDirectViaCom = 124;
constexpr int MsgNone = 288;
} // namespace

TfrmComPrtOpt::TfrmComPrtOpt(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmComPrtOpt"));
    app::keepWindowPosition(this, QStringLiteral("CommCfg"));
    PortSel = new QComboBox(this);
    PortSel->setObjectName(QStringLiteral("PortSel"));
    DoneBtn = new QPushButton(QStringLiteral("OK"), this);
    DoneBtn->setObjectName(QStringLiteral("DoneBtn"));
    DoneBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    Form = new QLabel(QStringLiteral("Communications Source"), this);
    Form->setObjectName(QStringLiteral("Form"));
    // Form is never shown; its text only becomes the window title in FormShow.
    Form->setVisible(false);
    Form->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DoneBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PortSel);
    layout->addLayout(buttons);

    connect(DoneBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PortSel, &QComboBox::activated, this, &TfrmComPrtOpt::PortSelChange);

    PortAvailable = [](int n) { return platform::isComPortAvailable(n); };
    NumberUsbPorts = [] { platform::numberUsbSerialPorts(platform::UserRegistry::file()); };
    // Until replaced, portChoiceForItem is always told there is no GSM connection.
    GsmConnection = [] { return false; };
    RunModal = [](TfrmComPrtOpt& dlg) { return dlg.exec(); };
}

panellink::PortListTexts TfrmComPrtOpt::texts() const
{
    return {TUtility::GetMessageText(MsgModemViaCom), TUtility::GetMessageText(MsgDirectViaCom),
            TUtility::GetMessageText(MsgNone)};
}

bool TfrmComPrtOpt::ShowPortSelection()
{
    PortSel->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // USB adapters plugged in since the last list get their COM numbers now.
    if (NumberUsbPorts)
        NumberUsbPorts();
    QList<int> available;
    for (int n = 1; n <= MaxComPort; ++n) {
        // A null PortAvailable adds no port, so available stays empty.
        if (PortAvailable && PortAvailable(n)) {
            available << n;
            // Events are processed after each port found, so the window keeps responding during up
            // to 256 probes.
            QCoreApplication::processEvents();
        }
    }
    PortSel->addItems(panellink::buildPortList(available, texts()));
    QApplication::restoreOverrideCursor();
    FormShow();
    // Any result but Accepted, such as Cancel or closing the window, returns false. choice_ keeps
    // what FormShow or the last selection set.
    return RunModal(*this) == QDialog::Accepted;
}

void TfrmComPrtOpt::FormShow()
{
    setWindowTitle(Form->text());
    if (parentWidget())
        setPalette(parentWidget()->palette());
    const panellink::PortSettings& port = panellink::CommSettings().port;
    QStringList items;
    for (int i = 0; i < PortSel->count(); ++i)
        items << PortSel->itemText(i);
    const int index = panellink::portListIndexFor(items, port.ConnectionType, port.PortNumber, texts());
    if (index >= 0) {
        PortSel->setCurrentIndex(index);
        // OK without touching the list keeps the port in use.
        PortSelChange(index);
    } else {
        // With no list item matching the saved port, the saved settings stay the choice. The last
        // field is true only for a nonzero connection type.
        choice_ = panellink::PortChoice{port.ConnectionType, port.PortNumber, port.PortBaud, port.ConnectionType != 0};
    }
}

void TfrmComPrtOpt::PortSelChange(int index)
{
    // A null GsmConnection counts as no GSM.
    choice_ = panellink::portChoiceForItem(PortSel->itemText(index), index, texts(), GsmConnection && GsmConnection());
}
