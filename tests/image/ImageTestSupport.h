/*
 * Gives each image test cleared records, an access code of all 0xFF and a fresh global image
 * environment whose callbacks read and write this fixture's fields. Tests therefore set tracing or
 * accessCode before Pack or Unpack and then inspect traceLines, accessCode and panelClock. Panel
 * checksums come from a fixed rule instead of a panel. TearDown releases the current panel and
 * resets the environment, so no callback outlives the fixture.
 */
#pragma once
#include "image/ImageEnvironment.h"
#include "image/PanelImage.h"
#include "image/RecordBytes.h"
#include "config/model/SectionRegistry.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstring>

// Clears the sections and installs a recording environment for one test, and
// puts the program-wide image state back afterwards.
class ImageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearSections();
        accessCode.fill(0xFF);
        ImageEnvironment& env = imageEnvironment();
        env = ImageEnvironment{};
        env.tracingOn = [this] { return tracing; };
        env.writeTraceLog = [this](const QString& l) { traceLines << l; };
        env.accessCode = [this] { return accessCode; };
        env.setAccessCode = [this](const AccessCodeBytes& c) { accessCode = c; };
        env.panelClock = [this] { return panelClock; };
        env.setPanelClock = [this](const ClockRecordBytes& c) { panelClock = c; };
        // Block n reports 0x1100 + n, so block 2 gives 0x1102, the values the trace tests expect
        // on the Panel line.
        env.panelBlockCrc = [](int block) { return static_cast<std::uint16_t>(0x1100 + block); };
    }
    void TearDown() override
    {
        ReleaseCurrentPanel();
        imageEnvironment() = ImageEnvironment{};
    }

    // Every current record all zero bytes (empty texts).
    static void clearSections()
    {
        const auto clear = [](auto& section) { std::memset(section.Current().data(), 0, sizeof(section.Current())); };
        clear(Users), clear(AccessGroups), clear(ZoneGroups), clear(Zones), clear(Areas), clear(Outputs);
        clear(Keypads), clear(TimeZones), clear(PhoneNumbers), clear(Scenarios), clear(DiallerOptions);
        clear(MiscOptions);
    }
    static std::uint8_t* rec(RecordKind kind, int index) { return imageRecords().record(kind, index); }

    // The callbacks read these fields when called, so changes made during a test take effect.
    bool tracing = false;
    QStringList traceLines;
    AccessCodeBytes accessCode{};
    ClockRecordBytes panelClock{};
};
