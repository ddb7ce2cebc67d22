#pragma once
#include "editor/ConfigPage.h"

#include <QObject>

#include <array>

namespace editor {

class PageNotebook;

// The Times tab: the time fields of every zone group, area and output and
// two dialler times at once. The same fields are on their own tabs too; the
// tab stored last decides.
class TimesPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    static constexpr int Columns = 20; // zone groups; areas and outputs use the first 4 and 8

    TimesPage(QWidget* sheet, const PageContext& context);

    void Show() override;
    void Store() override;
    void RestoreDefaults() override;

    PageNotebook* PageControl10;

private:
    // One binding table per record number: column k holds the fields of
    // zone group k + 1, area k and output k + 1 (and the dialler's for k 0).
    std::array<std::unique_ptr<BindingSet>, Columns> columns_;
    int shownGroups_ = 0;
};

} // namespace editor
