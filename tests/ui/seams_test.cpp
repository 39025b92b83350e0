// The pieces every window relies on: the guard, the caption restore and the
// table widget.
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include "core/errors.h"
#include "core/formats/samples.h"
#include "ui/base/caption_restore.h"
#include "ui/base/guard.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// A plain fixture rather than AppTest: there are no application windows, only a MessageRecorder
// from which the tests read what was reported.
class SeamsTest : public ::testing::Test {
protected:
    MessageRecorder messages;
};

// RunGuarded returns false when the callable throws and keeps its side effects (changed stays 1);
// the single report is an error report carrying the exception's own text. A callable that returns
// normally gives true and adds nothing.
TEST_F(SeamsTest, TheGuardReportsTheErrorsOwnTextAndKeepsEarlierChanges) {
    int changed = 0;
    EXPECT_FALSE(RunGuarded([&] {
        changed = 1;
        throw ConversionError("abc");
    }));
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
    EXPECT_TRUE(messages.log[0].text.contains("abc"));

    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_EQ(messages.log.size(), 1u);
}

// Throws from a slot and from event(), the two routes by which an exception could reach Qt's event
// handling.
struct Thrower : QPushButton {
    void Click() { throw FileError("磁盘已满"); }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("事件出错");
        return QPushButton::event(e);
    }
};

TEST_F(SeamsTest, NoExceptionReachesQt) {
    Thrower button;
    // Guarded wraps the member function for the button. Both throws must end up as messages in
    // order, and the check is reached only if neither escaped click or sendEvent.
    QObject::connect(&button, &QPushButton::clicked, &button, Guarded(&button, &Thrower::Click));
    button.click();
    QEvent user(QEvent::User);
    QApplication::sendEvent(&button, &user);
    EXPECT_EQ(messages.texts(), QStringList({"磁盘已满", "事件出错"}));
}

// The timer is named Timer1, ticks every 1000 ms and stays idle until Arm; the test calls Tick
// itself rather than waiting a second. After the tick the caption reads 计算, while Arm followed by
// Stop leaves a caption changed in between untouched.
TEST_F(SeamsTest, CaptionComesBackOneTickAfterArming) {
    QPushButton button("正在计算");
    CaptionRestore restore(&button, &button);
    EXPECT_EQ(restore.timer()->objectName(), "Timer1");
    EXPECT_EQ(restore.timer()->interval(), 1000);
    EXPECT_FALSE(restore.timer()->isActive());

    restore.Arm();
    EXPECT_TRUE(restore.timer()->isActive());
    EXPECT_EQ(restore.pendingTicks(), 1);
    EXPECT_EQ(button.text(), "正在计算");
    restore.Tick();
    EXPECT_EQ(button.text(), "计算");
    EXPECT_FALSE(restore.timer()->isActive());

    button.setText("已经计算");
    restore.Arm();
    restore.Stop();
    EXPECT_FALSE(restore.timer()->isActive());
    EXPECT_EQ(button.text(), "已经计算");
}

// Grid row 0 holds the column labels shown as the horizontal header. setData on cell (2, 1) writes
// straight into the TextGrid and leaves that label row alone.
TEST_F(SeamsTest, EditingACellEditsTheTextGrid) {
    TableGrid grid(SampleAlignment());
    TextGridModel& table = grid.table();
    EXPECT_EQ(table.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "   曲线说明");
    EXPECT_EQ(table.data(table.cellIndex(2, 1), Qt::DisplayRole).toString(), "81.018");
    EXPECT_TRUE(table.setData(table.cellIndex(2, 1), "90", Qt::EditRole));
    EXPECT_EQ(table.grid().cell(2, 1), "90");
    EXPECT_EQ(table.grid().cell(2, 0), "   终点桩号");
}

// Odd rows red on the tooltip colour, even rows green on white; the text is
// drawn at the cell's corner and again in its centre.
TEST_F(SeamsTest, CellsAreDrawnInTheirRowColours) {
    TableGrid grid(SampleAlignment());
    grid.resize(grid.sizeFor(5));
    grid.show();
    // The viewport is grabbed after showing, and the pixel one in from a cell's corner gives its
    // background.
    QImage image = grid.viewport()->grab().toImage();
    const QColor tooltip = QApplication::palette().color(QPalette::ToolTipBase);
    struct Row {
        int gridRow;
        QColor background, text;
    };
    const Row rows[] = {
        {1, tooltip, QColor(255, 0, 0)}, {2, Qt::white, QColor(0, 128, 0)}, {3, tooltip, QColor(255, 0, 0)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.gridRow);
        QRect cell = grid.visualRect(grid.table().cellIndex(3, r.gridRow));  // "404424.426" and the like
        EXPECT_EQ(image.pixelColor(cell.topLeft() + QPoint(1, 1)), r.background);
        int left = 0, centre = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                QColor c = image.pixelColor(x, y);
                // Text pixels are matched loosely to allow for antialiasing: red and green within
                // 60 of the text colour and blue under 90, so (210, 30, 40) counts as red text.
                // Pixels within 8 px of the left edge count as the corner copy, the rest as the
                // centre one.
                bool textColour =
                    std::abs(c.red() - r.text.red()) < 60 && std::abs(c.green() - r.text.green()) < 60 && c.blue() < 90;
                if (!textColour) continue;
                (x < cell.left() + 8 ? left : centre) += 1;
            }
        EXPECT_GT(left, 0) << "text at the corner";
        EXPECT_GT(centre, 0) << "text in the centre";
    }
}

}  // namespace
}  // namespace setout::ui
