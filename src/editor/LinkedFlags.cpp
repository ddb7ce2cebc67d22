/*
 * Binds check boxes and check-list rows to bytes, or to single bits, that are found through
 * callbacks at the moment of use. Each flag holds closures that read and set its control. Show
 * reads the byte and remembers the displayed state, store writes only the flags changed since
 * then, and edited reports whether any flag has changed. A flag whose byte is missing is skipped
 * both ways.
 */
#include "editor/LinkedFlags.h"

#include "app/TranslationKind.h"

#include <QCheckBox>
#include <QListWidget>

namespace editor {

void LinkedFlags::addByte(QCheckBox* box, ByteAt byte)
{
    flags_.push_back({[box] { return box->isChecked(); }, [box](bool on) { box->setChecked(on); }, std::move(byte), nullptr});
}

void LinkedFlags::addByte(QListWidget* list, int row, ByteAt byte)
{
    // The item is found by row on every call. A missing row reads as unchecked and ignores being
    // set.
    flags_.push_back({[list, row] {
                          const QListWidgetItem* item = list->item(row);
                          return item && item->checkState() == Qt::Checked;
                      },
                      [list, row](bool on) {
                          if (QListWidgetItem* item = list->item(row))
                              item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
                      },
                      std::move(byte), nullptr});
}

void LinkedFlags::addBit(QCheckBox* box, ByteAt byte, std::function<int()> bit)
{
    flags_.push_back({[box] { return box->isChecked(); }, [box](bool on) { box->setChecked(on); }, std::move(byte), std::move(bit)});
}

void LinkedFlags::show()
{
    for (Flag& f : flags_) {
        const std::uint8_t* p = f.byte();
        if (!p)
            continue;
        // With a bit function the state is that bit of the byte; without one, any non-zero byte
        // shows checked.
        f.shown = f.bit ? ((*p >> f.bit()) & 1) != 0 : *p != 0;
        f.setChecked(f.shown);
    }
}

void LinkedFlags::store()
{
    for (Flag& f : flags_) {
        const bool now = f.checked();
        std::uint8_t* p = f.byte();
        // A flag whose byte is missing keeps its old remembered state, so it still reads as
        // edited.
        if (now == f.shown || !p)
            continue;
        if (!f.bit)
            *p = now ? 1 : 0;
        else if (now)
            *p = std::uint8_t(*p | (1u << f.bit()));
        else
            *p = std::uint8_t(*p & ~(1u << f.bit()));
        f.shown = now;
    }
}

bool LinkedFlags::edited() const
{
    for (const Flag& f : flags_)
        if (f.checked() != f.shown)
            return true;
    return false;
}

QListWidget* makeCheckList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    translation_kind::set(list, translation_kind::Kind::CheckList);
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

void copyItemTexts(const QListWidget* from, QListWidget* to)
{
    // Copies only as many texts as both lists have rows.
    for (int i = 0; i < from->count() && i < to->count(); ++i)
        to->item(i)->setText(from->item(i)->text());
}

} // namespace editor
