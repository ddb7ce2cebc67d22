/*
 * Implements the about box: a fixed-size dialog with a coloured heading, a build line, two
 * notices, a link label and a Done button. The link opens a fixed address through an event filter
 * on the label, never its displayed text. On show it restores its translated texts, takes the main
 * window's colour and the form font, and builds the heading and build line from the program file's
 * version, falling back to translated messages when there is no version.
 */
#include "app/TfrmAbout.h"

#include "app/FormServices.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int MsgBuild = 10;
constexpr int MsgNoVersion = 11;
constexpr int MsgProductName = 167;
}

TfrmAbout::TfrmAbout(QWidget* parent)
    : TranslatableDialog(QStringLiteral("About Corvane"), QStringLiteral("About"), QString(),
                         QStringLiteral("TfrmAbout"), parent)
    , HdngLab(new QLabel(QStringLiteral("Corvane"), this))
    , BldLab(new QLabel(QStringLiteral("Build"), this))
    , lblNotice1(new QLabel(QStringLiteral("Programming software for 64 zone Corvane alarm panels."), this))
    , lblNotice2(new QLabel(QStringLiteral("Copyright (C) Corvane. All rights reserved."), this))
    , URL(new QLabel(QStringLiteral("www.corvane.example"), this))
    , DoneBtn(new QPushButton(QStringLiteral("Done"), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    // Fixed size, with a title bar but no system buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    HdngLab->setObjectName(QStringLiteral("HdngLab"));
    BldLab->setObjectName(QStringLiteral("BldLab"));
    lblNotice1->setObjectName(QStringLiteral("lblNotice1"));
    lblNotice2->setObjectName(QStringLiteral("lblNotice2"));
    URL->setObjectName(QStringLiteral("URL"));
    DoneBtn->setObjectName(QStringLiteral("DoneBtn"));

    QFont heading = HdngLab->font();
    heading.setPointSize(16);
    heading.setBold(true);
    HdngLab->setFont(heading);
    HdngLab->setAlignment(Qt::AlignCenter);
    HdngLab->setAutoFillBackground(true);
    QPalette hp = HdngLab->palette();
    hp.setColor(QPalette::Window, QColor(0, 0, 128));
    hp.setColor(QPalette::WindowText, Qt::white);
    HdngLab->setPalette(hp);
    HdngLab->setMinimumHeight(48);
    QPalette up = URL->palette();
    up.setColor(QPalette::WindowText, Qt::blue);
    URL->setPalette(up);
    QFont link = URL->font();
    link.setUnderline(true);
    URL->setFont(link);
    URL->setCursor(Qt::PointingHandCursor);
    // The tooltip shows the real target, whatever a language file puts in the caption.
    URL->setToolTip(LinkTarget().toString());

    auto* buttons = app::centredButtonRow(DoneBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HdngLab);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 8);
    for (QLabel* label : {BldLab, lblNotice1, lblNotice2, URL}) {
        label->setAlignment(Qt::AlignCenter);
        body->addWidget(label);
    }
    layout->addLayout(body);
    layout->addLayout(buttons);

    // Done is the only button and closes the dialog with ResultOk.
    connect(DoneBtn, &QPushButton::clicked, this, [this] { done(app::ResultOk); });
    URL->installEventFilter(this);
}

QUrl TfrmAbout::LinkTarget()
{
    return QUrl(QStringLiteral("https://www.corvane.example/"));
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the link is consumed; every other event goes to the base
    // dialog's filter.
    if (watched == URL && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QDesktopServices::openUrl(LinkTarget());
        return true;
    }
    return TranslatableDialog::eventFilter(watched, event);
}

void TfrmAbout::FormShow()
{
    app::FormServices& services = app::formServices();
    services.restoreTextState(this, captionSection_, hintSection_);
    // The title is read after the restore, so it takes the translated caption.
    setWindowTitle(Form->text());
    app::takeMainWindowColour(this);
    services.applyFormFont(this);
    // With version "2.1", the build line becomes message 10 + " 2.1" and the heading the program
    // name + " 2.1". These set texts replace whatever the restore put in both labels.
    if (const std::optional<QString> version = services.fileVersion()) {
        BldLab->setText(services.messageText(MsgBuild) + QLatin1Char(' ') + *version);
        HdngLab->setText(services.programName() + QLatin1Char(' ') + *version);
    } else {
        HdngLab->setText(services.messageText(MsgProductName));
        BldLab->setText(services.messageText(MsgNoVersion));
    }
    // Sized before centring, so the centring uses the final size.
    adjustSize();
    app::centreOnOwner(this);
}
