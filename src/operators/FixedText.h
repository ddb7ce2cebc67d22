#pragma once
#include <QByteArray>
#include <array>
#include <cstring>

namespace operators {

// A stored text of the operator entry: one length byte and N character bytes.
// The bytes after the text are kept as read, so a record travels back to the
// store exactly as it came.
template <int N>
class FixedText {
public:
    static constexpr int Size = N + 1;

    QByteArray text() const
    {
        const int n = length_ <= N ? length_ : N;
        return QByteArray(chars_.data(), n);
    }

    // Writes the length and the characters only; a longer text is cut to N.
    void setText(const QByteArray& text)
    {
        const int n = text.size() < N ? int(text.size()) : N;
        length_ = static_cast<unsigned char>(n);
        std::memcpy(chars_.data(), text.constData(), size_t(n));
    }

    void readFrom(const char* bytes)
    {
        length_ = static_cast<unsigned char>(bytes[0]);
        std::memcpy(chars_.data(), bytes + 1, N);
    }

    void writeTo(char* bytes) const
    {
        bytes[0] = static_cast<char>(length_);
        std::memcpy(bytes + 1, chars_.data(), N);
    }

private:
    unsigned char length_ = 0;
    std::array<char, N> chars_{};
};

} // namespace operators
