#include "link/modem/HayesModem.h"

namespace panellink {

// The link's view of the port: on a direct link the port itself, read
// directly; on a modem link what the modem hands on while it is online.
// Writes always go to the port.
class ModemDataLine : public platform::SerialLink {
public:
    explicit ModemDataLine(platform::SerialLink& port) : port_(port) {}

    bool open(const QString& device, const platform::LineSettings& settings, QString* error) override
    {
        buffer_.clear();
        return port_.open(device, settings, error);
    }
    void close() override { port_.close(); }
    bool isOpen() const override { return port_.isOpen(); }
    bool write(const QByteArray& block) override { return port_.write(block); }
    QByteArray readAll() override { return passThrough_ ? port_.readAll() : std::exchange(buffer_, {}); }
    void setDtr(bool on) override { port_.setDtr(on); }
    platform::Carrier carrier() const override { return carrierLost_ ? platform::Carrier::Absent : port_.carrier(); }
    void expect(int bytes) override { port_.expect(bytes); }

    // What the modem hands on; nothing once the link no longer has it.
    void deliver(const QByteArray& bytes)
    {
        if (bytes.isEmpty() || passThrough_)
            return;
        buffer_ += bytes;
        emit bytesArrived();
    }
    void setCarrierLost(bool lost) { carrierLost_ = lost; }
    // Passing through, the port's announcements are the line's own (the
    // modem connects them) and its reads go to the port.
    void setPassThrough(bool on)
    {
        passThrough_ = on;
        buffer_.clear();
    }

private:
    platform::SerialLink& port_;
    QByteArray buffer_;
    bool carrierLost_ = false;
    bool passThrough_ = true;
};

namespace {
// A response line longer than this is noise, not a response.
constexpr int MaxResponseLine = 128;
constexpr double TicksPerSecond = platform::TicksPerSecond;
} // namespace

HayesModem::HayesModem(platform::SerialLink& port, const platform::TickClock& clock, QObject* parent)
    : QObject(parent), port_(port), clock_(clock), line_(std::make_unique<ModemDataLine>(port))
{
    listen(false);
}

HayesModem::~HayesModem() = default;

platform::SerialLink& HayesModem::dataLine() { return *line_; }

void HayesModem::listen(bool on)
{
    // A direct link hears the port with no modem in between: the modem's
    // parser sees none of its bytes, and the line reads them itself.
    disconnect(portBytes_);
    portBytes_ = on ? connect(&port_, &platform::SerialLink::bytesArrived, this, &HayesModem::onPortBytes)
                    : connect(&port_, &platform::SerialLink::bytesArrived, line_.get(),
                              &platform::SerialLink::bytesArrived);
    line_->setPassThrough(!on);
}

void HayesModem::setEnabled(bool on)
{
    if (on != enabled_)
        listen(on);
    enabled_ = on;
    mode_ = Mode::Idle;
    commandPending_ = false;
    lineBuffer_.clear();
    line_->setCarrierLost(false);
}

void HayesModem::send(const QString& command) { port_.write(modemCommandBytes(command)); }

void HayesModem::startCommand(const QString& command)
{
    commandPending_ = true;
    commandDeadline_ = clock_.now() + commandTimeout_;
    send(command);
    emit working();
}

void HayesModem::configure() { startCommand(info_.Config); }
void HayesModem::initialize() { startCommand(info_.InitCmd); }

bool HayesModem::dial(const QString& number)
{
    if (!isDialString(number))
        return false;
    line_->setCarrierLost(false);
    mode_ = Mode::Dialling;
    countStart_ = clock_.now();
    lastCount_ = -1;
    send(info_.DialCmd + number.trimmed() + info_.DialTerm);
    emit working();
    return true;
}

void HayesModem::autoAnswer(int rings)
{
    line_->setCarrierLost(false);
    answerAfterRings_ = rings < 1 ? 1 : rings;
    rings_ = 0;
    mode_ = Mode::WaitingForRings;
    emit working();
}

void HayesModem::cancel()
{
    if (mode_ == Mode::Dialling || mode_ == Mode::Answering)
        send(info_.DialCncl);
    if (mode_ != Mode::Online)
        mode_ = Mode::Idle;
}

bool HayesModem::hangUp()
{
    mode_ = Mode::Idle;
    onlineTail_.clear();
    return port_.isOpen() && port_.write(modemCommandBytes(info_.Hangup));
}

int HayesModem::secondsLeft() const
{
    const int elapsed = static_cast<int>((clock_.now() - countStart_) / TicksPerSecond);
    return dialTimeoutSeconds_ - elapsed;
}

void HayesModem::tick()
{
    if (!enabled_)
        return;
    if (commandPending_ && clock_.now() >= commandDeadline_) {
        commandPending_ = false;
        postStatus(ModemStatus::CmdTimeout);
        post([this] { emit cmdTimedOut(); });
    }
    if (mode_ == Mode::Dialling || mode_ == Mode::Answering) {
        const int left = secondsLeft();
        const bool dialling = mode_ == Mode::Dialling;
        if (left <= 0) {
            // A modem abandons a dial when any character reaches it.
            send(QStringLiteral("^M"));
            mode_ = Mode::Idle;
            postStatus(dialling ? ModemStatus::DialTimeout : ModemStatus::AnswerTimeout);
            post([this, dialling] { dialling ? emit dialTimedOut() : emit answerTimedOut(); });
        } else if (left != lastCount_) {
            lastCount_ = left;
            postStatus(dialling ? ModemStatus::DialCount : ModemStatus::AnswerCount, QString::number(left));
        }
    }
    if (mode_ == Mode::Online && port_.carrier() == platform::Carrier::Absent)
        loseCarrier();
    deliver();
}

void HayesModem::onPortBytes()
{
    // A real port does not announce bytes again that arrive while one of
    // its handlers still runs (the ring's wait dispatches): they are read
    // here once the handlers are done, or they would wait for the next byte.
    for (QByteArray bytes = port_.readAll(); !bytes.isEmpty(); bytes = port_.readAll()) {
        if (mode_ == Mode::Online)
            watchOnlineData(bytes);
        else
            takeResponses(bytes);
        deliver();
    }
}

void HayesModem::deliverData(const QByteArray& bytes)
{
    // In order with the events: the link hears the panel only after the
    // program has taken the connection in (CONNECT and the panel's first
    // frame may come in one read).
    if (!bytes.isEmpty())
        post([this, bytes] { line_->deliver(bytes); });
}

void HayesModem::watchOnlineData(const QByteArray& bytes)
{
    // A modem that loses the line says so in the data stream; a pseudo-
    // terminal has no carrier line to tell it otherwise.
    const QByteArray marker = info_.Carrier.toLatin1();
    const QByteArray seen = onlineTail_ + bytes;
    const qsizetype at = marker.isEmpty() ? -1 : seen.indexOf(marker);
    if (at < 0) {
        deliverData(bytes);
        onlineTail_ = seen.right(marker.size());
        return;
    }
    const qsizetype fromNew = at - onlineTail_.size();
    if (fromNew > 0)
        deliverData(bytes.left(fromNew));
    loseCarrier();
}

void HayesModem::loseCarrier()
{
    mode_ = Mode::Idle;
    onlineTail_.clear();
    // After the data that came before it.
    post([this] { line_->setCarrierLost(true); });
    postStatus(ModemStatus::ModemNoCarrier);
    post([this] { emit noCarrier(); });
}

void HayesModem::takeResponses(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (mode_ == Mode::Online) {
            // The rest of the batch after CONNECT is the panel's data.
            watchOnlineData(bytes.mid(i));
            return;
        }
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            const QByteArray line = lineBuffer_.trimmed();
            lineBuffer_.clear();
            if (!line.isEmpty())
                handleLine(line);
        } else if (lineBuffer_.size() < MaxResponseLine) {
            lineBuffer_ += c;
        }
    }
}

