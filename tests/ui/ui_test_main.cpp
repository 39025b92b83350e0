// Runs the window tests inside the program's own QApplication, offscreen
// unless a platform was chosen.
#include <gtest/gtest.h>

#include "ui/base/guard.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    setout::ui::GuardedApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
