// The structure window: its four corners, and the parameter file that keeps
// inputs and results together.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/formats/gbk.h"
#include "ui/tools/Unit12.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// Reads and writes the nine input fields, Edit1 to Edit9, in a fixed order, and the four corner
// results, Edit10 to Edit13. The form is taken from the app when the fixture is built.
class StructureWindowTest : public AppTest {
protected:
    QStringList Inputs() const {
        QStringList out;
        for (QLineEdit* e : {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6, form.Edit7,
                             form.Edit8, form.Edit9})
            out << e->text();
        return out;
    }
    // Only as many fields as there are texts are written; the later fields keep their text.
    void SetInputs(const QStringList& texts) {
        QLineEdit* fields[] = {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5,
                               form.Edit6, form.Edit7, form.Edit8, form.Edit9};
        for (int i = 0; i < texts.size(); ++i) fields[i]->setText(texts[i]);
    }
    QStringList Corners() const {
        return {form.Edit10->text(), form.Edit11->text(), form.Edit12->text(), form.Edit13->text()};
    }
    QString PathOf(const QString& name) const { return dir.filePath(name); }
    QByteArray Bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file is converted to GBK, the encoding the window reads. A failed open ends only this
    // helper, through ASSERT_TRUE.
    void WriteUtf8AsGbk(const QString& name, const std::string& text) const {
        QFile f(PathOf(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(Utf8ToGbk(text)));
    }

    // In the order of the saved file's lines: Ox, Oy, the tangent azimuth at O, the right angle
    // between tangent and axis, d1 to d4, and the half width.
    const QStringList defaults{"7853.696", "5345.347", "67.34256795", "45", "8", "8", "10", "10", "3"};
    QTemporaryDir dir;
    TForm12& form = *app.form12();
};

TEST_F(StructureWindowTest, CornersOfTheDefaultCulvert) {
    EXPECT_EQ(form.windowTitle(), "结构物计算（涵洞、墩、桩等）");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Inputs(), defaults);
    EXPECT_EQ(form.Label16->text(), "示例");
    form.Button1->click();
    // The four corners of the default inputs, each written as "x,y" to four decimals.
    EXPECT_EQ(Corners(), QStringList({"7858.3715,5341.8628", "7855.1028,5334.0324", "7851.5289,5358.5115",
                                      "7848.2602,5350.6811"}));
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(StructureWindowTest, SquareCrossingsPutEachCornerInItsPlace) {
    struct Case {
        const char* halfWidth;
        QStringList corners;
    };
    // Road due north through O (100, 200), axis due east; d1 8, d2 5, d3 10, d4 4.
    const Case cases[] = {
        {"0", {"100,192", "100,195", "100,210", "100,204"}},  // all on the axis
        {"3", {"103,192", "97,195", "103,210", "97,204"}},    // forward wall 3 m ahead of O
    };
    // Azimuth 0 and a right angle of 90 make the axis square to the road. With half width 0,
    // corner 1 lies d1 = 8 to the left, at y 200 − 8 = 192, and corner 3 lies d3 = 10 to the
    // right, at y 210. A half width of 3 moves corners 1 and 3 to x 103 and corners 2 and 4 to x
    // 97.
    for (const Case& c : cases) {
        SetInputs({"100", "200", "0", "90", "8", "5", "10", "4", c.halfWidth});
        form.Button1->click();
        EXPECT_EQ(Corners(), c.corners) << c.halfWidth;
    }
}

TEST_F(StructureWindowTest, BadInputsAreReportedBeforeAnyCornerChanges) {
    // Angles of 0 and 180 lay the axis along the tangent, and "4 5" is not a number. Each must
    // give one error and write no corner.
    for (const char* beta : {"0", "180", "4 5"}) {
        SetInputs(defaults);
        // "kept" in the first corner and the empty others show that no corner was written.
        form.Edit10->setText("kept");
        messages.clear();
        form.Edit4->setText(beta);
        form.Button1->click();
        EXPECT_EQ(Corners(), QStringList({"kept", "", "", ""})) << beta;
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
    }
}

TEST_F(StructureWindowTest, DialogsOfferTheStructureFile) {
    // Save (Button3) and then open (Button2), with no answer set, so both dialogs are cancelled.
    // Only the save dialog asks before overwriting.
    form.Button3->click();
    form.Button2->click();
    ASSERT_EQ(files.asked.size(), 2u);
    for (const FakeFileChooser::Request& r : files.asked) {
        EXPECT_EQ(r.options.filters, QStringList({"*.csv", "*.*"}));
        EXPECT_EQ(r.options.defaultSuffix, "csv");
        EXPECT_EQ(r.options.defaultName, "涵洞xxx");
        EXPECT_EQ(r.options.confirmOverwrite, !r.open);
    }
    EXPECT_EQ(form.Label16->text(), "示例");  // both cancelled
}

// Nine input lines and four corner lines, each as label, comma, value and CRLF, in GBK. Before any
// calculation the corner values are empty.
TEST_F(StructureWindowTest, SavedFileHoldsThirteenGbkLines) {
    files.answer = PathOf("涵洞1.csv");
    form.Button3->click();  // before any calculation
    EXPECT_EQ(form.Label16->text(), "涵洞1.csv");
    std::string text = GbkToUtf8(Bytes(*files.answer).toStdString());
    EXPECT_EQ(text,
              "Ox=,7853.696\r\nOy=,5345.347\r\nO点切线方位角(度)=,67.34256795\r\n"
              "O点切线与涵轴右夹角(度)=,45\r\nO点切线左侧d1长=,8\r\nO点切线左侧d2长=,8\r\n"
              "O点切线右侧d3长=,10\r\nO点切线右侧d4长=,10\r\n涵身正截面半涵宽d/2=,3\r\n"
              "1点坐标结果(x，y)=,\r\n2点坐标结果(x，y)=,\r\n3点坐标结果(x，y)=,\r\n4点坐标结果(x，y)=,\r\n");

    form.Button1->click();
    // Saving again to the same path replaces the file, which now holds the corners worked out by
    // Button1.
    form.Button3->click();
    text = GbkToUtf8(Bytes(*files.answer).toStdString());
    EXPECT_NE(text.find("\r\n1点坐标结果(x，y)=,7858.3715,5341.8628\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n4点坐标结果(x，y)=,7848.2602,5350.6811\r\n"), std::string::npos);
}

TEST_F(StructureWindowTest, OpeningRestoresTheInputsAndLeavesTheCorners) {
    files.answer = PathOf("涵洞2.csv");
    // The texts are kept exactly as typed: a blank field, a negative value, an exponent and a
    // value with spaces around it.
    SetInputs({"1", "2", "3", "90", "", "-5", "1e3", " 7 ", "0"});  // back as typed, blanks included
    form.Button3->click();
    SetInputs(defaults);
    form.Button1->click();
    QStringList corners = Corners();
    // The label is changed so that the check after opening shows it was set again from the file's
    // name.
    form.Label16->setText("x");

    form.Button2->click();
    EXPECT_EQ(Inputs(), QStringList({"1", "2", "3", "90", "", "-5", "1e3", " 7 ", "0"}));
    EXPECT_EQ(Corners(), corners);
    EXPECT_EQ(form.Label16->text(), "涵洞2.csv");
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(StructureWindowTest, AFileThatCannotBeReadChangesNoField) {
    WriteUtf8AsGbk("short.csv", "Ox=,1\r\nOy=,2\r\n");
    // short.csv has only two lines. gap.csv has nine lines, but its eighth has no "=," before a
    // value. missing.csv does not exist.
    WriteUtf8AsGbk("gap.csv", "Ox=,1\r\nOy=,2\r\na=,3\r\nb=,4\r\nc=,5\r\nd=,6\r\ne=,7\r\nf\r\ng=,9\r\n");
    for (const char* name : {"short.csv", "gap.csv", "missing.csv"}) {
        messages.clear();
        files.answer = PathOf(name);
        form.Button2->click();
        EXPECT_EQ(Inputs(), defaults) << name;
        // The label still reads 示例 because no file was ever opened in this fixture.
        EXPECT_EQ(form.Label16->text(), "示例");
        ASSERT_EQ(messages.log.size(), 1u) << name;
        EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
    }
}

TEST_F(StructureWindowTest, AFailedSaveIsReportedAndTheLabelStays) {
    // The folder does not exist, so writing fails.
    files.answer = PathOf("no-such-folder/涵洞.csv");
    form.Button3->click();
    EXPECT_EQ(form.Label16->text(), "示例");
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
}

}  // namespace
}  // namespace setout::ui
