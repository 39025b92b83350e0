// What the program keeps of a run for the next one, in the user's settings:
// the places of its windows, the drawing window's object snap, 主界面置顶
// and the tables' last files. (The file dialogs keep their own folders.)
#pragma once

#include <vector>

class QWidget;

namespace setout::ui {

class SetoutApp;

// The windows whose places are kept, each under its object name: the main
// window, the windows that belong to it, and the drawing and sheet windows.
std::vector<QWidget*> KeptWindows(SetoutApp& app);

// Once the windows exist: puts back what the last run kept, and from now on
// keeps each setting as it changes. Does nothing while no settings are open.
void RestoreKeptSettings(SetoutApp& app);
// Before the windows go: keeps the places of those still shown.
void StoreKeptSettings(SetoutApp& app);

}  // namespace setout::ui
