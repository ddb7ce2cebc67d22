#pragma once
// Joining a window to the translation
// -----------------------------------
// Every translatable window takes part with ONE call, usually at the end of
// its constructor (after its controls have their object names):
//
//     app::joinTranslation(this, "CommCfg", "TfrmComPrtOpt");
//
// The first name is the section of its caption state (captions, list items,
// in the language text file), the second that of its hint state (hints, in
// the hint file; empty: none). The properties are found by walking the
// window's named controls at every save and restore, so controls added later
// take part too. Dialogs built on app::TranslatableDialog are joined by that
// base with the sections they pass it. Roles (below) say which program-wide
// operations include the window; a second join of the same window replaces
// its sections and roles.
//
// Print labels: app::joinPrintLabels(this) gives a caption state on the
// print-label file ("-P.INI") in section "TAPrint"; bind each label list to
// it once:  state->bindList("PList.Items", getter, setter);
#include <QObject>
#include <QString>

class ComponentState;
class QWidget;

namespace app {

enum TranslationRole : unsigned {
    SavedWithAll = 1,     // saved by TMainForm::SaveTranslationState
    RestoredWithAll = 2,  // restored by TMainForm::RestoreTranslationState
    ActivatedWithAll = 4, // switched by Activate/DeactivateTranslationState
    // Saves its own states when it is hidden (closed) while translations are
    // pending, or those of its states that are active. Dialogs built on
    // TranslatableDialog do this in their own close and need not ask.
    SavesOnClose = 8,
    PrintLabels = 16, // set by joinPrintLabels
    AllRoles = SavedWithAll | RestoredWithAll | ActivatedWithAll,
};

ComponentState* joinTranslation(QWidget* window, const QString& captionSection, const QString& hintSection = {},
                                unsigned roles = AllRoles);
// The print-label lists' state (see above); one per owner.
ComponentState* joinPrintLabels(QObject* owner, const QString& section = QStringLiteral("TAPrint"));
// Joins states a window owns itself (the main window's, the message table's).
void joinTextStates(QObject* window, ComponentState* captions, ComponentState* hints, unsigned roles);

// The program-wide operations over every joined window, in join order.
namespace text_states {
// False when a file refused a write (told to the user already).
bool saveAll();
// Whether saveAll would write a section that its file lacks.
bool anyLacksSection();
void restoreAll();
void setAllActive(bool active);
// Every joined window back to the texts it was built with.
void restoreBuiltInAll();

// One window's states (nothing when it has not joined).
bool save(QObject* window);
void restore(QObject* window);
// The print-label states (first-run set-up, a switch with pending edits).
void savePrintLabels();
// Saves those of the window's states that are active.
void saveActive(QObject* window);
ComponentState* captions(QObject* window);
ComponentState* hints(QObject* window);
bool joined(QObject* window);
} // namespace text_states

} // namespace app
