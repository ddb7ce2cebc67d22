/*
 * Builds a fixed legend of the special dial-string characters: each character sits beside its
 * meaning in a two-column grid. A Close button accepts the dialog. FormShow only takes on the main
 * window's colour.
 */
#include "main/TfrmHelp.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHelp::TfrmHelp(QWidget* owner)
    : app::TranslatableDialog(QStringLiteral("Dial String Help"), QStringLiteral("TfrmHelp"), QStringLiteral("TfrmHelp"),
                              QStringLiteral("TfrmHelp"), owner)
{
    setObjectName(QStringLiteral("frmHelp"));
    // Each row holds a character and its meaning, and the loop below assumes exactly five rows.
    static const char* const legend[5][2] = {{"#", "Send # Character"},
                                             {"*", "Send * Character"},
                                             {"-", "2.5 Sec Pause"},
                                             {"W", "Wait for second dial tone"},
                                             {"=", "5 sec Pause"}};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        auto* c = new QLabel(QString::fromLatin1(legend[i][0]), this);
        // Characters get odd label names and meanings get even ones. Row 2 ("-") gets Label5 and
        // Label6.
        c->setObjectName(QStringLiteral("Label%1").arg(2 * i + 1));
        auto* m = new QLabel(QString::fromLatin1(legend[i][1]), this);
        m->setObjectName(QStringLiteral("Label%1").arg(2 * i + 2));
        grid->addWidget(c, i, 0);
        grid->addWidget(m, i, 1);
    }
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(app::centredButtonRow(btnClose));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmHelp::FormShow() { app::takeMainWindowColour(this); }
