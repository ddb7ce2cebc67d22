#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A text of at most N single-byte characters behind one length byte, exactly as
// records keep it in files and in memory. Assigning writes the length byte and
// the characters only: whatever lies after the text stays, travels into files
// and takes part in the unchanged-comparison of the sections.
template <std::size_t N>
struct SmallString {
    static_assert(N >= 1 && N <= 255, "a length byte counts at most 255 characters");
    static constexpr std::size_t Capacity = N;

    std::uint8_t length;
    char chars[N];

    SmallString& operator=(std::string_view text)
    {
        const std::size_t n = text.size() < N ? text.size() : N;
        length = static_cast<std::uint8_t>(n);
        if (n != 0)
            std::memcpy(chars, text.data(), n);
        return *this;
    }

    // The length as stored may be damaged: never show more than the field holds.
    std::size_t size() const { return length < N ? length : N; }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return std::string_view(chars, size()); }
    std::string str() const { return std::string(view()); }
    bool operator==(std::string_view text) const { return view() == text; }

    // Cuts a stored length that claims more than the field holds.
    void clampLength()
    {
        if (length > N)
            length = static_cast<std::uint8_t>(N);
    }
};

static_assert(sizeof(SmallString<100>) == 101);
static_assert(sizeof(SmallString<16>) == 17);
static_assert(sizeof(SmallString<6>) == 7);
static_assert(alignof(SmallString<100>) == 1);
