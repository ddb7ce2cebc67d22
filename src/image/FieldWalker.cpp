/*
 * Implements the field rules that move each record field to or from its place in the image, with
 * the direction (pack, unpack or list) chosen at construction. Every rule reaches image bytes
 * through image(), which throws std::logic_error when the span lies outside the image. Likewise,
 * rec() checks record indexes against the section's shape, so a map that does not fit throws
 * instead of indexing past the buffers. List mode copies no bytes; it only appends lines to
 * listing_, tagged with the block set by beginBlock. Record words are little-endian, and value
 * conversions come from the code converters.
 */
#include "image/FieldWalker.h"

#include <QString>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int ListingNameColumn = 25;

// Multi-byte record and image values are little-endian: low byte first.
std::uint16_t readLe16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void writeLe16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// The four bytes are assembled unsigned and cast once, so a top byte of 0x80 or more gives a
// negative value without shifting into the sign bit.
std::int32_t readLe32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
                                     | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

void writeLe32(std::uint8_t* p, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

} // namespace

std::string ReadRecordText(const std::uint8_t* field, int capacity)
{
    // The length byte is capped at capacity, so a length byte of 200 with capacity 20 reads only
    // 20 characters.
    const int length = std::min<int>(field[0], capacity);
    return std::string(reinterpret_cast<const char*>(field + 1), static_cast<std::size_t>(length));
}

void WriteRecordText(std::uint8_t* field, int capacity, const std::string& text)
{
    // Longer text is cut to capacity; the field needs capacity + 1 bytes.
    const int length = std::min<int>(static_cast<int>(text.size()), capacity);
    field[0] = static_cast<std::uint8_t>(length);
    std::memcpy(field + 1, text.data(), static_cast<std::size_t>(length));
}

std::uint8_t ImageUserType(std::uint8_t dataVersion, int index, std::uint8_t type)
{
    // Only data version 0x1C remaps types. Index counts from 0, so index 20 is the 21st user.
    if (dataVersion != 0x1C)
        return type;
    if (index <= 20)
        return 0;
    return type == 1 ? 1 : 0;
}

FieldWalker::FieldWalker(Mode mode, std::uint8_t dataVersion, std::uint8_t* image, int imageSize, RecordBytes& records)
    : mode_(mode), version_(dataVersion), image_(image), imageSize_(imageSize), records_(records),
      blockTag_(QStringLiteral("CRC0_DATA"))
{
}

std::uint8_t* FieldWalker::image(int offset, int size)
{
    // The field maps are fixed tables; a field outside the image is a fault
    // of this code, never of outside data.
    if (offset < 0 || size < 0 || offset + size > imageSize_)
        throw std::logic_error("image field outside the image");
    return image_ + offset;
}

std::uint8_t* FieldWalker::rec(RecordKind kind, int index)
{
    // The bound comes from the record section's shape, not from how many repetitions a table
    // walks, so a table with more repetitions than records throws here.
    if (index < 0 || index >= ShapeOf(kind).count)
        throw std::logic_error("record index outside the section");
    return records_.record(kind, index);
}

void FieldWalker::line(const QString& text, int offset, int index)
{
    // Example: "CRC0_DATA,Scan_Sense" at offset 0x5C is padded to 25 columns and followed by " :
    // 005C"; a heading for index 3 adds " (03)". Longer names are not cut.
    QString l = text.leftJustified(ListingNameColumn) + QString::asprintf(" : %04X", static_cast<unsigned>(offset));
    if (index >= 0)
        l += QString::asprintf(" (%02d)", index);
    listing_ << l;
}

void FieldWalker::beginBlock(int block, int offset)
{
    // The tag is set in every mode, so later name() lines carry the current block even though
    // block 0 writes no opening line.
    blockTag_ = QStringLiteral("CRC%1_DATA").arg(block);
    if (mode_ == Mode::List && block > 0)
        line(QStringLiteral("EEPROM,Crc%1_Data").arg(block), offset);
}

void FieldWalker::name(int offset, const char* fieldName)
{
    if (mode_ == Mode::List)
        line(blockTag_ + ',' + QLatin1String(fieldName), offset);
}

void FieldWalker::heading(int offset, const char* fieldName, int index, const char* tag, int indent)
{
    if (mode_ == Mode::List)
        line(QString(indent, ' ') + (tag ? QString::fromLatin1(tag) : blockTag_) + ',' + QLatin1String(fieldName), offset, index);
}

