// Saves a picture of every window into the folder named on the command line
// (default: screenshots), so that the windows can be looked at without a
// display: QT_QPA_PLATFORM=offscreen ui_screenshots DIR
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <utility>

#include "ui/alignment/Unit1.h"
#include "ui/alignment/Unit3.h"
#include "ui/alignment/intersection_table_window.h"
#include "ui/app/setout_app.h"
#include "ui/base/guard.h"
#include "ui/cad/Unit8.h"
#include "ui/cad/cad_menu.h"
#include "ui/cad/drawing_canvas.h"
#include "ui/cad/drawing_window.h"
#include "ui/cad/shiqu.h"
#include "ui/profile/newshuqu.h"
#include "ui/profile/shuquxian.h"
#include "ui/sections/section_window.h"
#include "ui/sections/slope_stake_window.h"
#include "ui/sheet/sheet_window.h"
#include "ui/tools/Unit10.h"
#include "ui/tools/Unit11.h"
#include "ui/tools/Unit12.h"
#include "ui/tools/Unit2.h"
#include "ui/tools/Unit5.h"
#include "ui/tools/Unit7.h"
#include "ui/tools/fansuan.h"
#include "ui/tools/huanheR.h"
#include "ui/tools/zhengsuan.h"
#include "ui/tunnel/Unit6.h"
#include "ui/tunnel/chaoqianwa.h"
#include "ui/tunnel/chaoqianwafutu.h"
#include "ui/widgets/table_grid.h"

namespace {

// The drawing window as a pick shows it: the prompt, and the cursor just
// off the drawing's first end point with its snap marker.
void ShowAPick(setout::ui::DrawingWindow& window) {
    window.zoomExtents();  // at the window's shown size
    window.promptLine->setText(QStringLiteral("Varnel请你拾取第1点:"));
    setout::ui::DrawingCanvas& canvas = *window.canvas;
    // Without a scene there are no snap points to hover, so the picture shows only the prompt.
    if (!canvas.scene()) return;
    // Only the first end snap is used. The cursor goes 4 px right and 3 px down of it in screen
    // coordinates, and the move event is sent straight to the canvas so it reacts as to a hover.
    for (const auto& snap : canvas.scene()->flat().snaps) {
        if (snap.kind != setout::drawing::SnapPoint::Kind::End) continue;
        const QPointF at = canvas.toScreen(snap.p) + QPointF(4, 3);
        QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
        return;
    }
}

// A road of two curves, converted, so that the picture shows the filled
// 桩号 column and the main points.
void ShowIntersectionExample(setout::ui::IntersectionTableWindow& window) {
    using setout::TextGrid;
    // Each inner list is one table row from column 0. The start row alone carries K1+000 in its
    // last column, JD1 fills three more columns and JD2 fills one.
    const std::vector<std::vector<std::string>> rows = {{"BP", "0", "0", "", "", "", "K1+000"},
                                                        {"JD1", "500", "0", "300", "60", "80", ""},
                                                        {"JD2", "800", "400", "500", "", "", ""},
                                                        {"EP", "1300", "400", "", "", "", ""}};
    // The table has two more rows than there is data: rows 1 to 4 get the data, so row 0 and the
    // last row stay as the empty table made them.
    TextGrid table = setout::EmptyIntersectionTable(static_cast<int>(rows.size()) + 2);
    for (size_t r = 0; r < rows.size(); ++r) table.setRow(static_cast<int>(r) + 1, rows[r]);
    // The converted grid replaces the window's table, which is what fills the column in the
    // picture; the main points are passed to the window separately.
    setout::IntersectionConversion converted = setout::ConvertIntersectionTable(table);
    window.intersectionGrid->table().setGrid(converted.intersections);
    window.showMainPoints(converted.mainPoints);
}

}  // namespace
#include "ui/alignment/station_report_window.h"
#include "ui/profile/profile_picture_window.h"
#include "ui/tunnel/tunnel_report_window.h"

#include <QFile>

