// 路基横断面: the four tables of a road's cross-section (路幅, 超高, 加宽,
// 边坡), one tab each, the picture of the section at a station with the
// ground at a typed height, and the list of the sections' break points at a
// spacing to a workbook. The alignment and the profile are the main
// window's and the profile window's tables.
#pragma once

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "automation/outputs/section_plot.h"
#include "core/formats/text_grid.h"
#include "core/sections/cross_section.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace setout::ui {

class SetoutApp;
class SlopeStakeWindow;
class TableFileCommands;
class TableGrid;

inline constexpr const char* kSectionListWorkbook = "横断面";

// The section made from copies of the tables as they are at the moment, so
// that a table edited while a list runs changes nothing under it.
class SectionTables {
public:
    // Raises DataError with ReadSectionDesign's and the alignment's refusals.
    SectionTables(const TextGrid& alignment, const TextGrid& profile, const SectionDesign& design);
    CrossSection& section() { return *section_; }

private:
    TextGrid alignment_, profile_;
    std::unique_ptr<CrossSection> section_;
};

// One table tab: the grid, the controls under it and its file commands.
struct SectionTableTab {
    TableGrid* grid = nullptr;
    QLabel* fileLabel = nullptr;
    QCheckBox* editBox = nullptr;
    QPushButton* addRow = nullptr;
    QPushButton* clear = nullptr;
    std::unique_ptr<TableFileCommands> files;
};

// Draws the section of `station` with the ground at `ground` (and the shot
// when given) into `label` and keeps its SVG text in `svg`; a station the
// section cannot be made at is told in a message, and false comes back.
// `stationText` names the station in the title (see SectionSvg).
bool DrawSection(QLabel* label, std::string& svg, const CrossSection& section, double station, double ground,
                 const std::optional<SectionShot>& shot = std::nullopt, const std::string& stationText = {});

class SectionWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit SectionWindow(SetoutApp& app);
    SetoutApp& app() { return app_; }
    ~SectionWindow() override;

    enum Table { Template, Superelevation, Widening, Slopes };
    QTabWidget* Tabs;  // 路幅, 超高, 加宽, 边坡 in the order of Table
    std::array<SectionTableTab, 4> tables;
    TableGrid* grid(Table table) const { return tables[table].grid; }

    QLineEdit* StationEdit;   // 里程: metres or chainage text
    QLineEdit* GroundEdit;    // 地面高程
    QPushButton* DrawButton;  // "绘制断面"
    QPushButton* SaveButton;  // "保存图片..."
    QLabel* Picture;

    QLineEdit* StartEdit;     // 起点里程
    QLineEdit* EndEdit;       // 终点里程
    QLineEdit* StepEdit;      // 间距
    QPushButton* ListButton;  // "横断面批量"
    QProgressBar* Gauge;
    QPushButton* CancelButton;

    // 文件: 打开表格, 保存表格 (the tab shown), 退出; 放样: 边坡放样.
    QMenu* FileMenu;
    QAction* OpenAction;
    QAction* SaveAction;
    QAction* CloseAction;
    QMenu* StakeMenu;
    QAction* StakeAction;

    SlopeStakeWindow* stakeWindow() const { return stake_; }

    // The section of the four tables, the main table and the profile table;
    // a table that is refused is told in a message (its row and cell), and
    // nothing comes back.
    std::unique_ptr<SectionTables> LoadSection();
    // True when the 路幅 table holds a row: the section is then in use.
    bool HasTemplate() const;
    // A measure as the user reads it: its design station's text.
    std::string StationText(double measure) const;
    // The SVG text of the picture last drawn (empty before the first).
    const std::string& PictureSvg() const { return svg_; }

    void DrawClick();
    void SaveClick();
    void ListClick();
    void StakeClick();

private:
    void CreateControls();
    void CreateMenu();
    SectionTableTab& shownTab() { return tables[Tabs->currentIndex()]; }

    SetoutApp& app_;
    SlopeStakeWindow* stake_;
    std::string svg_;
};

}  // namespace setout::ui
