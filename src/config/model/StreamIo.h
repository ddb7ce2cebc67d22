#pragma once
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace config {

// Reads a byte stream from outside. Every read checks what is left first: a
// read that would pass the end takes nothing, leaves the position where it was
// and marks the reader failed, so callers test once at the end of a chunk.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> data) : data_(data) {}
    explicit StreamReader(const std::vector<std::uint8_t>& data) : data_(data) {}
    explicit StreamReader(const QByteArray& data)
        : data_(reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size()))
    {
    }
    // The reader keeps no copy: it must not outlive the bytes it reads.
    StreamReader(QByteArray&&) = delete;
    StreamReader(std::vector<std::uint8_t>&&) = delete;

    std::size_t position() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    bool failed() const { return failed_; }
    bool ok() const { return !failed_; }

    // Copies n bytes into dst, or nothing at all when fewer than n are left.
    bool read(void* dst, std::size_t n);
    bool skip(std::size_t n);
    // Moves back over bytes already read (a header peeks at a signature).
    bool stepBack(std::size_t n);

    bool readU8(std::uint8_t& v) { return read(&v, 1); }
    bool readU16(std::uint16_t& v);
    bool readI32(std::int32_t& v);

    // The next n bytes without copying them; empty (and failed) when fewer are left.
    std::span<const std::uint8_t> take(std::size_t n);
    // Every byte left, up to the end.
    std::span<const std::uint8_t> takeRest();

private:
    bool fail()
    {
        failed_ = true;
        return false;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Appends to a growing byte buffer.
class StreamWriter {
public:
    void write(const void* src, std::size_t n);
    void writeU8(std::uint8_t v) { bytes_.push_back(v); }
    void writeU16(std::uint16_t v);
    void writeI32(std::int32_t v);
    void writeZeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    QByteArray toByteArray() const
    {
        return QByteArray(reinterpret_cast<const char*>(bytes_.data()), static_cast<qsizetype>(bytes_.size()));
    }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace config
