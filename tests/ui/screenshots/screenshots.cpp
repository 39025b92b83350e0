// Saves a picture of every window into the folder named on the command line
// (default: screenshots), so that the windows can be looked at without a
// display: QT_QPA_PLATFORM=offscreen ui_screenshots DIR
#include <QDir>
#include <QWidget>

#include <cstdio>
#include <utility>

#include "Unit1.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "chaoqianwa.h"
#include "chaoqianwafutu.h"
#include "fansuan.h"
#include "guard.h"
#include "huanheR.h"
#include "newshuqu.h"
#include "setout_app.h"
#include "shuquxian.h"
#include "zhengsuan.h"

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
        {"TForm10", app.form10()}, {"TForm11", app.form11()}, {"TForm12", app.form12()}};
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
