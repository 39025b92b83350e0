// setout: the road and tunnel setting-out calculator.
#include "guard.h"
#include "setout_app.h"

int main(int argc, char** argv) {
    setout::ui::GuardedApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("setout"));
    application.setQuitOnLastWindowClosed(false);
    setout::ui::SetoutApp app;
    app.Start();
    return application.exec();
}
