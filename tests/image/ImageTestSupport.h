#pragma once
#include "image/ImageEnvironment.h"
#include "image/PanelImage.h"
#include "image/PlainRecordBytes.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

// Installs fresh records and a recording environment for one test, and
// puts the program-wide image state back afterwards.
class ImageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        useRecords(std::make_unique<PlainRecordBytes>());
        accessCode.fill(0xFF);
        ImageEnvironment& env = imageEnvironment();
        env = ImageEnvironment{};
        env.tracingOn = [this] { return tracing; };
        env.writeTraceLog = [this](const QString& l) { traceLines << l; };
        env.accessCode = [this] { return accessCode; };
        env.setAccessCode = [this](const AccessCodeBytes& c) { accessCode = c; };
        env.panelClock = [this] { return panelClock; };
        env.setPanelClock = [this](const ClockRecordBytes& c) { panelClock = c; };
        env.panelBlockCrc = [](int block) { return static_cast<std::uint16_t>(0x1100 + block); };
    }
    void TearDown() override
    {
        ReleaseCurrentPanel();
        setImageRecords(nullptr);
        imageEnvironment() = ImageEnvironment{};
    }

    void useRecords(std::unique_ptr<RecordBytes> r)
    {
        records = std::move(r);
        setImageRecords(records.get());
    }
    std::uint8_t* rec(RecordKind kind, int index) { return records->record(kind, index); }

    std::unique_ptr<RecordBytes> records;
    bool tracing = false;
    QStringList traceLines;
    AccessCodeBytes accessCode{};
    ClockRecordBytes panelClock{};
};
