/*
 * A slope-staking tool window that belongs to the section window. The user types, or picks from
 * the graphics window, a surveyed ground point X, Y, H. Compute rebuilds the section from the
 * section window's current tables, asks it to stake the point, fills the read-only result fields
 * and draws the section with the shot marked. Picking fills X and Y, clears the old results and
 * moves the cursor to H. The window keeps its own SVG text for Save, apart from the section
 * window's.
 */
#include "ui/sections/slope_stake_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "core/alignment/chainage.h"
#include "core/errors.h"
#include "core/messages.h"
#include "ui/base/command_lock.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/cad/window_cad.h"
#include "ui/sections/section_window.h"
#include "ui/widgets/svg_picture.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// Metres to the millimetre, never "-0.000".
QString Millimetres(double v) {
    // Rounds to three decimals. For example, 1.23456 → 1234.56 → 1235 → 1.235, and -0.0004 →
    // round(-0.4) = -0 → -0.0.
    double r = std::round(v * 1000) / 1000;
    // -0.0 compares equal to 0, so it is replaced by +0 and prints as "0.000" instead of "-0.000".
    if (r == 0) r = 0;
    return QString::number(r, 'f', 3);
}

// A labelled field made into an output box at least 150 pixels wide. With the default QColor the
// colour is invalid, and MakeOutputBox is given that as it is.
QLineEdit* AddResult(QGridLayout* grid, const QString& name, QLabel* caption, const QColor& colour = QColor()) {
    QLineEdit* field = AddLabelledField(grid, caption, name, QString());
    field->setMinimumWidth(150);
    MakeOutputBox(field, colour);
    return field;
}

}  // namespace

