#pragma once
#include <QString>

class QFileDevice;

namespace platform {

// Why a call of the system failed, in the current language: the reasons a
// user meets (a full disk, a lack of rights, a read-only disk, ...) are
// messages of the table; any other keeps its number beside the system's words.
QString systemErrorText(int err);

// Why an operation of a QFile failed. The system's reason is taken from
// errno, which the failing call leaves set; without one, the kind of failure.
QString fileErrorText(const QFileDevice& file, int err);

} // namespace platform
