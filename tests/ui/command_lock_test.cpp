#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>

#include <memory>

#include "ui/base/command_lock.h"

using setout::ui::CommandLock;

TEST(CommandLock, NestedUsesGiveEachControlItsOwnStateBack) {
    QWidget window;
    auto* on = new QWidget(&window);
    auto* off = new QWidget(&window);
    off->setEnabled(false);
    {
        CommandLock outer({&window, on, off});
        {
            CommandLock inner({on, off});
            EXPECT_FALSE(on->isEnabled());
        }
        EXPECT_FALSE(on->isEnabled());  // the outer use still holds it
    }
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(on->isEnabled());
    EXPECT_FALSE(off->isEnabled());
}

TEST(CommandLock, OverlappingCommandsEndingInAnyOrder) {
    // A batch locks a button, a second command locks it too, and the batch
    // ends first: the button stays off until the second command ends, then
    // comes back on.
    QWidget button;
    QAction action(nullptr);
    auto batch = std::make_unique<CommandLock>(std::initializer_list<QWidget*>{&button},
                                               std::initializer_list<QAction*>{&action});
    auto check = std::make_unique<CommandLock>(std::initializer_list<QWidget*>{&button},
                                               std::initializer_list<QAction*>{&action});
    batch.reset();
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(action.isEnabled());
    check.reset();
    EXPECT_TRUE(button.isEnabled());
    EXPECT_TRUE(action.isEnabled());
}
