#pragma once
// A test on the program's real windows (tools/program-harness).
#include "ScratchProgram.h"

#include <gtest/gtest.h>
#include <memory>

struct ProgramFixture : ::testing::Test {
    std::unique_ptr<ScratchProgram> program = std::make_unique<ScratchProgram>();
    QStringList& boxes = program->boxCaptions;
    QStringList& boxTexts = program->boxTexts;

    // Starts the program with the given user registry (empty: none).
    void start(const QString& registry = QString())
    {
        if (!registry.isEmpty())
            ASSERT_TRUE(program->writeRegistry(registry));
        ASSERT_TRUE(program->start());
    }
    TMainForm& form() const { return program->form(); }
    QString file(const QString& name) const { return program->file(name); }
};
