// setout: the road and tunnel setting-out calculator.
#include <QByteArrayList>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include "core/formats/temporary_files.h"
#include "ui/app/open_files.h"
#include "ui/app/setout_app.h"
#include "ui/base/guard.h"
#include "ui/base/settings_store.h"

namespace {

// The command line: `setout [FILE...]`. The parser answers --help and
// --version itself and ends the program.
void DescribeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        // The Chinese is broken into short lines at its punctuation: a line
        // of Chinese has no spaces for a terminal or the manual page to
        // break it at.
        QStringLiteral("Setout 道路与隧道施工放样计算：\n"
                       "线元法平曲线逐桩坐标、竖曲线高程、边桩、交点法转线元、\n"
                       "隧道超欠挖与路基横断面，结果可写入表格和图形。\n"
                       "命令行给出的文件在主界面显示后按类型打开：\n"
                       "表格文件（.txt、.csv、.ini、.log，GBK 或 UTF-8）按首行表头进入对应的表格窗口，\n"
                       ".dxf 进入图形窗口，.xml 按 LandXML 导入线路，.xlsx 进入表格查看窗口。\n"
                       "设置（窗口位置、文件夹、对象捕捉、主界面置顶、上次打开的表格文件）\n"
                       "保存在用户配置目录的 setout/setout.ini 中，\n"
                       "环境变量 SETOUT_SETTINGS_FILE 可指定另一个文件。\n\n"
                       "Setout computes road and tunnel setting-out: station coordinates along a "
                       "line-element alignment, vertical-curve elevations, side stakes, intersection "
                       "points to line elements, tunnel over- and under-break checks and road cross "
                       "sections, with results written to spreadsheets and drawings. Each FILE given "
                       "is opened once the main window shows, by its kind: a table file (.txt, .csv, "
                       ".ini, .log; GBK or UTF-8) goes into the table window whose header its first "
                       "line is, a .dxf drawing into the drawing window, a .xml LandXML file through "
                       "the alignment import, a .xlsx workbook into the sheet window. Settings (window "
                       "places, folders, object snap, keep-on-top, last table files) are kept in "
                       "setout/setout.ini in the user's config folder, or in the file that "
                       "SETOUT_SETTINGS_FILE names."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("要打开的文件 / file to open"),
                                 QStringLiteral("[FILE...]"));
}

// Whether the command line only asks for the help or the version, which
// are answered without a display (the manual page is made from the help on
// a machine that has none).
bool AsksForTextOnly(int argc, char** argv) {
    static const QByteArrayList kTextOptions = {"-h", "--help", "-?", "--help-all", "-v", "--version"};
    for (int i = 1; i < argc; ++i)
        if (kTextOptions.contains(QByteArray(argv[i]))) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("setout"));
    QCoreApplication::setOrganizationName(QStringLiteral("setout"));
    // The release (packaging/changelog); the main window's title keeps the
    // caption its users know.
    QCoreApplication::setApplicationVersion(QStringLiteral(SETOUT_VERSION));
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    if (AsksForTextOnly(argc, argv)) {
        QCoreApplication textOnly(argc, argv);
        parser.process(textOnly);
    }

    setout::ui::GuardedApplication application(argc, argv);
    // Stopped by a signal, the program leaves no half-written file.
    setout::RemoveTemporariesOnSignal();
    application.setQuitOnLastWindowClosed(false);
    parser.process(application);

    // Qt's own texts (message box buttons, file dialogs) in Chinese, when
    // the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTexts);

    setout::ui::OpenSettings(qEnvironmentVariable("SETOUT_SETTINGS_FILE"));
    int result = 0;
    {
        setout::ui::SetoutApp app;
        app.Start();
        const QStringList files = parser.positionalArguments();
        QTimer::singleShot(0, &application, [&app, files] { setout::ui::OpenFiles(app, files); });
        result = application.exec();
    }
    setout::ui::CloseSettings();
    return result;
}
