#pragma once
#include <QString>

// What became of a store entry that its owner could not use, before the
// owner's defaults take its place.
struct KeptEntry {
    enum Outcome {
        NoEntry, // there was nothing stored under that name
        Kept,    // its bytes are in `file`, beside the store
        Failed,  // it could not be kept (`error`): do not write over it
    };
    Outcome outcome = NoEntry;
    QString file;
    QString error;

    // The system log's line for it; empty when there was no entry.
    QString logText(const QString& entryName) const;
};
