// Saves a picture of every window into the folder named on the command line
// (default: screenshots), so that the windows can be looked at without a
// display: QT_QPA_PLATFORM=offscreen ui_screenshots DIR
#include <QDir>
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
#include "alignment/station_report_window.h"
#include "tunnel/tunnel_report_window.h"
#include "profile/profile_picture_window.h"

#include <QFile>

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
        {"StationReport", app.stationReport()}, {"TunnelReport", app.tunnelReport()},
        {"ProfilePicture", app.profilePicture()}};
    // The report windows with a small point file around the sample road.
    const QString points = QDir(folder).filePath(QStringLiteral("points.txt"));
    QFile file(points);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("点名,X,Y,Z\nP1,404481.28,598092.984,289.575\nP2,404478,598096.5,291\nP3,404485,598088,287.5\n"
                   "P4,404481.28,598092.984,288.9\nP5,404491.729,598087.503,283\nFAR,0,0,1\n");
        file.close();
    }
    app.stationReport()->Run(points);
    app.tunnelReport()->Run(points);
    QFile::remove(points);
    for (const auto& [name, window] : windows) window->show();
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
