// LandXML in and out of the main window and the profile window.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include "core/alignment/alignment.h"
#include "core/alignment/profile.h"
#include "core/formats/landxml.h"
#include "core/formats/samples.h"
#include "ui/alignment/Unit1.h"
#include "ui/base/qt_text.h"
#include "ui/profile/newshuqu.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// Three alignments: one with a profile, one without, and one whose second
// line starts 0.5 m from the end of the first (a warning).
const char* const kRoads = R"(<?xml version="1.0" encoding="UTF-8"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">
<Units><Metric linearUnit="meter" angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<Alignments>
<Alignment name="主线" staStart="0" length="100"><CoordGeom>
<Line length="100"><Start>1000 2000</Start><End>1100 2000</End></Line></CoordGeom>
<Profile><ProfAlign name="纵断面"><PVI>0 100</PVI><ParaCurve length="40">50 101</ParaCurve><PVI>100 100</PVI></ProfAlign></Profile>
</Alignment>
<Alignment name="匝道A" staStart="200" length="50"><CoordGeom>
<Line length="50"><Start>0 0</Start><End>0 50</End></Line></CoordGeom></Alignment>
<Alignment name="断开" staStart="0" length="150"><CoordGeom>
<Line length="100"><Start>0 0</Start><End>100 0</End></Line>
<Line length="50"><Start>100.5 0</Start><End>150.5 0</End></Line></CoordGeom></Alignment>
</Alignments></LandXML>
)";

// Each test gets a temporary folder holding roads.xml, with the three alignments of kRoads, and
// broken.xml, cut off mid-element; Read parses a file through the core reader, so the expectations
// compare what the windows did with what the reader itself returns.
class LandXmlMenusTest : public AppTest {
protected:
    LandXmlMenusTest() {
        Write("roads.xml", kRoads);
        Write("broken.xml", "<LandXML><Alignments><Alignment name=\"x\"><CoordGeom><Line>");
    }
    // ASSERT_TRUE inside a helper returns only from the helper, so a failed open leaves the file
    // unwritten and marks the test failed.
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The alignment name chooses which alignment of the file is read.
    LandXmlImport Read(const QString& name, const std::string& alignment) const {
        return ReadLandXmlFile(FilePath(dir.filePath(name)), alignment);
    }

    QTemporaryDir dir;
    TForm1& main = *app.form1();
    TForm4& profile = *app.form4();
};

// With no answer set, each of the four items only asks the fake chooser and stops; asked[0] is the
// main window's import and asks to open, asked[1] its export and asks to save with an overwrite
// check.
TEST_F(LandXmlMenusTest, MenusOfferXmlFiles) {
    EXPECT_EQ(main.NLandXmlImport->text(), "导入LandXML...");
    EXPECT_EQ(main.NLandXmlExport->text(), "导出LandXML...");
    EXPECT_EQ(profile.NLandXmlImport->text(), "导入LandXML...");
    main.NLandXmlImport->trigger();
    main.NLandXmlExport->trigger();
    profile.NLandXmlImport->trigger();
    profile.NLandXmlExport->trigger();
    ASSERT_EQ(files.asked.size(), 4u);
    for (const auto& request : files.asked) EXPECT_EQ(request.options.filters, QStringList{"*.xml"});
    EXPECT_TRUE(files.asked[0].open);
    EXPECT_FALSE(files.asked[1].open);
    EXPECT_TRUE(files.asked[1].options.confirmOverwrite);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(LandXmlMenusTest, ThePickedAlignmentReplacesTheMainTable) {
    files.answer = dir.filePath("roads.xml");
    // Choice 1 picks the second alignment offered, 匝道A, and answering yes accepts the replacement
    // of the main table.
    messages.choiceAnswer = 1;
    messages.answerYes = true;
    main.NLandXmlImport->trigger();
    // The alignments are offered in the order the file lists them.
    EXPECT_EQ(messages.offered, QStringList({"主线", "匝道A", "断开"}));
    // The pick list, then the question for the table's rows; 匝道A has no
    // profile, so nothing is asked about one.
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::Choice);
    EXPECT_EQ(messages.log[1].kind, MessageKind::Question);
    EXPECT_EQ(messages.log[1].text, "主界面线元表中已有数据，是否用导入的线路替换？");
    // The table must equal what the reader gives for 匝道A, which has one line and so one element
    // row.
    EXPECT_EQ(app.mainTable().grid(), Read("roads.xml", "匝道A").elements);
    EXPECT_EQ(CountElementRows(app.mainTable().grid()), 1);
    // The label names both the file and the alignment taken from it.
    EXPECT_EQ(main.Label11->text(), "当前打开文件:roads.xml 线路:匝道A");
    // 匝道A has no profile, so the vertical-curve table keeps the sample.
    EXPECT_EQ(app.profileTable().grid(), SampleProfile());
}

