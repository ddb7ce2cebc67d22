/*
 * Moves fields between the raw bytes of section records and Qt controls, driven by binding-table
 * rows that give each control's name, byte offset and encoding. A BindingSet resolves each row's
 * name to a control once, by walking the widget tree. Show copies a record into the controls and
 * saves each control's state as text. Store writes back only the rows whose state now differs from
 * that saved text. WorkingByte applies the same rule to a single byte edited through an outside
 * variable.
 */
#include "editor/FieldBinding.h"

#include "editor/MaskEdit.h"
#include "editor/RadioGroup.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>

#include <cstring>

namespace editor {

void WorkingByte::show(int index)
{
    const std::uint8_t* rec = recordBytes(section_, index);
    copy_ = rec ? rec[offset_] : 0;
    shown_ = copy_;
}

// Writes only when the record exists and the copy differs from what was last shown or stored. For
// example, shown 5 and copy 7 writes 7 and remembers it, so a second store writes nothing.
void WorkingByte::store(int index)
{
    if (std::uint8_t* rec = recordBytes(section_, index); rec && copy_ != shown_) {
        rec[offset_] = copy_;
        shown_ = copy_;
    }
}

// Linear search for the first match, so with a duplicate value the earlier item wins. An empty
// mapping always gives -1.
int choiceIndex(std::span<const int> mapping, int value)
{
    for (std::size_t i = 0; i < mapping.size(); ++i)
        if (mapping[i] == value)
            return int(i);
    return -1;
}

// Turns each supported control into comparable text: a check box as "1" or "0", a radio group as
// its item index, and a line edit (a MaskEdit included) as its raw text. Any other widget gives an
// empty string and so never reads as edited.
QString controlState(const QWidget* control)
{
    if (auto* c = qobject_cast<const QCheckBox*>(control))
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* r = qobject_cast<const RadioGroup*>(control))
        return QString::number(r->itemIndex());
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    return QString();
}

namespace {

// The widgets below parent by name, each name giving the widget a search by
// name (findChild) finds first: the children before their descendants.
void indexWidgets(const QObject* parent, QHash<QString, QWidget*>& index)
{
    // Names are inserted before recursing, so a shallower widget claims a name before any deeper
    // one. Non-widget children are left out of the index but are still walked.
    const QObjectList& children = parent->children();
    for (QObject* o : children)
        if (o->isWidgetType() && !index.contains(o->objectName()))
            index.insert(o->objectName(), static_cast<QWidget*>(o));
    for (QObject* o : children)
        indexWidgets(o, index);
}

} // namespace

// Each Live keeps a pointer to its row, so the table must outlive the set. A name with no widget
// trips the assertion in debug builds; otherwise the row is dropped, and show and store skip it.
BindingSet::BindingSet(QWidget* root, std::span<const FieldBinding> rows)
{
    // One walk of the page for all its fields, not one search of it for each.
    QHash<QString, QWidget*> byName;
    if (!rows.empty())
        indexWidgets(root, byName);
    for (const FieldBinding& row : rows) {
        QWidget* w = byName.value(QLatin1String(row.objectName), nullptr);
        Q_ASSERT_X(w, "BindingSet", row.objectName);
        if (w)
            live_.push_back({&row, w, QString()});
    }
}

QWidget* BindingSet::control(const char* objectName) const
{
    for (const Live& l : live_)
        if (std::strcmp(l.row->objectName, objectName) == 0)
            return l.control;
    return nullptr;
}

