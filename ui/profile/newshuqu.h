// The whole-line profile window: the vertical-curve table that every
// elevation of the program comes from, its files, and the elevation at one
// station.
#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace setout::ui {

class SetoutApp;
class TableFileCommands;
class TableGrid;

class TForm4 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm4(SetoutApp& app);
    ~TForm4() override;

    TableGrid* StringGrid1;
    QCheckBox* CheckBox1;  // edit mode
    QPushButton* Button1;  // add a row
    QPushButton* Button2;  // clear
    QLabel* Label6;        // current file
    QPlainTextEdit* Memo1;

    QLabel* Label1;
    QLineEdit* Edit1;  // station
    QPushButton* Button3;
    QLabel* Label2;
    QLineEdit* Edit2;  // elevation

    // The elevations of a series of stations, to a workbook.
    QGroupBox* GroupBox1;
    QLabel* Label3;
    QLineEdit* Edit3;  // first station
    QLabel* Label4;
    QLineEdit* Edit4;  // last station
    QLabel* Label5;
    QLineEdit* Edit5;  // step
    QPushButton* Button4;
    QProgressBar* Gauge1;       // hidden between lists
    QPushButton* CancelButton;  // "取消" beside Gauge1 while a list runs

    // The column under the single point, with the batch frame.
    QVBoxLayout* leftColumn;

    // Menu 文件 (N1): N2 open, N3 save, N5 table to Excel, N4 退出.
    QMenu* N1;
    QAction* N2;
    QAction* N3;
    QAction* N5;
    QAction* N4;
    // 导入LandXML..., 导出LandXML... (after N3).
    QAction* NLandXmlImport;
    QAction* NLandXmlExport;
    QAction* NProfilePicture;  // 纵断面图...

    void FormCreate();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Edit1KeyDown(int key);
    void Button4Click();
    void N2Click();
    void N3Click();
    void N5Click();
    void N4Click();
    void LandXmlImportClick();
    void LandXmlExportClick();

private:
    void CreateControls();

    SetoutApp& app_;
    std::unique_ptr<TableFileCommands> files_;
};

}  // namespace setout::ui