SlopeStakeWindow::SlopeStakeWindow(SectionWindow& sections) : sections_(sections) {
    setObjectName(QStringLiteral("SlopeStakeWindow"));
    setWindowTitle(QStringLiteral("边坡放样"));
    MakeToolWindow(this, false);
    // The existing flags are kept except the window-type bits, which become Qt::Dialog. The window
    // stays top-level but is parented to the section window, so Qt deletes it with that window.
    setParent(&sections, (windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);

    auto* shot = Named<QGroupBox>("ShotBox", QStringLiteral("实测地面点"));
    shot->setToolTip(QStringLiteral("输入坡脚或坡口附近的实测点坐标，回车键直接计算"));
    auto* shotGrid = new QGridLayout(shot);
    XEdit = AddFieldRow(shotGrid, "XEdit", QStringLiteral("X"), QStringLiteral("404468.163"));
    YEdit = AddFieldRow(shotGrid, "YEdit", QStringLiteral("Y"), QStringLiteral("598031.217"));
    HEdit = AddFieldRow(shotGrid, "HEdit", QStringLiteral("H"), QStringLiteral("275"));
    ComputeButton = Named<QPushButton>("ComputeButton", QStringLiteral("计算"));
    PickButton = Named<QPushButton>("PickButton", QStringLiteral("图形拾取XY"));
    PickButton->setToolTip(QStringLiteral("在图形窗口中拾取实测点的X、Y，再输入H"));
    // The row after the fields: Pick spans both columns, and Compute goes in the second column of
    // the next row.
    const int buttons = shotGrid->rowCount();
    shotGrid->addWidget(PickButton, buttons, 0, 1, 2);
    shotGrid->addWidget(ComputeButton, buttons + 1, 1);

    auto* results = Named<QGroupBox>("ResultBox", QStringLiteral("放样结果"));
    auto* resultGrid = new QGridLayout(results);
    ChainageEdit = AddResult(resultGrid, "ChainageEdit", new QLabel(QStringLiteral("里程")), kBlue);
    OffsetEdit = AddResult(resultGrid, "OffsetEdit", new QLabel(QStringLiteral("偏距")), kBlue);
    EdgeOffsetEdit = AddResult(resultGrid, "EdgeOffsetEdit", new QLabel(QStringLiteral("路基边缘 偏距")));
    EdgeElevationEdit = AddResult(resultGrid, "EdgeElevationEdit", new QLabel(QStringLiteral("路基边缘 高程")));
    KindEdit = AddResult(resultGrid, "KindEdit", new QLabel(QStringLiteral("填方/挖方")));
    CatchLabel = Named<QLabel>("CatchLabel", QStringLiteral("坡脚/坡口 偏距"));
    CatchEdit = AddResult(resultGrid, "CatchEdit", CatchLabel, kFuchsia);
    MoveEdit = AddResult(resultGrid, "MoveEdit", new QLabel(QStringLiteral("移动")), kRed);

    SaveButton = Named<QPushButton>("SaveButton", QStringLiteral("保存图片..."));
    SaveButton->setEnabled(false);
    auto* left = new QVBoxLayout;
    left->addWidget(shot);
    left->addWidget(results);
    left->addWidget(SaveButton);
    left->addStretch(1);

    Picture = Named<QLabel>("Picture");
    Picture->setMinimumSize(520, 340);
    Picture->setAlignment(Qt::AlignCenter);
    Picture->setStyleSheet(QStringLiteral("background: white; border: 1px solid #b0b0b0;"));

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(Picture, 1);

    connect(ComputeButton, &QPushButton::clicked, this, Guarded(this, &SlopeStakeWindow::ComputeClick));
    for (QLineEdit* field : {XEdit, YEdit, HEdit}) ClickOnEnter(field, ComputeButton);
    connect(SaveButton, &QPushButton::clicked, this, Guarded(this, &SlopeStakeWindow::SaveClick));
    connect(PickButton, &QPushButton::clicked, this, Guarded(this, &SlopeStakeWindow::PickClick));
    resize(940, 420);
}

void SlopeStakeWindow::PickClick() {
    // Holds the pick button while the pick waits.
    CommandLock waiting({PickButton});
    const PickedPoint p = PickForWindow(sections_.app(), "请你拾取实测地面点:");
    // On a failed pick, the fields and results keep what they held.
    if (!p.ok) {
        ShowMessage(PickFailedMessage("拾取实测点失败"), this);
        return;
    }
    XEdit->setText(Millimetres(p.x));
    YEdit->setText(Millimetres(p.y));
    // The shown results belong to the previous point, so they are cleared once new coordinates
    // arrive.
    ClearResults();
    HEdit->setFocus();
    HEdit->selectAll();
}

void SlopeStakeWindow::ClearResults() {
    for (QLineEdit* field :
         {ChainageEdit, OffsetEdit, EdgeOffsetEdit, EdgeElevationEdit, KindEdit, CatchEdit, MoveEdit})
        field->clear();
    CatchLabel->setText(QStringLiteral("坡脚/坡口 偏距"));
}

void SlopeStakeWindow::ComputeClick() {
    double x = 0, y = 0, h = 0;
    try {
        x = FieldNumber(XEdit);
        y = FieldNumber(YEdit);
        h = FieldNumber(HEdit);
    } catch (const ConversionError&) {
        ShowMessage(Text(msg::kInputDataError));
        return;
    }
    // LoadSection already reports a refused table, so the handler just stops.
    std::unique_ptr<SectionTables> loaded = sections_.LoadSection();
    if (!loaded) return;
    SlopeStake stake;
    try {
        // The staking can raise DataError. The old results are then cleared so they are not read
        // against the new point.
        stake = loaded->section().Stake(x, y, h);
    } catch (const DataError& e) {
        ClearResults();
        ShowMessage(Text(e.what()));
        return;
    }
    const bool fill = stake.kind == SlopeKind::Fill;
    const std::string station = sections_.StationText(stake.station);
    ChainageEdit->setText(Text(station));
    OffsetEdit->setText(Millimetres(stake.offset));
    EdgeOffsetEdit->setText(Millimetres(stake.edgeOffset));
    EdgeElevationEdit->setText(Millimetres(stake.edgeElevation));
    KindEdit->setText(fill ? QStringLiteral("填方") : QStringLiteral("挖方"));
    // Fill labels the catch point 坡脚 and cut labels it 坡口; ClearResults puts back the combined
    // caption.
    CatchLabel->setText(fill ? QStringLiteral("坡脚偏距") : QStringLiteral("坡口偏距"));
    CatchEdit->setText(Millimetres(stake.catchOffset));
    // Only a positive move reads outward; zero and negative read inward, with the size shown
    // unsigned. For example, -0.25 becomes "向内移 0.250 m".
    MoveEdit->setText((stake.move > 0 ? QStringLiteral("向外移 ") : QStringLiteral("向内移 ")) +
                      Millimetres(std::abs(stake.move)) + QStringLiteral(" m"));
    // The picture is drawn at the staked measure, with the ground at H and the shot placed at its
    // offset and height. The title uses the same station text as the result field, and Save is
    // enabled only when the drawing succeeds.
    if (DrawSection(Picture, svg_, loaded->section(), stake.station, h, SectionShot{stake.offset, h}, station))
        SaveButton->setEnabled(true);
}

void SlopeStakeWindow::SaveClick() {
    // Nothing is saved until a picture has been drawn here.
    if (!svg_.empty()) SavePicture(this, svg_);
}

}  // namespace setout::ui