void HayesModem::handleLine(const QByteArray& line)
{
    if (line.toUpper().startsWith("AT"))
        return; // the modem's echo of our command
    const auto is = [&line](const QString& response) {
        const QByteArray r = response.trimmed().toLatin1();
        return !r.isEmpty() && line.startsWith(r);
    };
    const bool waitingForConnect = mode_ == Mode::Dialling || mode_ == Mode::Answering;
    if (is(info_.Connect)) {
        postStatus(ModemStatus::ModemConnect, QString::fromLatin1(line.mid(info_.Connect.trimmed().size()).trimmed()));
        if (waitingForConnect) {
            mode_ = Mode::Online;
            onlineTail_.clear();
            line_->setCarrierLost(false);
            post([this] { emit connected(); });
        }
        return;
    }
    static constexpr struct {
        QString ModemInfo::*response;
        ModemStatus status;
    } failures[] = {
        {&ModemInfo::Tone, ModemStatus::ModemNoDialTone}, {&ModemInfo::Carrier, ModemStatus::ModemNoCarrier},
        {&ModemInfo::Busy, ModemStatus::ModemBusy},       {&ModemInfo::Voice, ModemStatus::ModemVoice},
    };
    for (const auto& f : failures) {
        if (!is(info_.*f.response))
            continue;
        postStatus(f.status);
        if (mode_ == Mode::Dialling) {
            mode_ = Mode::Idle;
            post([this, s = static_cast<int>(f.status)] { emit dialFailed(s); });
        } else if (mode_ == Mode::Answering) {
            mode_ = Mode::WaitingForRings;
            rings_ = 0;
        }
        return;
    }
    if (is(info_.Error)) {
        postStatus(ModemStatus::ModemError);
        if (commandPending_) {
            commandPending_ = false;
            post([this] { emit modemError(); });
        } else if (mode_ == Mode::Dialling) {
            mode_ = Mode::Idle;
            post([this] { emit dialFailed(static_cast<int>(ModemStatus::ModemError)); });
        }
        return;
    }
    if (is(info_.Ring)) {
        postStatus(ModemStatus::ModemRing);
        if (mode_ == Mode::WaitingForRings && ++rings_ >= answerAfterRings_) {
            mode_ = Mode::Answering;
            countStart_ = clock_.now();
            lastCount_ = -1;
            send(info_.Answer);
        }
        return;
    }
    if (is(info_.OKMsg)) {
        postStatus(ModemStatus::ModemOK);
        if (commandPending_) {
            commandPending_ = false;
            post([this] { emit modemOk(); });
        }
    }
}

void HayesModem::postStatus(ModemStatus s, const QString& data)
{
    post([this, s, data] { emit status(static_cast<int>(s), data); });
}

void HayesModem::post(std::function<void()> event) { events_.push_back(std::move(event)); }

void HayesModem::deliver()
{
    // A handler that waits (dispatching) lets the next events through from
    // inside its wait, in order, as the port's own events would come: a
    // connection made during the ring's wait must be known before the
    // panel's first frame arrives.
    while (!events_.empty()) {
        auto event = std::move(events_.front());
        events_.pop_front();
        event();
    }
}

} // namespace panellink
