#pragma once
#include <QLineEdit>

namespace editor {

// What an entry field reports about its text; 0 is a good entry.
enum EntryError : int {
    EntryOk = 0,
    EntryOutOfRange = 1, // a number outside the field's range
    EntryBadCharacter = 2, // a character the picture does not allow
    EntryIncomplete = 3, // "hh:mm" without both halves
};

// An entry field with a picture mask:
//   "9", "99", "999", "9999", "999999"  decimal digits, at most that many
//   "KK"                                one byte as two hexadecimal digits
//   "hh:mm"                             a time of day, value in minutes
//   "!"                                 free text, letters upper-cased as typed
// Typing is limited to what the picture allows; entryError() tells whether
// the text is a value in range. The field never changes a record itself.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    MaskEdit(const QString& picture, QWidget* parent = nullptr);

    QString picture() const { return picture_; }
    void setRange(int minimum, int maximum);
    int minimum() const { return min_; }
    int maximum() const { return max_; }

    // The text's value ("KK" hexadecimal, "hh:mm" minutes); 0 for an empty field.
    int value() const;
    // Shows v in the picture's form, whether or not it is in range: a shown
    // record value is never altered by the field.
    void setValue(int v);
    int entryError() const;

signals:
    // Emitted when editing ends with a bad entry. The pages report bad
    // entries when they store, so that one entry gives one message.
    void entryErrorRaised(int code);

private:
    QString picture_;
    bool hex_ = false, time_ = false, upper_ = false;
    int min_ = 0, max_ = 0;
};

// The text shown for an entry error.
QString entryErrorText(int code);

} // namespace editor