TEST_F(LandXmlMenusTest, WarningsAreShownOnceAfterTheImport) {
    files.answer = dir.filePath("roads.xml");
    // Choice 2 is 断开, whose second line starts 0.5 m past the first line's end; after the pick
    // list and the question, one plain box is expected.
    messages.choiceAnswer = 2;
    messages.answerYes = true;
    main.NLandXmlImport->trigger();
    ASSERT_EQ(messages.log.size(), 3u);
    EXPECT_EQ(messages.log[2].kind, MessageKind::Plain);
    const std::vector<std::string> warnings = Read("roads.xml", "断开").warnings;
    ASSERT_FALSE(warnings.empty());
    // Every warning the reader gives must appear in that single box.
    for (const std::string& w : warnings) EXPECT_TRUE(messages.log[2].text.contains(Text(w)));
    // The gap does not stop the import: both lines become element rows.
    EXPECT_EQ(CountElementRows(app.mainTable().grid()), 2);
}

// The main window's import of an alignment with a profile: the question
// for the line elements' rows, then the one for the profile, which says
// when the vertical-curve table's rows would be replaced.
TEST_F(LandXmlMenusTest, TheMainWindowOffersTheAlignmentsProfile) {
    files.answer = dir.filePath("roads.xml");
    // choiceAnswer is left unset here and the test expects 主线, the first alignment, to be
    // imported.
    const LandXmlImport road = Read("roads.xml", "主线");
    // One vertical curve is counted because the 主线 profile has one ParaCurve between its two PVIs.
    const QString replacing = "线路“主线”含有纵断面（1个竖曲线要素），是否同时导入？\n竖曲线表中已有的数据将被替换。";

    // Yes to both: both tables and both labels.
    messages.answerYes = true;
    main.NLandXmlImport->trigger();
    EXPECT_EQ(messages.texts(), QStringList({"文件中有多条线路，请选择要导入的线路:",
                                             "主界面线元表中已有数据，是否用导入的线路替换？", replacing}));
    EXPECT_EQ(app.mainTable().grid(), road.elements);
    EXPECT_EQ(app.profileTable().grid(), road.profile);
    EXPECT_EQ(main.Label11->text(), "当前打开文件:roads.xml 线路:主线");
    EXPECT_EQ(profile.Label6->text(), "当前打开文件:roads.xml 线路:主线");

    // Empty tables are replaced without a question about them; No to the
    // profile keeps the vertical-curve table as it is.
    app.mainTable().setGrid(TextGrid(SampleAlignment().colCount(), 1));
    app.profileTable().setGrid(TextGrid(SampleProfile().colCount(), 1));
    const TextGrid emptyProfile = app.profileTable().grid();
    profile.Label6->setText("当前打开文件：无");
    messages.clear();
    // Answering no here declines the profile, which is now the only question asked.
    messages.answerYes = false;
    main.NLandXmlImport->trigger();
    EXPECT_EQ(messages.texts(), QStringList({"文件中有多条线路，请选择要导入的线路:",
                                             "线路“主线”含有纵断面（1个竖曲线要素），是否同时导入竖曲线表？"}));
    EXPECT_EQ(app.mainTable().grid(), road.elements);
    EXPECT_EQ(app.profileTable().grid(), emptyProfile);
    // Label6 keeps the text set before the import because the profile was not taken.
    EXPECT_EQ(profile.Label6->text(), "当前打开文件：无");
}