// Returns 0 only when every one of the 27 pictures (26 windows and the road drawing) was saved.
int main(int argc, char** argv) {
    setout::ui::GuardedApplication application(argc, argv);
    // The folder argument is read in the local 8-bit encoding, and mkpath creates the folder with
    // any missing parents.
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    setout::ui::SetoutApp app;
    app.Start();
    ShowIntersectionExample(*app.intersectionTable());
    // The slope stake of the window's sample shot, its picture drawn.
    app.sectionWindow()->StakeAction->trigger();
    // The stake window is fetched only after the action that opens it, and computing fills its
    // results and picture before the grab.
    setout::ui::SlopeStakeWindow* stake = app.sectionWindow()->stakeWindow();
    stake->ComputeClick();
    // Each name becomes the picture's file name; the array's order is the order of showing and of
    // saving.
    const std::pair<const char*, QWidget*> windows[] = {{"TForm1", app.form1()},
                                                        {"TForm5", app.form5()},
                                                        {"TForm2", app.form2()},
                                                        {"TFormfansuan", app.formfansuan()},
                                                        {"TFormzhengsuan", app.formzhengsuan()},
                                                        {"TFormshuquxian", app.formshuquxian()},
                                                        {"TForm4", app.form4()},
                                                        {"TforR", app.forR()},
                                                        {"TForm7", app.form7()},
                                                        {"TForm3", app.form3()},
                                                        {"Tsuidao", app.suidao()},
                                                        {"Tsuidaofutu", app.suidaofutu()},
                                                        {"TForm6", app.form6()},
                                                        {"TForm10", app.form10()},
                                                        {"TForm11", app.form11()},
                                                        {"TForm12", app.form12()},
                                                        {"IntersectionTableWindow", app.intersectionTable()},
                                                        {"TForm8", app.form8()},
                                                        {"SheetWindow", app.sheetWindow()},
                                                        {"TFormshiqu", app.formshiqu()},
                                                        {"DrawingWindow", app.drawingWindow()},
                                                        {"StationReport", app.stationReport()},
                                                        {"TunnelReport", app.tunnelReport()},
                                                        {"ProfilePicture", app.profilePicture()},
                                                        {"SectionWindow", app.sectionWindow()},
                                                        {"SlopeStakeWindow", stake}};
    // The sheet window with a few stake-out coordinates, the third selected.
    QTemporaryDir sheetFolder;
    // The CSV sits in a temporary folder that is deleted when sheetFolder goes out of scope at the
    // end of main. If the file cannot be written, the sheet window is pictured without it.
    QFile points(sheetFolder.filePath(QStringLiteral("points.csv")));
    if (points.open(QIODevice::WriteOnly)) {
        points.write(
            "桩号,X坐标,Y坐标,备注\nK0+100,404475.25,598052.31,ZH\nK0+120,404485.61,598069.42,K0+120\n"
            "K0+140,404495.02,598087.06,HY\nK0+160,404502.88,598105.45,K0+160\n");
        points.close();
        app.sheetWindow()->OpenFile(points.fileName());
        app.sheetWindow()->SelectCell({4, 2});
    }
    // The path is joined at compile time, so SETOUT_DXF_FIXTURES must expand to a string literal.
    app.drawingWindow()->openFile(QStringLiteral(SETOUT_DXF_FIXTURES "/entities_r2000.dxf"));
    // The report windows with a small point file around the sample road.
    const QString pointFile = QDir(folder).filePath(QStringLiteral("points.txt"));
    QFile file(pointFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(
            "点名,X,Y,Z\nP1,404481.28,598092.984,289.575\nP2,404478,598096.5,291\nP3,404485,598088,287.5\n"
            "P4,404481.28,598092.984,288.9\nP5,404491.729,598087.503,283\nFAR,0,0,1\n");
        file.close();
    }
    app.stationReport()->Run(pointFile);
    app.tunnelReport()->Run(pointFile);
    QFile::remove(pointFile);
    // All windows are shown and events processed before the pick is staged, so the drawing window
    // has its shown size when it zooms.
    for (const auto& [name, window] : windows) window->show();
    QApplication::processEvents();
    ShowAPick(*app.drawingWindow());
    QApplication::processEvents();

    int failures = 0;
    for (const auto& [name, window] : windows) {
        QString path = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
        // grab renders the widget itself into a pixmap, so no screen capture is involved. Each
        // result is printed and failures are counted instead of stopping the run.
        bool saved = window->grab().save(path);
        std::printf("%s %s\n", saved ? "saved" : "FAILED", path.toLocal8Bit().constData());
        failures += saved ? 0 : 1;
    }

    // The sample road drawn by 绘制线路 into a new drawing.
    app.drawingWindow()->closeDrawing();
    // The fixture drawing is closed and the pick prompt cleared, so the second drawing picture
    // holds only what DrawRoadPlan draws.
    app.drawingWindow()->promptLine->clear();
    setout::ui::DrawRoadPlan(app);
    QApplication::processEvents();
    const QString road = QDir(folder).filePath(QStringLiteral("DrawingWindowRoad.png"));
    const bool roadSaved = app.drawingWindow()->grab().save(road);
    std::printf("%s %s\n", roadSaved ? "saved" : "FAILED", road.toLocal8Bit().constData());
    failures += roadSaved ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
