// The main window's exchange with other road programs: LandXML in and out,
// and the intersection-point window.
#include <QLabel>

#include "core/alignment/alignment.h"
#include "core/alignment/profile.h"
#include "ui/alignment/Unit1.h"
#include "ui/alignment/intersection_table_window.h"
#include "ui/alignment/landxml_commands.h"
#include "ui/alignment/station_equation_window.h"
#include "ui/app/setout_app.h"
#include "ui/base/message_boxes.h"
#include "ui/profile/newshuqu.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

// The chosen alignment's line elements replace the table, as a table file
// opened from the 文件 menu would, after asking when the table holds rows;
// its profile goes into the profile window's table when the user wants it.
void TForm1::LandXmlImportClick() {
    std::optional<ChosenLandXml> chosen = ChooseLandXmlAlignment(this);
    if (!chosen) return;
    // The file's station equations come into the 断链表 and its tables in
    // design stations; a file without any leaves the table empty, its
    // stations being its own continuous ones.
    const bool withEquations = chosen->alignment.equations.rowCount() > 1;
    if (withEquations) UseDesignStations(chosen->alignment);
    const LandXmlImport& imported = chosen->alignment;
    if (CountElementRows(StringGrid1->table().grid()) > 0 &&
        !AskYesNo(this, QStringLiteral("提示"), QStringLiteral("主界面线元表中已有数据，是否用导入的线路替换？")))
        return;
    TextGridModel& profile = app_.profileTable();
    const bool withProfile =
        imported.profileRows > 0 &&
        AskYesNo(this, QStringLiteral("提示"), ProfileImportQuestion(imported, CountProfileRows(profile.grid()) > 0));
    StringGrid1->table().setGrid(imported.elements);
    Label11->setText(LandXmlFileLabel(*chosen));
    StationEquationWindow& equations = *app_.equationWindow();
    if (withEquations || HasFilledCells(equations.equationGrid->table().grid()))
        equations.equationGrid->table().setGrid(withEquations ? imported.equations : EmptyEquationTable(6));
    if (withEquations) equations.fileLabel->setText(LandXmlFileLabel(*chosen));
    if (withProfile) {
        profile.setGrid(imported.profile);
        app_.form4()->Label6->setText(LandXmlFileLabel(*chosen));
    }
    ShowLandXmlWarnings(imported);
}

void TForm1::LandXmlExportClick() {
    ExportLandXml(this, StringGrid1->table().grid(), nullptr, app_.equationWindow()->equationGrid->table().grid());
}

void TForm1::IntersectionTableClick() { ShowWindow(app_.intersectionTable()); }

}  // namespace setout::ui