// Cancelled dialogs, a broken file, a declined replacement and an alignment
// without a profile leave the tables and their labels as they were.
TEST_F(LandXmlMenusTest, NothingChangesWithoutAGoodImport) {
    struct Case {
        const char* what;
        // An empty file means the file dialog was cancelled; an empty choice means the pick list
        // was cancelled.
        std::optional<QString> file;
        std::optional<int> choice;
        QAction* item;
        MessageKind lastKind;
    };
    // lastKind is the kind of the last message expected in each case; it is only checked when a
    // file was given.
    const Case cases[] = {
        {"file dialog cancelled", std::nullopt, 0, main.NLandXmlImport, MessageKind::Plain},
        {"pick list cancelled", dir.filePath("roads.xml"), std::nullopt, main.NLandXmlImport, MessageKind::Choice},
        {"malformed file", dir.filePath("broken.xml"), 0, main.NLandXmlImport, MessageKind::ErrorReport},
        {"missing file", dir.filePath("none.xml"), 0, main.NLandXmlImport, MessageKind::ErrorReport},
        {"malformed file, profile", dir.filePath("broken.xml"), 0, profile.NLandXmlImport, MessageKind::ErrorReport},
        {"replacement declined", dir.filePath("roads.xml"), 0, main.NLandXmlImport, MessageKind::Question},
        {"replacement declined, profile", dir.filePath("roads.xml"), 0, profile.NLandXmlImport, MessageKind::Question},
        {"no profile", dir.filePath("roads.xml"), 1, profile.NLandXmlImport, MessageKind::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the log in each case makes log.back() belong to this case alone.
        messages.clear();
        files.answer = c.file;
        messages.choiceAnswer = c.choice;
        c.item->trigger();
        EXPECT_EQ(app.mainTable().grid(), SampleAlignment());
        EXPECT_EQ(app.profileTable().grid(), SampleProfile());
        EXPECT_EQ(main.Label11->text(), "当前打开文件：示例");
        EXPECT_EQ(profile.Label6->text(), "当前打开文件：示例");
        if (c.file) {
            ASSERT_FALSE(messages.log.empty());
            EXPECT_EQ(messages.log.back().kind, c.lastKind);
            // Error reports must name the file, checked by its file name, not the full path.
            if (c.lastKind == MessageKind::ErrorReport) {  // the report names the file
                EXPECT_TRUE(messages.log.back().text.contains(QFileInfo(*c.file).fileName()))
                    << messages.log.back().text;
            }
        }
    }
    // The last case's last message says why the profile window took nothing.
    EXPECT_EQ(messages.texts().back(), "所选线路没有纵断面(竖曲线)数据");
}

// A profile whose stations run back is refused with its reason, and the
// vertical-curve table stays as it was.
TEST_F(LandXmlMenusTest, AProfileThatCannotBeUsedIsRefusedWithItsReason) {
    // The second PVI, at station 20, comes before the first, at 50, so the profile's stations run
    // back.
    Write("back.xml", R"(<LandXML><Units><Metric linearUnit="meter"/></Units><Alignments>
<Alignment name="A" staStart="0"><CoordGeom><Line length="100"><Start>0 0</Start><End>100 0</End></Line></CoordGeom>
<Profile><ProfAlign name="P"><PVI>50 100</PVI><PVI>20 101</PVI></ProfAlign></Profile></Alignment>
</Alignments></LandXML>)");
    files.answer = dir.filePath("back.xml");
    profile.NLandXmlImport->trigger();
    ASSERT_FALSE(messages.log.empty());
    EXPECT_TRUE(messages.log.back().text.contains("纵断面未导入")) << messages.log.back().text.toStdString();
    EXPECT_EQ(app.profileTable().grid(), SampleProfile());
    EXPECT_EQ(profile.Label6->text(), "当前打开文件：示例");
}

TEST_F(LandXmlMenusTest, TheProfileWindowTakesThePickedAlignmentsProfile) {
    files.answer = dir.filePath("roads.xml");
    // Choice 0 is 主线; the profile window asks only about its own table and leaves the main table
    // as it was.
    messages.choiceAnswer = 0;
    messages.answerYes = true;
    profile.NLandXmlImport->trigger();
    EXPECT_EQ(messages.log.back().text, "竖曲线表中已有数据，是否用导入的纵断面替换？");
    const LandXmlImport expected = Read("roads.xml", "主线");
    EXPECT_EQ(app.profileTable().grid(), expected.profile);
    // The row count the reader reports must match the rows found in the table the window filled.
    EXPECT_EQ(CountProfileRows(app.profileTable().grid()), expected.profileRows);
    EXPECT_EQ(profile.Label6->text(), "当前打开文件:roads.xml 线路:主线");
    EXPECT_EQ(app.mainTable().grid(), SampleAlignment());
}

// The main window writes its alignment; the profile window the same
// alignment with its vertical curves. Read back, the tables are the same.
TEST_F(LandXmlMenusTest, ExportsReadBackAsTheSameTables) {
    // The exported alignment reads back named 道路, the file's base name, and the main window's
    // export carries no profile rows.
    files.answer = dir.filePath("道路.xml");
    main.NLandXmlExport->trigger();
    LandXmlImport alignmentOnly = Read("道路.xml", "");
    EXPECT_EQ(alignmentOnly.name, "道路");
    EXPECT_EQ(alignmentOnly.profileRows, 0);

    files.answer = dir.filePath("道路与纵断面.xml");
    profile.NLandXmlExport->trigger();
    LandXmlImport both = Read("道路与纵断面.xml", "");
    // Neither export may show any message.
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("\n");

    const TextGrid sample = SampleAlignment(), sampleProfile = SampleProfile();
    // Both files must give back the sample's element rows, with stations and start coordinates
    // within 1e-6.
    for (const LandXmlImport* read : {&alignmentOnly, &both}) {
        ASSERT_EQ(CountElementRows(read->elements), CountElementRows(sample));
        for (int row = 1; row <= CountElementRows(sample); ++row) {
            Tinput got = ReadElementRow(read->elements, row), want = ReadElementRow(sample, row);
            EXPECT_NEAR(got.startStation, want.startStation, 1e-6);
            EXPECT_NEAR(got.endStation, want.endStation, 1e-6);
            EXPECT_NEAR(got.startX, want.startX, 1e-6);
            EXPECT_NEAR(got.startY, want.startY, 1e-6);
        }
    }
    // The profile window's export carries as many vertical-curve rows as the sample profile has.
    ASSERT_EQ(both.profileRows, CountProfileRows(sampleProfile));
}

}  // namespace
}  // namespace setout::ui
