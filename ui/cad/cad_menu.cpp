/*
 * Adds the drawing assistant and sheet window items to the main window's menu, adds a plan menu to
 * the drawing window, and draws the main window's alignment into the active drawing as a road
 * plan. The menu handlers capture the application by reference, so it must outlive both windows'
 * actions. The plan is drawn into whatever document the CAD side reports as active after attaching
 * for drawing; the drawing window is told of the additions only when it shows that same document.
 */
#include "ui/cad/cad_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "automation/cad/cad_operations.h"
#include "automation/cad/plan_drawing.h"
#include "ui/alignment/Unit1.h"
#include "ui/app/setout_app.h"
#include "ui/base/guard.h"
#include "ui/cad/Unit8.h"
#include "ui/cad/drawing_window.h"
#include "ui/sheet/sheet_window.h"
#include "ui/widgets/text_grid_model.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// The action is parented to the menu, which therefore owns it; with a null `before` Qt appends the
// action at the end of the menu.
QAction* MenuItem(QMenu* menu, const char* name, const QString& text, QAction* before) {
    auto* item = new QAction(text, menu);
    item->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, item);
    return item;
}

}  // namespace

void AddSheetMenuItems(SetoutApp& app) {
    TForm1* main = app.form1();
    QAction* assistant = MenuItem(main->N10, "N16", QStringLiteral("绘图助理3.4"), main->N17);
    QAction* sheets = MenuItem(main->N10, "SheetWindowItem", QStringLiteral("表格窗口"), nullptr);
    QObject::connect(assistant, &QAction::triggered, main, [&app] { ShowWindow(app.form8()); });
    QObject::connect(sheets, &QAction::triggered, main, [&app] { ShowWindow(app.sheetWindow()); });
}

void AddPlanMenu(SetoutApp& app) {
    DrawingWindow* window = app.drawingWindow();
    QAction* plan = window->menuBar()->addAction(QStringLiteral("绘制线路"));
    plan->setObjectName(QStringLiteral("PlanItem"));
    QObject::connect(plan, &QAction::triggered, window, [&app] { RunGuarded([&app] { DrawRoadPlan(app); }); });
}

void DrawRoadPlan(SetoutApp& app) {
    // Drawn along the measure, every station written as designed.
    const StationEquations equations = app.Equations();
    const TextGrid road = app.MeasuredAlignment();
    drawing::PlanOptions options;
    // The options keep a pointer to this local, valid only for the AddPlan call below; with no
    // equations the option stays unset.
    if (!equations.empty()) options.equations = &equations;
    CadOperations& cad = app.cad();
    cad.attach(CadAttach::Draw);
    drawing::Drawing& document = cad.activeDocument();
    drawing::AddPlan(document, road, options);
    DrawingWindow* window = app.drawingWindow();
    // The test compares addresses, so only a window showing this very document is told; another
    // document or none is left alone.
    if (window->hasDrawing() && &window->drawing() == &document) window->noteAdditions();
    cad.refresh();
    cad.zoomExtents();
    cad.show();
}

}  // namespace setout::ui
