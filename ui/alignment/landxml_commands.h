// The LandXML commands of the main window and the profile window: the file
// dialogs, the pick list of a file's alignments, the warnings of an import
// and the file label that names the file and the alignment.
#pragma once

#include <QString>

#include <optional>

#include "core/formats/landxml.h"
#include "core/formats/text_grid.h"

class QLabel;
class QWidget;

namespace setout::ui {

struct ChosenLandXml {
    QString path;
    LandXmlImport alignment;
};

// Asks for a LandXML file and, when it holds several alignments, which one,
// then reads that alignment. Nothing when the user cancelled either
// question. A file that cannot be read or used raises FileError or
// DataError before any table is touched.
std::optional<ChosenLandXml> ChooseLandXmlAlignment(QWidget* owner);

// The question whether the main window's import takes the alignment's
// profile into the vertical-curve table too, saying so when that replaces
// rows of the table.
QString ProfileImportQuestion(const LandXmlImport& imported, bool tableHoldsRows);

// Shows the import's warnings, all in one box, when there are any.
void ShowLandXmlWarnings(const LandXmlImport& imported);

// "当前打开文件:F.xml 线路:NAME".
QString LandXmlFileLabel(const ChosenLandXml& chosen);

// Asks for the name of a LandXML file to write and writes the alignment
// (and the profile when given) under the file's own name, with the station
// equations when the table holds any (the tables then in design stations).
// False when the user cancelled. Raises FileError or DataError.
bool ExportLandXml(QWidget* owner, const TextGrid& elements, const TextGrid* profile, const TextGrid& equations);

}  // namespace setout::ui
