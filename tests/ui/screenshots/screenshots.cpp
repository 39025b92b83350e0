// Saves a picture of every window into the folder named on the command line
// (default: screenshots), so that the windows can be looked at without a
// display: QT_QPA_PLATFORM=offscreen ui_screenshots DIR
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
#include <utility>

#include "alignment/Unit1.h"
#include "tools/Unit10.h"
#include "tools/Unit11.h"
#include "tools/Unit12.h"
#include "tools/Unit2.h"
#include "alignment/Unit3.h"
#include "tools/Unit5.h"
#include "tunnel/Unit6.h"
#include "tools/Unit7.h"
#include "tunnel/chaoqianwa.h"
#include "tunnel/chaoqianwafutu.h"
#include "tools/fansuan.h"
#include "app/guard.h"
#include "tools/huanheR.h"
#include "profile/newshuqu.h"
#include "app/setout_app.h"
#include "profile/shuquxian.h"
#include "tools/zhengsuan.h"
#include "cad/drawing_canvas.h"
#include "cad/drawing_window.h"
#include "cad/shiqu.h"

namespace {

// The drawing window as a pick shows it: the prompt, and the cursor just
// off the drawing's first end point with its snap marker.
void ShowAPick(setout::ui::DrawingWindow& window) {
    window.zoomExtents();  // at the window's shown size
    window.PromptLine->setText(QStringLiteral("Varnel请你拾取第1点:"));
    setout::ui::DrawingCanvas& canvas = *window.canvas;
    if (!canvas.scene()) return;
    for (const auto& snap : canvas.scene()->flat().snaps) {
        if (snap.kind != setout::drawing::SnapPoint::Kind::End) continue;
        const QPointF at = canvas.toScreen(snap.p) + QPointF(4, 3);
        QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    setout::ui::GuardedApplication application(argc, argv);
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    setout::ui::SetoutApp app;
    app.Start();
    const std::pair<const char*, QWidget*> windows[] = {
        {"TForm1", app.form1()},   {"TForm5", app.form5()},   {"TForm2", app.form2()},
        {"TFormfansuan", app.formfansuan()}, {"TFormzhengsuan", app.formzhengsuan()},
        {"TFormshuquxian", app.formshuquxian()},
        {"TForm4", app.form4()},   {"TforR", app.forR()},     {"TForm7", app.form7()},
        {"TForm3", app.form3()},   {"Tsuidao", app.suidao()}, {"Tsuidaofutu", app.suidaofutu()},
        {"TForm6", app.form6()},
        {"TForm10", app.form10()}, {"TForm11", app.form11()}, {"TForm12", app.form12()},
        {"TFormshiqu", app.formshiqu()}, {"DrawingWindow", app.drawingWindow()}};
    app.drawingWindow()->openFile(QStringLiteral(SETOUT_DXF_FIXTURES "/entities_r2000.dxf"));
    for (const auto& [name, window] : windows) window->show();
    QApplication::processEvents();
    ShowAPick(*app.drawingWindow());
    QApplication::processEvents();

    int failures = 0;
    for (const auto& [name, window] : windows) {
        QString path = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
        bool saved = window->grab().save(path);
        std::printf("%s %s\n", saved ? "saved" : "FAILED", path.toLocal8Bit().constData());
        failures += saved ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
