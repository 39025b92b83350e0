// setout: the road and tunnel setting-out calculator.
#include <QLibraryInfo>
#include <QTranslator>

#include "core/formats/temporary_files.h"
#include "ui/app/setout_app.h"
#include "ui/base/guard.h"

int main(int argc, char** argv) {
    setout::ui::GuardedApplication application(argc, argv);
    // Stopped by a signal, the program leaves no half-written file.
    setout::RemoveTemporariesOnSignal();
    application.setApplicationName(QStringLiteral("setout"));
    application.setQuitOnLastWindowClosed(false);

    // Qt's own texts (message box buttons, file dialogs) in Chinese, when
    // the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTexts);

    setout::ui::SetoutApp app;
    app.Start();
    return application.exec();
}
