// Report 2: users 1 to 100 in blocks of five, then the installer. Codes are
// never printed: a set code shows as four asterisks.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

namespace printing {

namespace {
// One position per user of a five-user block.
const ColumnSet Columns = {2.6, 3.5, 4.4, 5.3, 6.2};
constexpr int BlockSize = 5;
constexpr int UserCount = 100;
// Type and pendant rows appear from this user on.
constexpr int FirstTypedUser = 21;

QString maskedCode(const UserRecord& u)
{
    // Any non-empty stored code prints as four asterisks, so neither its length nor its digits
    // reach the page.
    return u.text<6>(UserRecord::AccessCode).empty() ? QString() : QStringLiteral("****");
}

bool keypadUser(const UserRecord& u)
{
    // Type 0 counts as a keypad user; any other value counts as a pendant user.
    return u.u8(UserRecord::UserType) == 0;
}

bool pendantVacant(const UserRecord& u)
{
    // A first pendant byte of 0xFF counts as vacant.
    return u.u8(UserRecord::PendantCode) == 0xFF;
}
} // namespace

void PrintUserReport(const ReportSnapshot& s, OurPrin& p)
{
    ReportRows r(p);
    p.StartReport(0);
    auto user = [&s](int i) -> const UserRecord& { return s.users[static_cast<std::size_t>(i)]; };

    // The 100 users make 20 blocks of five. The installer is outside this loop and is printed
    // after it.
    for (int first = 0; first < UserCount; first += BlockSize) {
        p.KeepBlockTogether();
        r.NameLines(first, BlockSize, 0.2, [&](int i) { return s.text(user(i).name()); });
        r.Columns(1, 0.1, Columns, first, BlockSize, [](int i) { return Decimal(static_cast<unsigned>(i + 1)); });
        r.Columns(2, 0.1, Columns, first, BlockSize,
                  [&](int i) { return Decimal(user(i).u8(UserRecord::AccessGroup)); });
        // first is zero-based, so the block at index 20 (users 21 to 25) is the first typed block.
        // Earlier blocks print no type row and no pendant rows.
        const bool typed = first + 1 >= FirstTypedUser;
        if (typed)
            r.Columns(3, 0.1, Columns, first, BlockSize,
                      [&](int i) { return p.ReportLabel(keypadUser(user(i)) ? 10 : 11); });
        r.Columns(4, 0.1, Columns, first, BlockSize,
                  [&](int i) { return keypadUser(user(i)) ? maskedCode(user(i)) : QString(); });
        if (typed) {
            r.Columns(5, 0.1, Columns, first, BlockSize, [&](int i) {
                const UserRecord& u = user(i);
                // A pendant user with a non-vacant pendant shows five bytes from PendantCode as
                // ten hex digits.
                return !keypadUser(u) && !pendantVacant(u) ? HexBytes(u.bytes + UserRecord::PendantCode, 5)
                                                           : QString();
            });
            r.Columns(6, 0.2, Columns, first, BlockSize, [&](int i) {
                const UserRecord& u = user(i);
                if (keypadUser(u))
                    return QString();
                // A vacant pendant shows "_"; a keypad user shows nothing.
                return pendantVacant(u) ? QStringLiteral("_") : Hex2(u.u8(UserRecord::PendantExtra));
            });
        }
        p.PrintLabelLine(7, 0.1);
        r.Columns(8, 0.2, Columns, first, BlockSize, [&](int i) { return Hex2(user(i).u8(UserRecord::ArmCode)); });
        r.Columns(9, 0.2, Columns, first, BlockSize,
                  [&](int i) { return Hex2(user(i).u8(UserRecord::DisarmCode)); });
        r.Lines(3);
    }

    // The installer comes from the same users array, so the snapshot must hold a record at
    // InstallerIndex.
    const UserRecord& installer = user(UserSection::InstallerIndex);
    r.Row(12, s.text(installer.name()), 0.1, 1.8);
    // Label 4 is reused for the installer's code, which is masked in the same way as the users'
    // codes.
    r.Row(4, maskedCode(installer), 0.1, 1.8);
}

} // namespace printing
