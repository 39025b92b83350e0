#include "ui/app/open_files.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/alignment/station_equations.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "core/sections/section_tables.h"
#include "core/tools/intersection_table.h"
#include "ui/alignment/Unit1.h"
#include "ui/app/setout_app.h"
#include "ui/base/file_chooser.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/cad/drawing_window.h"
#include "ui/sheet/sheet_window.h"
#include "ui/widgets/table_file_commands.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// A header line as compared: its cells without the blanks around them,
// joined by commas, empty cells at the end dropped.
QString HeaderText(const std::vector<std::string>& cells) {
    QStringList texts;
    for (const std::string& cell : cells) texts << Text(cell).trimmed();
    while (!texts.isEmpty() && texts.constLast().isEmpty()) texts.removeLast();
    return texts.join(QLatin1Char(','));
}

QString HeaderText(const TextGrid& table) {
    std::vector<std::string> cells;
    for (int col = 0; col < table.colCount(); ++col) cells.push_back(table.cell(col, 0));
    return HeaderText(cells);
}

QString HeaderText(const char* line) { return HeaderText(SplitGridLine(line)); }

struct TableKind {
    QString header;    // as HeaderText gives it
    QString kind;      // the table's TableFileKind::defaultName
    QString suffix{};  // only files with this suffix; empty: any
};

// Which table takes a file with which header. A table window of a new kind
// is one more line here.
const std::vector<TableKind>& TableKinds() {
    static const std::vector<TableKind> kinds = {
        // The one-key tunnel check's outline has the line elements' header;
        // its files are told apart by their suffix.
        {HeaderText(EmptyElementTable(0)), QStringLiteral("隧道断面平曲线"), QStringLiteral("log")},
        {HeaderText(EmptyElementTable(0)), QStringLiteral("平曲线参数")},
        {HeaderText(EmptyProfileTable(0)), QStringLiteral("竖曲线参数")},
        {HeaderText(EmptyIntersectionTable(0)), QStringLiteral("交点参数")},
        {HeaderText(kTemplateHeader), QStringLiteral("路幅参数")},
        {HeaderText(kSuperelevationHeader), QStringLiteral("超高参数")},
        {HeaderText(kWideningHeader), QStringLiteral("加宽参数")},
        {HeaderText(kSlopeHeader), QStringLiteral("边坡参数")},
        {HeaderText(EmptyEquationTable(0)), QStringLiteral("断链表")},
    };
    return kinds;
}

// Answers the first open dialog with the given file, so that a command that
// asks for its file runs on that file with its own questions.
class GivenFile : public FileChooser {
public:
    explicit GivenFile(QString path) : path_(std::move(path)) {}
    std::optional<QString> OpenFileName(QWidget*, const FileDialogOptions&) override {
        return std::exchange(path_, std::nullopt);
    }
    std::optional<QString> SaveFileName(QWidget*, const FileDialogOptions&) override { return std::nullopt; }

private:
    std::optional<QString> path_;
};

void ImportLandXml(SetoutApp& app, const QString& path) {
    FileChooser& chooser = Files();
    GivenFile given(path);
    InstallFileChooser(&given);
    const auto restore = qScopeGuard([&chooser] { InstallFileChooser(&chooser); });
    ShowWindow(app.form1());
    app.form1()->LandXmlImportClick();
}

void OpenTableFile(const QString& path, const QString& suffix) {
    const std::vector<std::string> lines = SplitLines(ReadTextFile(FilePath(path)));
    const QString kind = TableKindOf(lines.empty() ? QString() : Text(lines.front()), suffix);
    TableFileCommands* table = kind.isEmpty() ? nullptr : TableFileCommands::OfKind(kind);
    if (!table) {
        ShowMessage(QStringLiteral("无法识别的表格文件：") + QDir::toNativeSeparators(path));
        return;
    }
    table->Load(path);
    table->ShowTable();
}

void OpenFile(SetoutApp& app, const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) {
        ShowMessage(QStringLiteral("找不到文件：") + QDir::toNativeSeparators(path));
        return;
    }
    const QString suffix = file.suffix().toLower();
    if (suffix == QLatin1String("dxf")) {
        DrawingWindow* drawing = app.drawingWindow();
        // The program's additions to an open drawing are offered for saving.
        if (drawing->modified() && !drawing->closeDrawing()) return;
        if (drawing->openFile(path)) drawing->present(app.form1());
    } else if (suffix == QLatin1String("xml")) {
        ImportLandXml(app, path);
    } else if (suffix == QLatin1String("xlsx")) {
        SheetWindow* sheet = app.sheetWindow();
        QString failure;
        if (sheet->OpenFile(path, &failure)) ShowWindow(sheet);
        else ShowTitledMessage(sheet, QStringLiteral("错误"), failure);
    } else {
        OpenTableFile(path, suffix);
    }
}

}  // namespace

void OpenFiles(SetoutApp& app, const QStringList& paths) {
    for (const QString& path : paths) RunGuarded([&] { OpenFile(app, path); });
}

QString TableKindOf(const QString& firstLine, const QString& suffix) {
    const QString header = HeaderText(SplitGridLine(StdText(firstLine)));
    for (const TableKind& kind : TableKinds())
        if (kind.header == header && (kind.suffix.isEmpty() || kind.suffix.compare(suffix, Qt::CaseInsensitive) == 0))
            return kind.kind;
    return {};
}

}  // namespace setout::ui
