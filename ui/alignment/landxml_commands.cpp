/*
 * Commands around the LandXML reader and writer. ChooseLandXmlAlignment runs the open dialog and,
 * when a file lists several alignments, a pick list. The question, warning and label functions
 * only build or show texts for their callers. ExportLandXml checks the equations table, asks for a
 * path and writes.
 */
#include "ui/alignment/landxml_commands.h"

#include "core/alignment/station_equations.h"

#include <QFileInfo>
#include <QStringList>

#include "ui/base/file_chooser.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/widgets/table_file_commands.h"

namespace setout::ui {

namespace {

FileDialogOptions LandXmlDialog(bool open) {
    // Opening and saving share the filter, suffix and title; only the last two flags change with
    // the direction.
    return {{}, {QStringLiteral("*.xml")}, QStringLiteral("xml"), QStringLiteral("线路"), open, !open};
}

}  // namespace

std::optional<ChosenLandXml> ChooseLandXmlAlignment(QWidget* owner) {
    std::optional<QString> path = Files().OpenFileName(owner, LandXmlDialog(true));
    if (!path) return std::nullopt;
    const std::vector<std::string> names = ReadLandXmlNames(FilePath(*path));
    std::string name;
    // A name is asked for only when more than one alignment is listed; otherwise it stays empty.
    if (names.size() > 1) {
        QStringList items;
        for (const std::string& n : names) items << Text(n);
        std::optional<int> picked = ChooseFromList(owner, QStringLiteral("选择线路"),
                                                   QStringLiteral("文件中有多条线路，请选择要导入的线路:"), items);
        if (!picked) return std::nullopt;
        // The picked index is an index into names, which is in the same order as the list items.
        name = names.at(static_cast<size_t>(*picked));
    }
    return ChosenLandXml{*path, ReadLandXmlFile(FilePath(*path), name)};
}

QString ProfileImportQuestion(const LandXmlImport& imported, bool tableHoldsRows) {
    QString question = QStringLiteral("线路“") + Text(imported.name) + QStringLiteral("”含有纵断面（") +
                       QString::number(imported.profileRows) + QStringLiteral("个竖曲线要素），");
    // The wording depends only on whether the vertical-curve table already holds rows.
    if (!tableHoldsRows) return question + QStringLiteral("是否同时导入竖曲线表？");
    return question + QStringLiteral("是否同时导入？\n竖曲线表中已有的数据将被替换。");
}

void ShowLandXmlWarnings(const LandXmlImport& imported) {
    if (imported.warnings.empty()) return;
    QStringList lines;
    for (const std::string& w : imported.warnings) lines << Text(w);
    ShowMessage(QStringLiteral("导入完成，但有以下提示:\n") + lines.join(QLatin1Char('\n')));
}

QString LandXmlFileLabel(const ChosenLandXml& chosen) {
    // The file part comes from TableFileCommands, so it reads like the labels of the table files.
    return TableFileCommands::FileLabelText(chosen.path) + QStringLiteral(" 线路:") + Text(chosen.alignment.name);
}

bool ExportLandXml(QWidget* owner, const TextGrid& elements, const TextGrid* profile, const TextGrid& equations) {
    // A table that cannot be used is refused before the dialog.
    const bool withEquations = !StationEquations(equations).empty();
    std::optional<QString> path = Files().SaveFileName(owner, LandXmlDialog(false));
    if (!path) return false;
    // The alignment takes the file's base name without its extension. The equations table is
    // passed only when it holds equations, otherwise null.
    WriteLandXmlFile(FilePath(*path), elements, profile, StdText(QFileInfo(*path).completeBaseName()),
                     withEquations ? &equations : nullptr);
    return true;
}

}  // namespace setout::ui