namespace {

void showField(const FieldBinding& row, QWidget* w, const std::uint8_t* rec)
{
    const std::uint8_t* p = rec + row.offset;
    switch (row.kind) {
    case FieldKind::Text: {
        // A text field is a length byte followed by the characters. The length is clamped, so a
        // stored length of 200 with maximum 100 shows 100 bytes.
        const int n = p[0] < row.maximum ? p[0] : row.maximum;
        auto* e = static_cast<QLineEdit*>(w);
        e->setMaxLength(row.maximum);
        e->setText(platform::bytesToText(QByteArray(reinterpret_cast<const char*>(p + 1), n)));
        // A freshly shown text does not read as typed in.
        e->setModified(false);
        break;
    }
    case FieldKind::Check:
        static_cast<QCheckBox*>(w)->setChecked(p[0] != 0);
        break;
    case FieldKind::Bit:
        static_cast<QCheckBox*>(w)->setChecked((p[0] >> row.bit) & 1);
        break;
    case FieldKind::Number:
    case FieldKind::Number16: {
        auto* e = static_cast<MaskEdit*>(w);
        e->setRange(row.minimum, row.maximum);
        // Number16 is little-endian: bytes 0x34 then 0x12 give 0x1234, which is 4660. The range
        // set just before does not stop an out-of-range value from being shown.
        e->setValue(row.kind == FieldKind::Number ? p[0] : p[0] | (p[1] << 8));
        break;
    }
    case FieldKind::Choice:
        static_cast<RadioGroup*>(w)->setItemIndex(choiceIndex(row.mapping, p[0]));
        break;
    }
}

// False when the control's entry is bad; the field is then left alone.
int storeField(const FieldBinding& row, QWidget* w, std::uint8_t* rec)
{
    std::uint8_t* p = rec + row.offset;
    switch (row.kind) {
    case FieldKind::Text: {
        // Empty first, then the text: the bytes after the text stay.
        const QByteArray b = platform::textToBytes(static_cast<QLineEdit*>(w)->text()).left(row.maximum);
        // The length byte is zeroed before the copy and set after it, and bytes past the new
        // length stay as they were. For example, "AB" written over "WXYZ" leaves length 2 and the
        // bytes A, B, Y, Z.
        p[0] = 0;
        if (!b.isEmpty())
            std::memcpy(p + 1, b.constData(), std::size_t(b.size()));
        p[0] = std::uint8_t(b.size());
        return EntryOk;
    }
    case FieldKind::Check:
        // Writes exactly 1 or 0, so a stored 5 becomes 1 only once the box has been changed.
        p[0] = static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0;
        return EntryOk;
    case FieldKind::Bit:
        if (static_cast<QCheckBox*>(w)->isChecked())
            p[0] = std::uint8_t(p[0] | (1u << row.bit));
        else
            p[0] = std::uint8_t(p[0] & ~(1u << row.bit));
        return EntryOk;
    case FieldKind::Number:
    case FieldKind::Number16: {
        auto* e = static_cast<MaskEdit*>(w);
        e->setRange(row.minimum, row.maximum);
        // A refused entry returns its code before any byte is written.
        if (const int error = e->entryError())
            return error;
        const int v = e->value();
        p[0] = std::uint8_t(v);
        if (row.kind == FieldKind::Number16)
            p[1] = std::uint8_t(v >> 8);
        return EntryOk;
    }
    case FieldKind::Choice: {
        const int i = static_cast<RadioGroup*>(w)->itemIndex();
        // No selection (-1), or an index past the mapping, leaves the byte unchanged.
        if (i >= 0 && std::size_t(i) < row.mapping.size())
            p[0] = std::uint8_t(row.mapping[std::size_t(i)]);
        return EntryOk;
    }
    }
    return EntryOk;
}

} // namespace

void BindingSet::show(int index)
{
    for (Live& l : live_) {
        const std::uint8_t* rec = recordBytes(l.row->section, index);
        if (!rec)
            continue;
        showField(*l.row, l.control, rec);
        // The saved state is read back from the control, not from the bytes. A check byte of 5
        // therefore saves as "1" and compares equal until the operator edits it.
        l.shown = controlState(l.control);
    }
}

// A refused row keeps its old saved state, so it stays edited and is tried again on the next
// store. Only the first refusal in table order is reported.
std::optional<EntryProblem> BindingSet::store(int index)
{
    std::optional<EntryProblem> problem;
    for (Live& l : live_) {
        const QString now = controlState(l.control);
        if (now == l.shown)
            continue;
        std::uint8_t* rec = recordBytes(l.row->section, index);
        if (!rec)
            continue;
        if (const int error = storeField(*l.row, l.control, rec)) {
            if (!problem)
                problem = EntryProblem{l.control, error};
            continue;
        }
        l.shown = now;
    }
    return problem;
}

// Compares the controls with the saved states only; the record is not read.
bool BindingSet::edited() const
{
    for (const Live& l : live_)
        if (controlState(l.control) != l.shown)
            return true;
    return false;
}

} // namespace editor
