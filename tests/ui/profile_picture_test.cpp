// The profile window's 纵断面图...: the picture follows the table and the
// station field, and is saved as SVG and PNG.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

#include <filesystem>

#include "grid_file.h"
#include "profile/newshuqu.h"
#include "profile/profile_picture_window.h"
#include "ui_test_support.h"

namespace setout::ui {

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// Overlapping vertical curves are named in the line under the picture,
// and the line empties once the table is mended.
TEST_F(AppTest, ProfilePictureNamesOverlappingCurves) {
    app.form4()->NProfilePicture->trigger();
    ProfilePictureWindow* w = app.profilePicture();
    EXPECT_TRUE(w->Warning->text().isEmpty());
    TextGridModel& table = app.profileTable();
    table.setCell(4, 2, "3150");
    EXPECT_EQ(w->Warning->text(), "竖曲线重叠：第1行（竖曲线要素1）的曲线终点K3+120.000超过第2行（竖曲线要素2）的曲线起点"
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
