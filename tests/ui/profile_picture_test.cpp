// The profile window's 纵断面图...: the picture follows the table and the
// station field, and is saved as SVG and PNG.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

#include <unistd.h>

#include <filesystem>

#include "automation/outputs/report_plots.h"
#include "core/alignment/profile.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "ui/profile/newshuqu.h"
#include "ui/profile/profile_picture_window.h"
#include "ui/widgets/svg_picture.h"
#include "ui_test_support.h"

namespace setout::ui {

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The ids of the picture's labels: "grade-label-1", "pvi-label-1", ...
QStringList LabelIds(const std::string& svg) {
    QStringList ids;
    for (const char* prefix : {"grade-label-", "pvi-label-"})
        for (int n = 1; svg.find(prefix + std::to_string(n) + "\"") != std::string::npos; ++n)
            ids << QString::fromLatin1(prefix) + QString::number(n);
    if (svg.find("id=\"mark-label\"") != std::string::npos) ids << QStringLiteral("mark-label");
    return ids;
}

// Whether the picture drawn at its own size leaves its outermost pixels
// white: a label cut by an edge would reach them.
bool BorderIsWhite(QSvgRenderer& picture) {
    QImage image(picture.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.render(&painter);
    painter.end();
    for (int x = 0; x < image.width(); ++x)
        for (int y : {0, 1, image.height() - 2, image.height() - 1})
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x : {0, 1, image.width() - 2, image.width() - 1})
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

TextGrid Profile(const std::vector<std::vector<std::string>>& rows) {
    TextGrid grid = SampleProfile();
    grid.setRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r) grid.setRow(static_cast<int>(r) + 1, rows[r]);
    return grid;
}

}  // namespace

// Every label lies inside the picture, measured as Qt draws it; the grade
// labels also inside the axes. Tables whose labels meet the edges: the
// sample, steep grades with a short lead-in and a curve at the very end,
// a sag at the bottom of the plot with the station marked in it, and long
// chainages.
TEST(ProfilePictureLabels, StayInsideThePictureAndClearOfTheAxes) {
    struct Case {
        const char* what;
        TextGrid profile;
        std::optional<double> mark;
    };
    const Case cases[] = {
        {"sample", SampleProfile(), 3500},
        {"steep grades",
         Profile({{"A", "9", "-9", "500", "1000", "100"},
                  {"B", "-9", "8", "400", "1400", "64"},
                  {"C", "8", "-7.5", "300", "1800", "96"}}),
         1010},
        {"sag with mark", Profile({{"A", "-3", "4", "8000", "12000", "50"}}), 12000},
        {"long chainages",
         Profile(
             {{"A", "0.5", "-0.5", "20000", "123456789", "1000"}, {"B", "-0.5", "0.5", "20000", "123458789", "990"}}),
         123458789},
    };
    const QRectF picture(0, 0, 1000, 640), plot(90, 50, 880, 530);  // the axes: x = 90 and y = 580
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string svg = ProfileSvg(c.profile, c.mark);
        QSvgRenderer renderer(QByteArray::fromStdString(svg));
        ASSERT_TRUE(renderer.isValid());
        const QStringList ids = LabelIds(svg);
        EXPECT_GE(ids.size(), 3);
        EXPECT_TRUE(ids.contains("mark-label"));
        for (const QString& id : ids) {
            const QRectF bounds = renderer.boundsOnElement(id);
            EXPECT_FALSE(bounds.isEmpty()) << id.toStdString();
            EXPECT_TRUE(picture.contains(bounds)) << id.toStdString();
            if (id.startsWith("grade-label")) {
                EXPECT_TRUE(plot.contains(bounds)) << id.toStdString();
            }
        }
        EXPECT_TRUE(BorderIsWhite(renderer));
    }
}

