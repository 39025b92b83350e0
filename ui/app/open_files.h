// The files named on the command line (and by the desktop's "open with"),
// each opened in the window of its kind: a table file in the table whose
// header its first line is, a drawing in the drawing window, a LandXML
// file through the main window's import, a workbook in the sheet window.
#pragma once

#include <QString>
#include <QStringList>

namespace setout::ui {

class SetoutApp;

// Opens the files one after the other, each window brought into view. A
// file that cannot be opened is named in a message and the others still
// open.
void OpenFiles(SetoutApp& app, const QStringList& paths);

// The kind of table (its files' default name, "平曲线参数") that takes a
// table file with this first line and file suffix; empty when no table has
// that header.
QString TableKindOf(const QString& firstLine, const QString& suffix);

}  // namespace setout::ui
