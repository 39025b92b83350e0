// The profile window's LandXML commands: the profile of a file's alignment
// in, the main window's alignment with this profile out.
#include <QLabel>

#include "core/alignment/profile.h"
#include "ui/alignment/landxml_commands.h"
#include "ui/alignment/station_equation_window.h"
#include "ui/app/setout_app.h"
#include "ui/base/message_boxes.h"
#include "ui/profile/newshuqu.h"
#include "ui/widgets/table_grid.h"

namespace setout::ui {

// An alignment without a usable profile leaves the table as it was, and so
// does No to the question asked when the table holds rows.
void TForm4::LandXmlImportClick() {
    std::optional<ChosenLandXml> chosen = ChooseLandXmlAlignment(this);
    if (!chosen) return;
    // The file's station equations put its profile in design stations, as
    // the other tables are written.
    if (chosen->alignment.equations.rowCount() > 1) UseDesignStations(chosen->alignment);
    if (chosen->alignment.profileRows == 0) {
        // A profile the file holds but that cannot be used is refused with
        // its reason among the warnings.
        if (chosen->alignment.profileRefused) ShowLandXmlWarnings(chosen->alignment);
        else ShowMessage(QStringLiteral("所选线路没有纵断面(竖曲线)数据"));
        return;
    }
    if (CountProfileRows(StringGrid1->table().grid()) > 0 &&
        !AskYesNo(this, QStringLiteral("提示"), QStringLiteral("竖曲线表中已有数据，是否用导入的纵断面替换？")))
        return;
    StringGrid1->table().setGrid(chosen->alignment.profile);
    Label6->setText(LandXmlFileLabel(*chosen));
    ShowLandXmlWarnings(chosen->alignment);
}

// A LandXML profile belongs to an alignment: the file holds the main
// window's line elements with this window's vertical curves.
void TForm4::LandXmlExportClick() {
    ExportLandXml(this, app_.mainTable().grid(), &StringGrid1->table().grid(),
                  app_.equationWindow()->equationGrid->table().grid());
}

}  // namespace setout::ui
