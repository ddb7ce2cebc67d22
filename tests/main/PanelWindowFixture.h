#pragma once
// The main window with its session on a serial-port double, talking to the
// in-process simulated panel on a virtual clock. An installer with every
// right but translation is logged in, the link is direct on COM1 and the
// configuration is of data version 1C and carries the panel's access code.
#include "InstallerSession.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "config/model/SectionRegistry.h"
#include "image/PanelImage.h"
#include "link/CommSettings.h"
#include "main/MainForm.h"
#include "main/SessionLink.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "panel-sim/SimulatedPanel.h"
#include "platform/SerialLink.h"
#include "platform/TickClock.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

struct PanelWindowFixture : ::testing::Test {
    platform::VirtualClock* clock = new platform::VirtualClock;         // the session takes both
    platform::SerialLinkDouble* port = new platform::SerialLinkDouble;
    panelsim::SimulatedPanel panel{0x1C};
    std::unique_ptr<TMainForm> form;
    operators::LoginRecord installer;
    QString programDir; // the window's program folder when set

    void SetUp() override
    {
        PrepareSession();
        OpenWindow();
    }
    // The settings above; a fixture may change them before OpenWindow.
    void PrepareSession()
    {
        InitialiseAllSections(true);
        logInInstallerOnCom1(installer, 2);
        std::copy(panel.accessCode().begin(), panel.accessCode().end(), SiteCode.begin());
    }
    // The window and its session, then the port opened to the panel;
    // beforePortOpens runs once the session is installed.
    void OpenWindow(const std::function<void()>& beforePortOpens = {})
    {
        form = std::make_unique<TMainForm>();
        if (!programDir.isEmpty())
            form->ProgramDir = programDir;
        form->Session = new SessionLink(form.get(), port, clock);
        form->InstallSession();
        if (beforePortOpens)
            beforePortOpens();
        port->setSink([this](const QByteArray& b) { panel.receive(b, clock->now()); });
        form->ConfigurePort();
    }
    void TearDown() override
    {
        form.reset();
        operators::Operators().currentLogin = nullptr;
        panellink::CommSettings() = panellink::CommSettingsValues{};
        TUtility::setMessageBoxAnswerer(nullptr);
        ReleaseCurrentPanel();
        InitialiseAllSections(true);
    }

    panellink::LinkState& state() { return form->Session->state(); }
    bool idle() { return state().ActiveCommand == 0 && state().PendingCommand == 0; }
    // Link ticks: the clock moves, what the panel has sent by then arrives, the link runs.
    void step(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            clock->advance(1);
            const QByteArray due = panel.takeDue(clock->now());
            if (!due.isEmpty())
                port->inject(due);
            form->ComPortTriggerTimer();
        }
    }
    bool stepUntil(const std::function<bool()>& done, int limit = 20000)
    {
        for (int i = 0; i < limit && !done(); ++i)
            step();
        return done();
    }
    // Start, until the session is up and the link idle.
    bool connect()
    {
        form->btnStartClick();
        return stepUntil([this] { return state().InSession && idle(); }, 400);
    }
};
