// The main window: the line-element table with its file commands, the
// side-stake parameters, the single-point calculation and the main menu
// from which every other window is opened.
#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace setout::ui {

class LinkLabel;
class SetoutApp;
class TableFileCommands;
class TableGrid;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(SetoutApp& app);
    ~TForm1() override;

    // The line-element table and its commands.
    TableGrid* StringGrid1;
    QLabel* Label11;            // current file
    QCheckBox* CheckBox1;       // edit mode
    QPushButton* Button1;       // add a row
    QPushButton* Button4;       // clear
    QProgressBar* Gauge1;       // batch progress, hidden
    QPushButton* CancelButton;  // "取消" beside Gauge1 while a list runs

    // Side-stake parameters.
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;  // left distance
    QLabel* Label2;
    QLineEdit* Edit2;   // right distance
    LinkLabel* Label3;  // opens the DMS tool
    QLineEdit* Edit3;   // skew angle, degrees

    // Single point.
    QGroupBox* GroupBox3;
    QLabel* Label5;
    QLineEdit* Edit5;  // station
    QPushButton* Button3;
    QLabel* Label6;
    QLineEdit* Edit6;  // left stake X
    QLabel* Label7;
    QLineEdit* Edit7;  // left stake Y
    QLabel* Label8;
    QLineEdit* Edit8;  // right stake X
    QLabel* Label9;
    QLineEdit* Edit9;  // right stake Y
    QLabel* Label10;
    QLineEdit* Edit10;  // tangent azimuth, DMS
    QLabel* Label12;
    QLineEdit* Edit11;  // elevation

    // Batch calculation.
    QGroupBox* GroupBox2;
    QLabel* Label4;
    QLineEdit* Edit4;      // spacing
    QPushButton* Button2;  // the list to a workbook

    // The left column under the table: the side-stake frame, then the
    // batch frame.
    QVBoxLayout* leftColumn;

    // Main menu. Items are numbered in the full menu's order, so that the
    // entries of windows still to come keep their names:
    //   文件 N1: N2 open, N3 save, N4 element table to Excel, N5 fill-in,
    //            N6 whole-station output, N7 退出
    //   视图 N8: N9 主界面置顶
    //   工具 N10: N11 度分秒转度, N12 度转度分秒, N13 坐标正算, N14 坐标反算,
    //            N15 拾取CAD坐标, N16 绘图助理3.4, N17 非完缓求半径R,
    //            N18 余弦定理求边角, N19 交点转线元起点参数, N20 结构物计算,
    //            N29 图形窗口(DXF) (the drawing window)
    //   竖曲线 N21: N22 单竖曲线计算, N23 全线纵坡高程计算
    //   反算里程 N24: N25 反算里程
    //   隧道超欠挖计算 N26: N27 手动计算, N28 一键计算
    QMenu* N1;
    QAction* N2;
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* N6;
    QAction* N7;
    QMenu* N8;
    QAction* N9;
    QMenu* N10;
    QAction* N11;
    QAction* N12;
    QAction* N13;
    QAction* N14;
    QAction* N15;
    QAction* N17;
    QAction* N18;
    QAction* N19;
    QAction* N20;
    QAction* N29;
    QMenu* N21;
    QAction* N22;
    QAction* N23;
    QMenu* N24;
    QAction* N25;
    QMenu* N26;
    QAction* N27;
    QAction* N28;
    // 文件: 导入LandXML..., 导出LandXML... (after N3); 工具: 交点法转线元.
    QAction* NLandXmlImport;
    QAction* NLandXmlExport;
    QAction* NIntersectionTable;
    QAction* NStationReport;  // 反算里程 → 批量反算里程(点文件)...
    QAction* NSections;       // 工具 → 路基横断面 (before N29)
    QAction* NEquations;      // 工具 → 断链表 (before N29)

    void FormCreate();
    void CheckBox1Click();
    void Button1Click();
    void Button4Click();
    void Button3Click();
    void Edit5KeyDown(int key);
    void Label3Click();
    void Button2Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void N9Click();
    void N11Click();
    void N12Click();
    void N13Click();
    void N14Click();
    void N15Click();
    void N17Click();
    void N18Click();
    void N19Click();
    void N20Click();
    void N29Click();
    void N22Click();
    void N23Click();
    void N25Click();
    void N27Click();
    void N28Click();
    void LandXmlImportClick();
    void LandXmlExportClick();
    void IntersectionTableClick();
    void NStationReportClick();
    void NSectionsClick();
    void NEquationsClick();
    // The closing question; true lets the window close.
    bool FormCloseQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void CreateBatchControls();
    void ConnectHandlers();

    SetoutApp& app_;
    std::unique_ptr<TableFileCommands> files_;
};

}  // namespace setout::ui