void FieldWalker::subName(int offset, const char* tag, const char* fieldName, int indent)
{
    if (mode_ == Mode::List)
        line(QString(indent, ' ') + QLatin1String(tag) + ',' + QLatin1String(fieldName), offset);
}

void FieldWalker::u8(int offset, std::uint8_t* field)
{
    bytes(offset, 1, field);
}

void FieldWalker::bytes(int offset, int size, std::uint8_t* field)
{
    // List mode falls through both branches, so no image span is checked or copied.
    if (mode_ == Mode::Pack)
        std::memcpy(image(offset, size), field, static_cast<std::size_t>(size));
    else if (mode_ == Mode::Unpack)
        std::memcpy(field, image(offset, size), static_cast<std::size_t>(size));
}

void FieldWalker::u16(int offset, std::uint8_t* field)
{
    bytes(offset, 2, field);
}

void FieldWalker::timesTen(int offset, std::uint8_t* field)
{
    // The record holds the plain value as a 16-bit little-endian word; the image holds it times
    // ten.
    if (mode_ == Mode::Pack)
        writeLe16(image(offset, 2), PackTimesTen(readLe16(field)));
    else if (mode_ == Mode::Unpack)
        writeLe16(field, UnpackTimesTen(readLe16(image(offset, 2))));
}

void FieldWalker::timeOfDay(int offset, std::uint8_t* field)
{
    // The record keeps seconds since midnight in four signed bytes, while the image keeps minutes
    // in two, so the two sides differ in width.
    if (mode_ == Mode::Pack)
        writeLe16(image(offset, 2), PackTimeOfDay(readLe32(field)));
    else if (mode_ == Mode::Unpack)
        writeLe32(field, UnpackTimeOfDay(readLe16(image(offset, 2))));
}

void FieldWalker::bits(int offset, const std::array<std::uint8_t*, 8>& flags)
{
    if (mode_ == Mode::Pack) {
        // Packing builds the whole byte from zero, so bits with a null flag are always written as
        // 0, and any nonzero record byte sets its bit.
        std::uint8_t b = 0;
        for (int i = 0; i < 8; ++i)
            if (flags[i] && *flags[i] != 0)
                b = static_cast<std::uint8_t>(b | (1u << i));
        *image(offset) = b;
    } else if (mode_ == Mode::Unpack) {
        const std::uint8_t b = *image(offset);
        // Unpacking stores 0 or 1 and leaves the record bytes of unused bits untouched.
        for (int i = 0; i < 8; ++i)
            if (flags[i])
                *flags[i] = (b >> i) & 1;
    }
}

void FieldWalker::bitRun(int offset, std::uint8_t* first, int count)
{
    std::array<std::uint8_t*, 8> flags{};
    // Flags past count, and any past the eighth, stay null: bitRun(offset, p, 5) packs bits 5 to 7
    // as 0.
    for (int i = 0; i < count && i < 8; ++i)
        flags[i] = first + i;
    bits(offset, flags);
}

void FieldWalker::code42(int offset, std::uint8_t* field)
{
    if (mode_ == Mode::Pack)
        *image(offset) = PackCode42(*field);
    else if (mode_ == Mode::Unpack)
        *field = UnpackCode42(*image(offset));
}

void FieldWalker::accountCode(int offset, std::uint8_t* field)
{
    // The record keeps the code as one little-endian word; the image takes four digit bytes.
    if (mode_ == Mode::Pack)
        PackAccountCode(readLe16(field), image(offset, 4));
    else if (mode_ == Mode::Unpack)
        writeLe16(field, UnpackAccountCode(image(offset, 4)));
}

void FieldWalker::dialString(int offset, int size, std::uint8_t* text, int capacity, DigitMap map)
{
    // The record text's length byte bounds what is packed. Unpacking rewrites the length byte and
    // as many characters as the image string yields, up to capacity.
    if (mode_ == Mode::Pack)
        PackDialString(ReadRecordText(text, capacity), map, image(offset, size), static_cast<std::size_t>(size));
    else if (mode_ == Mode::Unpack)
        WriteRecordText(text, capacity, UnpackDialString(image(offset, size), static_cast<std::size_t>(size), map));
}

void FieldWalker::decimalDigits(int offset, int size, std::uint8_t* text, int capacity)
{
    if (mode_ == Mode::Pack)
        PackDecimalDigits(ReadRecordText(text, capacity), image(offset, size), static_cast<std::size_t>(size));
    else if (mode_ == Mode::Unpack)
        WriteRecordText(text, capacity, UnpackDecimalDigits(image(offset, size), static_cast<std::size_t>(size)));
}
