#pragma once
#include <QByteArray>
#include <QStringList>

#include <cstdint>

class PANEL_BASE;
class RecordBytes;

// The order of work of Pack and Unpack, shared by the three variants, and
// the files written while tracing.
namespace ImageConversion {

void pack(PANEL_BASE& panel);
void unpack(PANEL_BASE& panel);

// The lines of "Offsets.dta" for a data version.
QStringList offsetListing(std::uint8_t dataVersion, RecordBytes& records);

// The image as a dump file carries it: the panel access code, the installer
// code and every keypad user's code overwritten with DumpMaskByte.
QByteArray maskedDump(const PANEL_BASE& panel);
constexpr std::uint8_t DumpMaskByte = 0x2A;

} // namespace ImageConversion
