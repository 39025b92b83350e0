// The main window's Tools menu items of the sheet window and the drawing
// assistant.
#pragma once

namespace setout::ui {

class SetoutApp;

// "绘图助理3.4" (N16, in its place before "非完缓求半径R") shows the drawing
// assistant; "表格窗口" at the end of the menu shows the sheet window.
void AddSheetMenuItems(SetoutApp& app);

// The drawing window's menu "绘制线路": the main window's alignment drawn
// into the open drawing (a new one when none is open) as the road's plan.
void AddPlanMenu(SetoutApp& app);

// What the menu does; raises what the plan drawing raises.
void DrawRoadPlan(SetoutApp& app);

}  // namespace setout::ui
