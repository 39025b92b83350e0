#include "ui/profile/profile_picture_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "automation/outputs/report_plots.h"
#include "core/alignment/chainage.h"
#include "core/alignment/profile.h"
#include "core/errors.h"
#include "ui/app/setout_app.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/profile/newshuqu.h"
#include "ui/widgets/svg_picture.h"
#include "ui/widgets/text_grid_model.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

ProfilePictureWindow::ProfilePictureWindow(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("ProfilePicture"));
    setWindowTitle(QStringLiteral("纵断面图"));
    MakeToolWindow(this, false);
    auto* layout = new QVBoxLayout(this);
    Picture = new QLabel;
    Picture->setMinimumSize(500, 320);
    Picture->setAlignment(Qt::AlignCenter);
    Warning = new QLabel;
    Warning->setWordWrap(true);
    SetTextColor(Warning, Qt::red);
    SaveButton = new QPushButton(QStringLiteral("保存图片..."));
    layout->addWidget(Picture, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Warning, 1);
    bottom->addWidget(SaveButton, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(bottom);
    resize(1000, 680);
    connect(SaveButton, &QPushButton::clicked, this, Guarded(this, &ProfilePictureWindow::SaveClick));
    // Every edit of the table and of the station field draws it again.
    TextGridModel* table = &app_.profileTable();
    auto redraw = [this] { RunGuarded([this] { Refresh(); }); };
    connect(table, &QAbstractItemModel::dataChanged, this, redraw);
    connect(table, &QAbstractItemModel::modelReset, this, redraw);
    connect(table, &QAbstractItemModel::rowsInserted, this, redraw);
    connect(table, &QAbstractItemModel::rowsRemoved, this, redraw);
    connect(app_.form4()->Edit1, &QLineEdit::textChanged, this, redraw);
}

std::string ProfilePictureWindow::PictureSvg() const {
    const StationEquations equations = app_.Equations();
    std::optional<double> mark = TryParseStation(StdText(app_.form4()->Edit1->text()));
    if (equations.empty()) return ProfileSvg(app_.profileTable().grid(), mark);
    // The picture follows every key typed into the station field: a station
    // inside a long chain is marked at its first place, without asking, and
    // one that names no place is not marked.
    if (mark) {
        try {
            mark = equations.Measure(*mark, 1).measure;
        } catch (const DataError&) {
            mark.reset();
        }
    }
    return ProfileSvg(app_.MeasuredProfile(), mark, &equations);
}

void ProfilePictureWindow::Refresh() {
    if (!isVisible()) return;
    std::string svg;
    try {
        svg = PictureSvg();
    } catch (const DataError& e) {
        // A line rather than a box, as for the curves: every edit redraws.
        Warning->setText(Text(e.what()));
        return;
    }
    ShowSvg(Picture, svg);
    // A line under the picture rather than a box: the picture follows every
    // edit of the table.
    const ParsedProfile profile(app_.profileTable().grid());
    Warning->setText(Text(OverlappingCurvesWarning(profile.rows()).value_or(std::string())));
}

void ProfilePictureWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
}

void ProfilePictureWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Refresh();
}

void ProfilePictureWindow::SaveClick() { SavePicture(this, PictureSvg()); }

}  // namespace setout::ui
