// Opening and saving the table windows' files.
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "ui/alignment/Unit1.h"
#include "ui/profile/newshuqu.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class TableFilesTest : public AppTest {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }

    // Writes raw bytes, so the test decides the exact encoding and line endings.
    void WriteBytes(const QString& name, const QByteArray& bytes) const {
        QFile f(PathOf(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    TForm1& form = *app.form1();
    TextGridModel& table = app.mainTable();
};

TEST_F(TableFilesTest, DialogsOfferEachWindowsFileTypes) {
    // Open (N2) and save (N3) on the main window, then on the profile window. No answer is set, so
    // all four dialogs are cancelled and only their options are checked.
    form.N2->trigger();
    form.N3->trigger();
    app.form4()->N2->trigger();
    app.form4()->N3->trigger();
    ASSERT_EQ(files.asked.size(), 4u);
    struct Expected {
        bool open;
        QStringList filters;
        QString suffix, name;
    };
    const Expected expected[] = {
        {true, {"*.txt", "*.csv"}, "txt", "平曲线参数"},
        {false, {"*.txt", "*.csv"}, "txt", "平曲线参数"},
        {true, {"*.ini", "*.csv"}, "ini", "竖曲线参数"},
        {false, {"*.ini", "*.csv"}, "ini", "竖曲线参数"},
    };
    for (size_t i = 0; i < 4; ++i) {
        const FileDialogOptions& o = files.asked[i].options;
        EXPECT_EQ(files.asked[i].open, expected[i].open) << i;
        EXPECT_EQ(o.filters, expected[i].filters) << i;
        EXPECT_EQ(o.defaultSuffix, expected[i].suffix) << i;
        EXPECT_EQ(o.defaultName, expected[i].name) << i;
        // Only the open dialogs need an existing file, and only the save dialogs confirm an
        // overwrite.
        EXPECT_EQ(o.mustExist, expected[i].open) << i;
        EXPECT_EQ(o.confirmOverwrite, !expected[i].open) << i;
    }
}

TEST_F(TableFilesTest, CancellingChangesNothing) {
    form.N2->trigger();
    form.N3->trigger();
    // A cancelled open or save leaves the sample table and the starting label as they were.
    EXPECT_EQ(table.grid(), SampleAlignment());
    EXPECT_EQ(form.Label11->text(), "当前打开文件：示例");
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(TableFilesTest, SaveThenOpenNamesTheFileAndRestoresTheTable) {
    files.answer = PathOf("线路1.csv");
    form.N3->trigger();
    // The label after a save is expected with an ASCII colon, unlike the starting label.
    EXPECT_EQ(form.Label11->text(), "当前打开文件:线路1.csv");
    EXPECT_TRUE(QFile::exists(*files.answer));

    // The table is emptied and the label changed, so the open afterwards must restore both from
    // the file.
    table.clearTable();
    form.Label11->setText("x");
    form.N2->trigger();
    EXPECT_EQ(form.Label11->text(), "当前打开文件:线路1.csv");
    EXPECT_EQ(table.grid(), SampleAlignment());
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(TableFilesTest, OpeningTakesTheFilesRowCount) {
    // A header and two data lines: the grid takes three rows but keeps its nine columns. The view
    // shows the two data rows without the header. Cell is read column first, so (1, 2) is the
    // second value of the last line.
    WriteBytes("short.txt", "h1,h2\r\n1,2\r\n3,4\r\n");
    files.answer = PathOf("short.txt");
    form.N2->trigger();
    EXPECT_EQ(table.grid().rowCount(), 3);
    EXPECT_EQ(table.grid().colCount(), 9);
    EXPECT_EQ(form.StringGrid1->model()->rowCount(), 2);
    EXPECT_EQ(Cell(table, 0, 0), "h1");
    EXPECT_EQ(Cell(table, 1, 2), "4");
}

// Reading fails before anything is replaced, so the table on screen is not
// lost with the file.
TEST_F(TableFilesTest, AFileThatCannotBeReadLeavesTableAndLabel) {
    WriteBytes("broken.txt", QByteArray("\x81\x20,1\r\n", 5));  // a lead byte without its trail: not GBK
    // In both cases, a missing file and a file that is not GBK, only an error is reported and
    // nothing on screen changes.
    for (const char* name : {"missing.txt", "broken.txt"}) {
        SCOPED_TRACE(name);
        messages.clear();
        files.answer = PathOf(name);
        form.N2->trigger();
        EXPECT_EQ(table.grid(), SampleAlignment());
        EXPECT_EQ(form.Label11->text(), "当前打开文件：示例");
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
        EXPECT_FALSE(messages.log[0].text.isEmpty());
    }
}

TEST_F(TableFilesTest, AFailedSaveIsReportedAndTheLabelStays) {
    files.answer = PathOf("no-such-folder/a.txt");
    form.N3->trigger();
    EXPECT_EQ(form.Label11->text(), "当前打开文件：示例");
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
}

// Seven rows are saved as seven CRLF-ended lines. Reading them back gives seven rows, and the main
// window's table is left untouched.
TEST_F(TableFilesTest, ProfileTableRoundTripsThroughItsOwnFile) {
    TForm4& profile = *app.form4();
    files.answer = PathOf("竖曲线参数.ini");
    profile.N3->trigger();
    EXPECT_EQ(profile.Label6->text(), "当前打开文件:竖曲线参数.ini");

    QFile saved(*files.answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().count("\r\n"), 7);

    app.profileTable().clearTable();
    profile.N2->trigger();
    const TextGrid& loaded = app.profileTable().grid();
    EXPECT_EQ(loaded.rowCount(), 7);
    EXPECT_EQ(loaded.row(1), SampleProfile().row(1));
    EXPECT_EQ(loaded.cell(4, 5), " ");  // an empty field comes back as one space
    EXPECT_EQ(app.mainTable().grid(), SampleAlignment());
}

}  // namespace
}  // namespace setout::ui
