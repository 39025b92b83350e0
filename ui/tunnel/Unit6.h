// The one-key tunnel check: the section outline as a line-element table of
// its own, and a measured point checked in one step through the manual
// window and the inverse-station window, the outline standing in the main
// table for the second search.
#pragma once

#include <QMainWindow>

#include <memory>

#include "core/formats/text_grid.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace setout::ui {

class CaptionRestore;
class LinkLabel;
class SetoutApp;
class TableFileCommands;
class TableGrid;

class TForm6 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm6(SetoutApp& app);
    ~TForm6() override;

    TableGrid* StringGrid1;  // the section table
    QLabel* Label8;          // current file
    QCheckBox* CheckBox1;    // edit mode
    QPushButton* Button1;    // add a row
    QPushButton* Button2;    // clear

    QGroupBox* GroupBox1;  // measured point and results
    QLabel* Label1;
    QLineEdit* Edit1;  // Xa
    QLabel* Label2;
    QLineEdit* Edit2;  // Ya
    QLabel* Label3;
    QLineEdit* Edit3;  // Za
    QPushButton* Button3;
    QLabel* Label4;
    QLineEdit* Edit4;  // "欠挖=…" / "超挖=…"
    QLabel* Label5;
    QLineEdit* Edit5;  // side and offset from the road centre line
    QLabel* Label6;
    QLineEdit* Edit6;   // station of the measured point
    LinkLabel* Label7;  // opens the picture window
    QPlainTextEdit* Memo1;
    QTimer* Timer1;  // puts "计算" back one tick after a check

    // Menu 文件 (N1): N2 open, N3 save, N4 退出.
    QMenu* N1;
    QAction* N2;
    QAction* N3;
    QAction* N4;
    QAction* NBatchCheck;  // 批量检查(点文件)...

    // The main table as it was before the section table took its place.
    TextGrid SavedAlignment;
    bool sectionInMainTable_ = false;

    // The check of Button3. False when it stopped after a message of its
    // own (an empty table, a conversion that failed). Raises the errors of
    // the searches; the main table has its alignment back by then.
    bool OneKeyTunnelCheck();
    // Saves the main table into SavedAlignment and copies the section
    // table over it, lengthening the main table when the section is longer.
    void SwapInSectionTable();
    // The main table exactly as saved: row count and every cell.
    void RestoreAlignment();
    // While the section outline stands in the main table: its stations are
    // the outline's own, not the road's design stations.
    bool sectionInMainTable() const { return sectionInMainTable_; }

    void FormCreate();
    void Button3Click();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void Label7Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void Timer1Timer();

private:
    void CreateControls();
    void ShowResults(const QString& result, const QString& position, const QString& station);

    SetoutApp& app_;
    CaptionRestore* restore_;
    std::unique_ptr<TableFileCommands> files_;
};

}  // namespace setout::ui
