// The main window's exchange with other road programs: LandXML in and out,
// and the intersection-point window.
#include <QLabel>

#include "alignment/Unit1.h"
#include "alignment/intersection_table_window.h"
#include "alignment/landxml_commands.h"
#include "app/setout_app.h"
#include "widgets/table_grid.h"
#include "widgets/widget_style.h"

namespace setout::ui {

// The chosen alignment's line elements replace the table, as a table file
// opened from the 文件 menu would.
void TForm1::LandXmlImportClick() {
    std::optional<ChosenLandXml> chosen = ChooseLandXmlAlignment(this);
    if (!chosen) return;
    StringGrid1->table().setGrid(chosen->alignment.elements);
    Label11->setText(LandXmlFileLabel(*chosen));
    ShowLandXmlWarnings(chosen->alignment);
}

void TForm1::LandXmlExportClick() { ExportLandXml(this, StringGrid1->table().grid(), nullptr); }

void TForm1::IntersectionTableClick() { ShowWindow(app_.intersectionTable()); }

}  // namespace setout::ui
