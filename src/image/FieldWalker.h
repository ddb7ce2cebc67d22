#pragma once
#include "image/CodeConverters.h"
#include "image/RecordBytes.h"

#include <QStringList>

#include <array>
#include <cstdint>

// Walks the fields of an image in image order. Each field rule is written
// once and runs both ways: packing writes the image from the record field,
// unpacking writes the record field from the image; listing only names the
// field and its offset for "Offsets.dta". Offsets are from the image start.
class FieldWalker {
public:
    enum class Mode { Pack, Unpack, List };

    FieldWalker(Mode mode, std::uint8_t dataVersion, std::uint8_t* image, int imageSize, RecordBytes& records);

    Mode mode() const { return mode_; }
    bool packing() const { return mode_ == Mode::Pack; }
    bool unpacking() const { return mode_ == Mode::Unpack; }
    std::uint8_t version() const { return version_; }
    bool is1A() const { return version_ == 0x1A; }
    std::uint8_t* image(int offset, int size = 1);
    std::uint8_t* rec(RecordKind kind, int index);

    // Listing. Block 0 opens with its first field; later blocks open with an
    // "EEPROM,CrcN_Data" line.
    void beginBlock(int block, int offset);
    void name(int offset, const char* fieldName);
    // A repeated record; tag null means the block's own tag.
    void heading(int offset, const char* fieldName, int index, const char* tag = nullptr, int indent = 0);
    void subName(int offset, const char* tag, const char* fieldName, int indent);
    const QStringList& listing() const { return listing_; }

    // Field rules.
    void u8(int offset, std::uint8_t* field);
    void bytes(int offset, int size, std::uint8_t* field);
    void u16(int offset, std::uint8_t* field);
    void timesTen(int offset, std::uint8_t* field);
    void timeOfDay(int offset, std::uint8_t* field);
    // Bit b of the image byte is flag[b]; null entries are bits not used.
    void bits(int offset, const std::array<std::uint8_t*, 8>& flags);
    // Bit b is the flag at first + b, for b below count.
    void bitRun(int offset, std::uint8_t* first, int count = 8);
    void code42(int offset, std::uint8_t* field);
    void accountCode(int offset, std::uint8_t* field);
    // Texts are a length byte followed by `capacity` characters.
    void dialString(int offset, int size, std::uint8_t* text, int capacity, DigitMap map);
    void decimalDigits(int offset, int size, std::uint8_t* text, int capacity);

private:
    void line(const QString& text, int offset, int index = -1);

    Mode mode_;
    std::uint8_t version_;
    std::uint8_t* image_;
    int imageSize_;
    RecordBytes& records_;
    QString blockTag_;
    QStringList listing_;
};

// A record text (length byte, then characters). Reading stops at the
// capacity whatever the length byte says; writing sets the length and the
// characters only, so the bytes after the text keep what they held.
std::string ReadRecordText(const std::uint8_t* field, int capacity);
void WriteRecordText(std::uint8_t* field, int capacity, const std::string& text);

// The user-type rule: the type the image carries for user `index`.
// In 1C users 1 to 21 are always keypad users and any type but 1 reads as 0.
std::uint8_t ImageUserType(std::uint8_t dataVersion, int index, std::uint8_t type);
inline bool IsPinUser(std::uint8_t dataVersion, int index, std::uint8_t type)
{
    return ImageUserType(dataVersion, index, type) == 0;
}
