/*
 * Collects a series of picked points from the drawing window, asks for a station for each one, and
 * writes the records to a new workbook. Button1Click loops one pick after another. Each success
 * shows X and Y in Edit1 and Edit2, offers a station built from Edit3 and Edit4, and puts the
 * record at the front of ListBox1 and of the three string lists. Row k of the list box and index k
 * of stations, xTexts and yTexts therefore always name the same record. N1Click removes one row
 * and the same index from each list, which keeps them parallel. Button2Click reads the records
 * back to front, so the sheet lists them oldest first.
 */
#include "ui/cad/shiqu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "ui/app/setout_app.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/cad/window_cad.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// What the workbook of the picked points is called in its file name.
constexpr const char* kPickedPointsWorkbook = "拾取坐标";

QLineEdit* LargeField(const QString& name, const QString& text) {
    auto* field = Named<QLineEdit>(name, text);
    SetLargeText(field, 24);
    return field;
}

}  // namespace

TFormshiqu::TFormshiqu(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("Formshiqu"));
    setWindowTitle(QStringLiteral("批量拾取坐标到excel_6.1"));
    MakeToolWindow(this, true);

    Label1 = Named<QLabel>("Label1", QStringLiteral("点坐标X"));
    Edit1 = LargeField("Edit1", "0");
    Label2 = Named<QLabel>("Label2", QStringLiteral("Y"));
    Edit2 = LargeField("Edit2", "0");
    // The coordinate fields are read-only because they only echo the last pick; typing in them
    // would change nothing that gets stored.
    Edit1->setReadOnly(true);
    Edit2->setReadOnly(true);
    Label3 = Named<QLabel>("Label3", QStringLiteral("桩号前缀，如K0+"));
    Edit3 = LargeField("Edit3", "K0+");
    Label4 = Named<QLabel>("Label4", QStringLiteral("桩号"));
    Edit4 = LargeField("Edit4", "100");
    Button1 = Named<QPushButton>("Button1", QStringLiteral("批量拾取点..."));
    CheckBox1 = Named<QCheckBox>("CheckBox1", QStringLiteral("XY互换"));
    ListBox1 = Named<QListWidget>("ListBox1");
    // The action is parented to the list, and Qt::ActionsContextMenu makes it the list's
    // right-click menu.
    N1 = new QAction(QStringLiteral("删除选中记录"), ListBox1);
    N1->setObjectName(QStringLiteral("N1"));
    ListBox1->addAction(N1);
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Button2 = Named<QPushButton>("Button2", QStringLiteral("输出到excel"));
    Label5 = Named<QLabel>("Label5", QStringLiteral("拾取坐标时，按ESC键结束。"));
    Label7 = Named<LinkLabel>("Label7", QStringLiteral("帮助及捐赠"));
    for (QWidget* small :
         std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Label5, Label7, Button1, Button2, CheckBox1})
        SetLargeText(small, 11);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Label2, 1, 0, Qt::AlignRight);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(Edit3, 2, 1);
    fields->addWidget(Label4, 3, 0, Qt::AlignRight);
    fields->addWidget(Edit4, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(CheckBox1);
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    auto* notes = new QHBoxLayout;
    notes->addWidget(Label5);
    notes->addStretch(1);
    notes->addWidget(Label7);
    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addLayout(buttons);
    page->addWidget(ListBox1, 1);
    page->addLayout(notes);
    FixClientSize(this, QSize(430, 460));
    CentreOnScreen(this);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TFormshiqu::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TFormshiqu::Button2Click));
    connect(N1, &QAction::triggered, this, Guarded(this, &TFormshiqu::N1Click));
    connect(Label7, &LinkLabel::clicked, this, Guarded(this, &TFormshiqu::Label7Click));
}

// The sequence ends only with a failed pick: Esc in the drawing window is
// how the user stops it.
void TFormshiqu::Button1Click() {
    for (;;) {
        // n is one more than the number of records held, so the first pick is numbered 1.
        const int n = static_cast<int>(stations.size()) + 1;
        const std::string prompt = "Varnel请你拾取第" + std::to_string(n) + "点:";
        PickedPoint p = PickForWindow(app_, prompt);
        if (!p.ok) {
            ShowMessage(PickFailedMessage("拾取点失败,请检查是否打开AutoCAD或者你已取消拾取点"), this);
            return;
        }
        // The swap happens before the values are shown, so the list and the workbook both get the
        // exchanged pair.
        if (CheckBox1->isChecked()) std::swap(p.x, p.y);
        ShowNumber(Edit1, p.x);
        ShowNumber(Edit2, p.y);
        // Example: with prefix K0+, Edit4 100 and two records held, n is 3 and the offered station
        // is K0+ followed by the text of 103.
        const QString offered = Edit3->text() + Text(NumberText(FieldNumber(Edit4) + n));
        const QString station =
            InputBox(this, QStringLiteral("请输入拾取点的桩号"), QStringLiteral("请输入桩号"), offered);
        // Inserting at row 0 while prepending to the lists keeps the rows and the list indices in
        // step.
        ListBox1->insertItem(0,
                             station + QStringLiteral(" x=") + Edit1->text() + QStringLiteral(" y=") + Edit2->text());
        setWindowTitle(station + QStringLiteral("拾取成功"));
        stations.prepend(station);
        // The field texts are stored rather than the numbers, so the workbook holds exactly what
        // was shown.
        xTexts.prepend(Edit1->text());
        yTexts.prepend(Edit2->text());
    }
}

// Where a running "Excel.Application" would get a new workbook, a new
// workbook file is started and opened once it is finished.
void TFormshiqu::Button2Click() {
    Spreadsheet sheet = CommandSpreadsheet(this, kPickedPointsWorkbook, WriteFailureBox::TitledError);
    sheet.AttachSpreadsheet();
    sheet.WriteCell(1, 1, "桩号");
    sheet.WriteCell(1, 2, "X坐标");
    sheet.WriteCell(1, 3, "Y坐标");
    const int count = static_cast<int>(stations.size());
    for (int k = 0; k < count; ++k) {
        // Records are held newest first, so the loop walks them backwards; with three records,
        // sheet row 2 gets record 2, the oldest, and row 4 gets record 0.
        const int record = count - 1 - k;
        sheet.WriteCell(k + 2, 1, StdText(stations[record]));
        sheet.WriteCell(k + 2, 2, StdText(xTexts[record]));
        sheet.WriteCell(k + 2, 3, StdText(yTexts[record]));
    }
    sheet.MarkComplete();  // no records is still a list: the header row is kept
    RunOutcome outcome;
    outcome.message = "坐标输出完成！！！";
    CloseWorkbook(sheet, outcome);
    TellOutcome(outcome);
}

void TFormshiqu::N1Click() {
    // A current row can exist with nothing selected, so it is used only while an item is selected;
    // otherwise -1 ends the call.
    const int index = ListBox1->selectedItems().isEmpty() ? -1 : ListBox1->currentRow();
    if (index < 0) return;
    delete ListBox1->takeItem(index);
    // The string lists are trimmed only when the row index lies within them.
    if (index < stations.size()) {
        stations.removeAt(index);
        xTexts.removeAt(index);
        yTexts.removeAt(index);
    }
}

void TFormshiqu::Label7Click() { ShowMessage(QStringLiteral("限于软件内容不提供帮助，请参考相关资料")); }

}  // namespace setout::ui