// The marked station's tick never runs through a grade-change label, where
// it would strike out a digit: stations just beside each grade-change point
// of the sample.
TEST(ProfilePictureLabels, TheMarkedStationsTickCrossesNoLabel) {
    for (double mark : {3100.0, 2960.0, 3830.0, 3900.0, 4760.0, 4900.0}) {
        SCOPED_TRACE(mark);
        const std::string svg = ProfileSvg(SampleProfile(), mark);
        QSvgRenderer renderer(QByteArray::fromStdString(svg));
        ASSERT_TRUE(renderer.isValid());
        const QRectF tick = renderer.boundsOnElement("mark-tick");
        ASSERT_FALSE(tick.isNull());
        for (const QString& id : LabelIds(svg)) {
            if (!id.startsWith("pvi-label")) continue;
            EXPECT_FALSE(renderer.boundsOnElement(id).intersects(tick.adjusted(-1, 0, 1, 0))) << id.toStdString();
        }
    }
}

// A picture follows its label when the window is made smaller or larger:
// it is never cut at the sides.
TEST(SvgPicture, FollowsTheSizeOfItsLabel) {
    QLabel label;
    label.resize(900, 700);
    label.show();
    ShowSvg(&label, ProfileSvg(SampleProfile(), std::nullopt));
    for (const QSize size : {QSize(400, 400), QSize(600, 300), QSize(1000, 640)}) {
        label.resize(size);
        const QPixmap picture = label.pixmap();
        EXPECT_LE(picture.width(), size.width());
        EXPECT_LE(picture.height(), size.height());
        EXPECT_TRUE(picture.width() == size.width() || picture.height() == size.height()) << picture.width();
    }
}

// Overlapping vertical curves are named in the line under the picture,
// and the line empties once the table is mended.
TEST_F(AppTest, ProfilePictureNamesOverlappingCurves) {
    app.form4()->NProfilePicture->trigger();
    ProfilePictureWindow* w = app.profilePicture();
    EXPECT_TRUE(w->Warning->text().isEmpty());
    TextGridModel& table = app.profileTable();
    table.setCell(4, 2, "3150");
    EXPECT_EQ(w->Warning->text(),
              "竖曲线重叠：第1行（竖曲线要素1）的曲线终点K3+120.000超过第2行（竖曲线要素2）的曲线起点"
              "K3+087.000，设计线在此处不连续");
    table.setCell(4, 2, "3830");
    EXPECT_TRUE(w->Warning->text().isEmpty());
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(AppTest, ProfilePictureFollowsTheTableAndTheStation) {
    app.form4()->NProfilePicture->trigger();
    ProfilePictureWindow* w = app.profilePicture();
    ASSERT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Picture->pixmap().isNull());
    std::string svg = w->PictureSvg();
    EXPECT_EQ(Count(svg, "class=\"curve\""), 3u);
    EXPECT_EQ(Count(svg, "class=\"pvi\""), 3u);

    // A fourth grade-change point typed into the table, and a station typed
    // into the single-point field.
    TextGridModel& table = app.profileTable();
    const char* row[] = {"竖曲线要素4", "-2.5", "1", "4000", "5800", "401.43"};
    for (int c = 0; c < 6; ++c) table.setCell(c, 4, row[c]);
    app.form4()->Edit1->setText(QStringLiteral("K3+500"));
    svg = w->PictureSvg();
    EXPECT_EQ(Count(svg, "class=\"curve\""), 4u);
    EXPECT_EQ(Count(svg, "class=\"mark\""), 1u);

    const auto dir = std::filesystem::temp_directory_path() / ("setout-profile-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    files.answer = QString::fromStdString((dir / "p.svg").string());
    w->SaveButton->click();
    EXPECT_EQ(ReadTextFile((dir / "p.svg").string()), svg);
    files.answer = QString::fromStdString((dir / "p.png").string());
    w->SaveButton->click();
    EXPECT_FALSE(QImage(*files.answer).isNull());
    std::filesystem::remove_all(dir);
}

}  // namespace setout::ui
