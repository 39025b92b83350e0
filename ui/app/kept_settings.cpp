/*
 * Restores and keeps window places, the drawing window's snap switches and the main window's
 * keep-on-top across runs. Restoring reads each kept value into its widget and then connects a
 * writer, so each later toggle is kept at once. Storing saves only window places, and only for
 * windows still shown. Both return at once while no settings are open.
 */
#include "ui/app/kept_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

#include <vector>

#include "ui/alignment/Unit1.h"
#include "ui/app/setout_app.h"
#include "ui/base/settings_store.h"
#include "ui/cad/drawing_window.h"
#include "ui/sheet/sheet_window.h"
#include "ui/widgets/table_file_commands.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// The switch is put as it was kept and kept whenever it is switched.
void KeepCheckBox(QCheckBox* box, const QString& key) {
    // The widget's current state is the fallback when nothing was kept, and reading before
    // connecting stops the restore from writing the value back.
    box->setChecked(ReadBool(key, box->isChecked()));
    QObject::connect(box, &QCheckBox::toggled, box, [key](bool on) { WriteSetting(key, on); });
}

void KeepCheckMark(QAction* item, const QString& key) {
    item->setChecked(ReadBool(key, item->isChecked()));
    QObject::connect(item, &QAction::toggled, item, [key](bool on) { WriteSetting(key, on); });
}

}  // namespace

std::vector<QWidget*> KeptWindows(SetoutApp& app) {
    std::vector<QWidget*> windows{app.form1()};
    // Menus are windows too, so they are left out; only the main window's direct children that are
    // windows count.
    for (QWidget* child : app.form1()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isWindow() && !qobject_cast<QMenu*>(child)) windows.push_back(child);
    windows.push_back(app.drawingWindow());
    windows.push_back(app.sheetWindow());
    return windows;
}

void RestoreKeptSettings(SetoutApp& app) {
    if (!SettingsOpen()) return;
    for (QWidget* window : KeptWindows(app))
        if (KeepWindowPlace(window)) MarkPlaced(window);

    DrawingWindow& drawing = *app.drawingWindow();
    KeepCheckBox(drawing.snapBox, QStringLiteral("snap/on"));
    for (QAction* kind : drawing.snapMenu->actions())
        if (kind->isCheckable()) KeepCheckMark(kind, QStringLiteral("snap/") + kind->objectName());

    TForm1& main = *app.form1();
    KeepCheckMark(main.N9, QStringLiteral("main/onTop"));
    // A restored mark is applied by running the item's click handler.
    if (main.N9->isChecked()) main.N9Click();

    TableFileCommands::ReopenLastFiles();
}

void StoreKeptSettings(SetoutApp& app) {
    if (!SettingsOpen()) return;
    for (QWidget* window : KeptWindows(app))
        if (window->isVisible()) StoreWindowPlace(window);
}

}  // namespace setout::ui
