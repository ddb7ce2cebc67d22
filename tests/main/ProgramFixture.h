#pragma once
// The program's real windows, created as the program entry creates them, in
// a scratch program folder with a scratch user registry, logged in as an
// operator with the given rights.
#include "operators/LoginRecord.h"
#include "support/TempDir.h"

#include <QString>
#include <gtest/gtest.h>

class TMainForm;

struct ProgramFixture : ::testing::Test {
    TempDir dir;
    QString savedCwd;
    operators::LoginRecord installer;
    QStringList boxes;     // captions of the message boxes shown
    QStringList boxTexts;  // and their texts

    void SetUp() override;
    void TearDown() override;

    // Creates the windows and runs the main window's start-up with a login
    // that succeeds. registry: lines written to the user registry first.
    void start(const QString& registry = QString());
    TMainForm& form() const;
};
