// Station fields take chainage text ("K12+345.678", with ZK/AK/YK prefixes)
// and compute exactly what the plain number gives.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/alignment/Unit1.h"
#include "ui/base/qt_text.h"
#include "ui/profile/newshuqu.h"
#include "ui/profile/shuquxian.h"
#include "ui/tools/Unit10.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// This fixture compares what a button produced from a plain station number with what it produces
// from the same station written as chainage text.
class ChainageFieldsTest : public AppTest {
protected:
    // What a list written to a workbook holds: its size and its first and
    // last stations with their values.
    QString LastWorkbook() const {
        // With no workbook this returns an empty string, and the check that the plain result is
        // not empty then catches it.
        if (spreadsheets.recording->workbooks.empty()) return {};
        const auto& book = spreadsheets.recording->last();
        const int last = book.lastRow();
        // For example, a list in rows 2 to 41 gives "41", the station and value in row 2, then the
        // station and value in row 41.
        return Text(std::to_string(last) + " " + book.cell(2, 1) + " " + book.cell(2, 2) + " " + book.cell(last, 1) +
                    " " + book.cell(last, 2));
    }
};

// Each case clicks once with the plain number and once with the chainage text, for example K3+100
// as 3 × 1000 + 100 = 3100, or ZK1+120.500 as 1120.5. Both the result and the messages must match.
TEST_F(ChainageFieldsTest, ChainageTextComputesAsThePlainNumber) {
    TForm1& main = *app.form1();
    TForm4& profile = *app.form4();
    TFormshuquxian& curve = *app.formshuquxian();
    TForm10& intersection = *app.form10();
    // Line-edit and label texts are joined with '|', so a change in any one field changes the
    // result.
    auto texts = [](std::initializer_list<QWidget*> widgets) {
        QStringList out;
        for (QWidget* w : widgets) {
            if (auto* edit = qobject_cast<QLineEdit*>(w)) out << edit->text();
            if (auto* label = qobject_cast<QLabel*>(w)) out << label->text();
        }
        return out.join('|');
    };
    struct Case {
        const char* what;
        QLineEdit* field;
        QString plain, chainage;
        QPushButton* button;
        std::function<QString()> result;
    };
    auto mainPoint = [&] { return texts({main.Edit6, main.Edit7, main.Edit10, main.Edit11}); };
    auto curveCaptions = [&] {
        return texts({curve.Label8, curve.Label9, curve.Label10, curve.Label11, curve.Label21});
    };
    auto workbook = [&] { return LastWorkbook(); };
    const Case cases[] = {
        {"main window", main.Edit5, "120", "K0+120", main.Button3, mainPoint},
        {"main window, ZK and decimals", main.Edit5, "1120.5", "ZK1+120.500", main.Button3, mainPoint},
        {"profile, one station", profile.Edit1, "3100", "K3+100", profile.Button3,
         [&] { return profile.Edit2->text(); }},
        {"profile list start", profile.Edit3, "2000", "AK2+000", profile.Button4, workbook},
        {"profile list end", profile.Edit4, "6000", "K6+000", profile.Button4, workbook},
        {"vertical curve", curve.Edit1, "3030", "K3+030", curve.Button1, curveCaptions},
        {"grade line start", curve.Edit7, "3030", "K3+030", curve.Button3, workbook},
        {"grade line end", curve.Edit10, "4030", "YK4+030", curve.Button3, workbook},
        {"JD2 station", intersection.Edit5, "8505.991", "K8+505.991", intersection.Button1,
         [&] { return intersection.Edit9->text(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.field->setText(c.plain);
        c.button->click();
        const QString plain = c.result();
        const QStringList plainMessages = messages.texts();
        messages.clear();
        // The workbooks are cleared so that the chainage run can only be compared against a list
        // it wrote itself.
        spreadsheets.recording->workbooks.clear();

        c.field->setText(c.chainage);
        c.button->click();
        EXPECT_EQ(c.result(), plain);
        EXPECT_FALSE(plain.isEmpty());
        EXPECT_EQ(messages.texts(), plainMessages);
        messages.clear();
        spreadsheets.recording->workbooks.clear();
    }
}

// A single point in the grade line's spacing box is a station too.
TEST_F(ChainageFieldsTest, SinglePointStationInTheSpacingBox) {
    TFormshuquxian& curve = *app.formshuquxian();
    // With CheckBox2 on, Edit11 is read as a single station.
    curve.CheckBox2->setChecked(true);
    curve.Edit11->setText("3500");
    curve.Button3->click();
    const QString plain = LastWorkbook();
    curve.Edit11->setText("K3+500");
    curve.Button3->click();
    EXPECT_EQ(LastWorkbook(), plain);
}

// Bad chainage text fails as any text that is no number does.
TEST_F(ChainageFieldsTest, BadChainageTextIsRefusedAsBefore) {
    TForm1& main = *app.form1();
    // Text that is no number sets the refusal messages. Each bad chainage, including a metre part
    // of 1200, must give exactly the same messages.
    main.Edit5->setText("x");
    main.Button3->click();
    const QStringList refused = messages.texts();
    ASSERT_EQ(refused.size(), 1);
    for (const char* bad : {"K1+", "K+5", "K1+2+3", "K1+1200"}) {
        SCOPED_TRACE(bad);
        messages.clear();
        main.Edit5->setText(bad);
        main.Button3->click();
        EXPECT_EQ(messages.texts(), refused);
    }
}

}  // namespace
}  // namespace setout::ui
