#pragma once
#include "platform/SafeFile.h"

#include <QByteArray>
#include <QString>

namespace platform {

enum class ReplaceOutcome { Replaced, Refused, Failed };

// Puts the flushed temporary file in the target's place once `options.replaces`
// accepts the target, and accepts again what the replace took out of its
// place: swapped out where the file system swaps two names, else moved out
// first, with ours put in after by a call that never replaces. A refusal
// puts back what came out. Refused removes the temporary file (closing `fd`,
// which is then -1); Failed leaves it, with the error number in error().
// `fd` is the temporary file's descriptor; where ours is put in by a second
// name, it is opened again at the target's name before the temporary name
// goes, and so is the old file's lock (`options.lock`) where it goes back.
class CheckedReplace {
public:
    CheckedReplace(const QByteArray& temp, const QByteArray& target, const QString& path, int& fd,
                   const WriteOptions& options)
        : temp_(temp), target_(target), path_(path), fd_(fd), options_(options)
    {
    }

    ReplaceOutcome run(const std::function<void(WriteOptions::ForTests::Moment)>& moment);

    int error() const { return error_; }
    bool wentAside() const { return wentAside_; }
    // Whether the old file was taken out of its place and put back there.
    bool putBack() const { return putBack_; }
    // Once Replaced: the old file, out of the target's place under a name of
    // ours, to be removed once no descriptor of ours holds it open (a name
    // removed while its file is open is kept hidden by FUSE for as long).
    const QByteArray& oldFile() const { return oldFile_; }

private:
    bool ask(const QByteArray& file, ReplaceCheck check);
    bool ask(const QString& file, ReplaceCheck check);
    ReplaceOutcome refused();
    ReplaceOutcome failed(int err);
    ReplaceOutcome goneMeanwhile();
    ReplaceOutcome aside(ReplaceAside::AtPath atPath, const QByteArray& file, int err, const QByteArray& alsoKept = {});
    ReplaceOutcome checkSwapped();
    ReplaceOutcome moveOutAndIn();
    ReplaceOutcome moveBack(const QByteArray& out);
    ReplaceOutcome putBack(const QByteArray& out);
    // Closes the temporary file and removes it: closed first, it is not kept hidden.
    void dropTemp();

    QByteArray temp_;
    QByteArray target_;
    QString path_;
    int& fd_;
    const WriteOptions& options_;
    int error_ = 0;
    bool wentAside_ = false;
    bool putBack_ = false;
    QByteArray oldFile_;
};

} // namespace platform
