// The translator's in-place editing of one control's texts, and the walk
// over a window's radio groups.
#include "Language/LanguageHost.h"
#include "Language/TfrmENewText.h"
#include "Language/TfrmIList.h"
#include "Language/TfrmLanguage.h"
#include "Language/TfrmNewText.h"
#include "Language/TfrmRadioGroup.h"
#include "app/ControlProperty.h"
#include "app/TranslationKind.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>

using translation_kind::Kind;

namespace {

QString captionOf(QObject* o)
{
    return control_property::readText(o, o->objectName() + QStringLiteral(".Caption")).value_or(QString());
}

QString hintOf(QObject* o)
{
    return control_property::readText(o, o->objectName() + QStringLiteral(".Hint")).value_or(QString());
}

bool hasCaption(QObject* o)
{
    return control_property::readText(o, o->objectName() + QStringLiteral(".Caption")).has_value();
}

QStringList itemsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The headings of a table: its model's column titles.
QStringList headingsOf(QObject* o)
{
    QStringList out;
    auto* table = qobject_cast<QTableView*>(o);
    if (QAbstractItemModel* m = table ? table->model() : nullptr)
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

void setHeadings(QObject* o, const QStringList& headings)
{
    auto* table = qobject_cast<QTableView*>(o);
    if (QAbstractItemModel* m = table ? table->model() : nullptr)
        for (int c = 0; c < m->columnCount() && c < headings.size(); ++c)
            m->setHeaderData(c, Qt::Horizontal, headings[c], Qt::DisplayRole);
}

void enableField(QLabel* label, QLineEdit* field, bool on)
{
    label->setEnabled(on);
    field->setEnabled(on);
}

} // namespace

void TfrmLanguage::MarkTranslationPending()
{
    TranslationPending = 1;
    if (host_)
        host_->languageMenu()->setEnabled(false);
    // The language being edited stays as it is from now on.
    if (frmNewText)
        frmNewText->cmbLanguage->setEnabled(false);
}

void TfrmLanguage::SelectControlForEditing(QObject* control)
{
    if (!frmNewText || !host_)
        return;
    TfrmNewText& ed = *frmNewText;
    // The control becomes the edited one; the editor's fields start empty and locked.
    host_->languageState().EditedControl = control;
    ed.edtNewText->clear();
    ed.edtNewHint->clear();
    enableField(ed.Label1, ed.edtNewText, false);
    enableField(ed.Label3, ed.edtNewHint, false);
    ed.Panel1->setText(control ? control->objectName() : QString());
    if (!control)
        return;
    // Its kind decides which editor gets its texts and which fields open.
    const Kind kind = translation_kind::of(control);
    switch (kind) {
    case Kind::CheckList:
    case Kind::ButtonHeader:
        if (frmIList) {
            frmIList->ChkList->clear();
            if (auto* list = qobject_cast<QListWidget*>(control))
                frmIList->ChkList->addItems(itemsOf(list));
            else if (auto* w = qobject_cast<QWidget*>(control))
                frmIList->ChkList->addItems(translation_kind::buttonTexts(w));
            ed.btnInternalStringsClick();
        }
        break;
    case Kind::Table:
        if (frmENewText) {
            frmENewText->edtNewHint->setText(hintOf(control));
            frmENewText->CList->clear();
            frmENewText->CList->addItems(headingsOf(control));
        }
        break;
    default:
        if (translation_kind::editsCaption(kind) && hasCaption(control)) {
            ed.edtNewText->setText(captionOf(control));
            enableField(ed.Label1, ed.edtNewText, true);
        }
        if (translation_kind::editsHint(kind)) {
            ed.edtNewHint->setText(hintOf(control));
            enableField(ed.Label3, ed.edtNewHint, true);
        }
        break;
    }
}

void TfrmLanguage::ApplyListEdits(QObject* control)
{
    if (!frmIList || !control)
        return;
    const QStringList items = itemsOf(frmIList->ChkList);
    const Kind kind = translation_kind::of(control);
    if (kind == Kind::CheckList)
        control_property::writeList(control, control->objectName() + QStringLiteral(".Items"), items);
    else if (kind == Kind::ButtonHeader)
        translation_kind::setButtonTexts(qobject_cast<QWidget*>(control), items);
}

void TfrmLanguage::ApplyControlText(QObject* control, const QString& caption, const QString& hint)
{
    if (!control)
        return;
    const Kind kind = translation_kind::of(control);
    // The texts are set as they stand: a translated text is never a format.
    if (translation_kind::editsCaption(kind) && hasCaption(control))
        control_property::writeText(control, control->objectName() + QStringLiteral(".Caption"), caption);
    if (translation_kind::editsHint(kind))
        control_property::writeText(control, control->objectName() + QStringLiteral(".Hint"), hint);
    ApplyListEdits(control);
}

void TfrmLanguage::EditControlText(QObject* control, QWidget* owner)
{
    // One edit at a time: the editors' own controls are no targets.
    if (!control || !frmNewText || !host_ || editing_)
        return;
    const QScopedValueRollback<bool> once(editing_, true);
    QPointer<QObject> x(control);
    // The editors show the control's texts.
    SelectControlForEditing(control);
    if (!x)
        return;
    // A table's hint and headings are edited in the table-text editor.
    if (translation_kind::of(x) == Kind::Table) {
        if (!frmENewText)
            return;
        frmENewText->edtNewHint->setText(hintOf(x));
        if (frmENewText->exec() != QDialog::Accepted || !x)
            return;
        control_property::writeText(x, x->objectName() + QStringLiteral(".Hint"), frmENewText->edtNewHint->text());
        setHeadings(x, itemsOf(frmENewText->CList));
        if (auto* w = qobject_cast<QWidget*>(x.data()))
            w->update();
        return;
    }
    // Any other control in the text editor: on OK its font, caption and hint apply.
    if (owner)
        frmNewText->OwnerForm = owner;
    if (frmNewText->exec() != QDialog::Accepted || !x)
        return;
    const QString fontName = frmNewText->cmbFont->currentText();
    QMainWindow* main = host_->mainWindow();
    if (frmNewText->cmbFont->currentIndex() >= 0 && fontName != main->font().family()) {
        QFont f = main->font();
        f.setFamily(fontName);
        main->setFont(f);
    }
    ApplyControlText(x, frmNewText->edtNewText->text(), frmNewText->edtNewHint->text());
    host_->refreshMainWindowTexts();
    update();
}

// ---- radio groups ------------------------------------------------------------

void TfrmLanguage::EditRadioGroups(QWidget* container)
{
    if (container && frmRadioGroup)
        walkRadioGroups(container, 1);
}

void TfrmLanguage::editRadioGroup(QWidget* group, int level, int* result)
{
    TfrmRadioGroup& ed = *frmRadioGroup;
    ed.pnlName->setText(group->objectName());
    ed.edtCaption->setText(captionOf(group));
    ed.edtHint->setText(group->toolTip());
    ed.ListBox->clear();
    ed.ListBox->addItems(translation_kind::buttonTexts(group));
    ed.pnlCurrentLevel->setText(QString::number(level));
    if (frmNewText)
        frmNewText->RadioGroupLevel = level;
    QPointer<QWidget> g(group);
    *result = ed.exec();
    if (!g)
        return;
    // Whatever the result, the group gets what the editor holds; its
    // buttons are renamed in place, so the group keeps its choice.
    if (auto* box = qobject_cast<QGroupBox*>(group))
        box->setTitle(ed.edtCaption->text());
    group->setToolTip(ed.edtHint->text());
    translation_kind::setButtonTexts(group, itemsOf(ed.ListBox));
}

bool TfrmLanguage::walkRadioGroups(QWidget* container, int level)
{
    QList<QWidget*> children;
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        for (int i = 0; i < tabs->count(); ++i)
            children << tabs->widget(i);
    } else {
        for (QObject* o : container->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
                children << w;
    }
    for (QPointer<QWidget> child : children) {
        if (!child)
            continue;
        if (translation_kind::of(child) == Kind::RadioGroup) {
            if (child->property("Tag").toInt() != 0)
                continue;
            int result = 0;
            do
                editRadioGroup(child, level, &result);
            while (child && result != QDialog::Accepted && result != TfrmRadioGroup::ResultNext);
            if (result == QDialog::Accepted)
                return false; // "Close": this container is done
            continue;
        }
        // Page controls, tab sheets, group boxes and panels are a level
        // deeper; widgets that only hold a layout are walked in place.
        const bool level1Deeper = qobject_cast<QTabWidget*>(child) || qobject_cast<QGroupBox*>(child) ||
                                  qobject_cast<QFrame*>(child) || qobject_cast<QTabWidget*>(container);
        if (qobject_cast<QMenu*>(child) || qobject_cast<QLabel*>(child))
            continue;
        walkRadioGroups(child, level1Deeper ? level + 1 : level);
    }
    return true;
}
