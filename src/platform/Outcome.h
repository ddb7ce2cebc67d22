#pragma once
#include <QString>

#include <utility>

namespace platform {

// What became of an operation that writes or opens something, as one value:
// done; refused by the one that has the say of it (a box has told the user,
// or a check the caller gave refused it); or failed, with the reason still to
// tell. A failure is told once, where the operation's box is; a refusal is
// never told again, and a done one tells nothing.
class [[nodiscard]] Outcome {
    enum class Status { Done, Refused, Failed };

public:
    static Outcome done() { return Outcome(Status::Done, {}); }
    static Outcome refused() { return Outcome(Status::Refused, {}); }
    // A failure without a reason of its own is told as a failed operation.
    static Outcome failed(const QString& reason);

    bool isDone() const { return status_ == Status::Done; }
    bool isRefused() const { return status_ == Status::Refused; }
    bool isFailed() const { return status_ == Status::Failed; }
    // Why it failed: empty unless it did.
    const QString& reason() const { return reason_; }

protected:
    Outcome(Status status, QString reason) : status_(status), reason_(std::move(reason)) {}

private:
    Status status_;
    QString reason_;
};

} // namespace platform
