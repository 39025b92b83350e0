#include "ui/cad/Unit8.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "automation/cad/cad_canvas.h"
#include "ui/alignment/Unit1.h"
#include "ui/app/setout_app.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/base/sheet_seam.h"
#include "ui/sheet/sheet_window.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// A spin field that takes any whole number typed and brings it to the
// nearer limit when the typing ends, as a value set by the program is: 1
// typed into the count becomes 2, 99999 typed into the start row 65536.
class ClampingSpinBox : public QSpinBox {
public:
    QValidator::State validate(QString& input, int&) const override {
        const QString text = input.trimmed();
        if (text.isEmpty() || text == u'-' || text == u'+') return QValidator::Intermediate;
        bool whole = false;
        const long long value = Whole(text, &whole);
        if (!whole) return QValidator::Invalid;
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }

    // Plain digits, as validate takes them (Qt would group the digits of
    // the least int).
    QString textFromValue(int value) const override { return QString::number(value); }

    void fixup(QString& input) const override {
        bool whole = false;
        const long long value = Whole(input.trimmed(), &whole);
        if (whole) input = textFromValue(static_cast<int>(std::clamp<long long>(value, minimum(), maximum())));
    }

private:
    // The number of a text of digits with an optional sign; a number too
    // long for the type counts as the largest one of its sign.
    static long long Whole(const QString& text, bool* whole) {
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        *whole = digits.match(text).hasMatch();
        if (!*whole) return 0;
        bool fits = false;
        const long long value = text.toLongLong(&fits);
        if (fits) return value;
        return text.startsWith(u'-') ? LLONG_MIN : LLONG_MAX;
    }
};

QSpinBox* SpinField(const QString& name, int value, FieldLimits limits) {
    auto* field = Named<ClampingSpinBox>(name);
    field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    field->setRange(limits.minimum, limits.maximum);
    field->setValue(value);
    field->setMinimumWidth(90);
    return field;
}

constexpr FieldLimits kOriginLimits{INT_MIN, INT_MAX};

// Said under "错误--未打开Excel": where a workbook is opened here.
const QString kOpenInSheetWindow = QStringLiteral("请在表格窗口中打开工作簿");

}  // namespace

TForm8::TForm8(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Dorim绘图助理3.4(客户坐标系绘图版)2015.12.24"));
    // A dialog border: a title and a close button, a fixed size; topmost.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);

    GroupBox2 = Named<QGroupBox>("GroupBox2", QStringLiteral("设置:       "));
    Label1 = Named<QLabel>("Label1", QStringLiteral("原点X："));
    SpinEdit1 = SpinField("SpinEdit1", 0, kOriginLimits);
    Label2 = Named<QLabel>("Label2", QStringLiteral("原点Y："));
    SpinEdit2 = SpinField("SpinEdit2", 0, kOriginLimits);
    Label3 = Named<QLabel>("Label3", QStringLiteral("Excel中起始X位置：  "));
    Label4 = Named<QLabel>("Label4", QStringLiteral("行"));
    SpinEdit3 = SpinField("SpinEdit3", 2, kStartRowLimits);
    Label5 = Named<QLabel>("Label5", QStringLiteral("列"));
    SpinEdit4 = SpinField("SpinEdit4", 1, kStartColumnLimits);
    Label6 = Named<QLabel>("Label6", QStringLiteral("导入坐标个数：    "));
    SpinEdit5 = SpinField("SpinEdit5", 2, kCountLimits);
    CheckBox1 = Named<QCheckBox>("CheckBox1", QStringLiteral("自动搜索坐标数"));
    CheckBox2 = Named<QCheckBox>("CheckBox2", QStringLiteral("鼠标拾取X位置"));
    auto* settings = new QGridLayout(GroupBox2);
    settings->addWidget(Label1, 0, 0);
    settings->addWidget(SpinEdit1, 0, 1, 1, 3);
    settings->addWidget(Label2, 1, 0);
    settings->addWidget(SpinEdit2, 1, 1, 1, 3);
    settings->addWidget(Label3, 2, 0, 1, 4);
    settings->addWidget(Label4, 3, 0, Qt::AlignRight);
    settings->addWidget(SpinEdit3, 3, 1);
    settings->addWidget(Label5, 3, 2);
    settings->addWidget(SpinEdit4, 3, 3);
    settings->addWidget(Label6, 4, 0);
    settings->addWidget(SpinEdit5, 4, 1, 1, 3);
    settings->addWidget(CheckBox1, 5, 0, 1, 4);
    settings->addWidget(CheckBox2, 6, 0, 1, 4);

    GroupBox3 = Named<QGroupBox>("GroupBox3", QStringLiteral("备注"));
    Label7 = Named<QLabel>("Label7", QStringLiteral("行"));
    Label8 = Named<QLabel>("Label8", QStringLiteral("列"));
    Label9 = Named<QLabel>("Label9", QStringLiteral("字体宽度"));
    SpinEdit6 = SpinField("SpinEdit6", 5, kTextHeightLimits);
    CheckBox3 = Named<QCheckBox>("CheckBox3", QStringLiteral("拾取Excel备注并输出"));
    auto* remarks = new QGridLayout(GroupBox3);
    remarks->addWidget(Label7, 0, 0);
    remarks->addWidget(Label8, 0, 1);
    remarks->addWidget(Label9, 1, 0);
    remarks->addWidget(SpinEdit6, 1, 1);
    remarks->addWidget(CheckBox3, 2, 0, 1, 2);

    Button1 = Named<QPushButton>("Button1", QStringLiteral("画图"));
    Gauge1 = Named<QProgressBar>("Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setFormat(QStringLiteral("%p%"));
    Gauge1->setStyleSheet(
        QStringLiteral("QProgressBar { text-align: center; } "
                       "QProgressBar::chunk { background-color: blue; }"));
    SheetButton = Named<QPushButton>("SheetButton", QStringLiteral("表格窗口"));

    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("操作说明"));
    Memo1 = MakeNote("Memo1",
                     {"操作说明：", "    首先，打开Excel在当", "前活动表格含有坐标的X，Y", "数据，然后在本软件的界面",
                      "“原点X”，\"原点Y\"下面的输入", "框输入平移后的坐标原点,在", "行列输入起始行列号,最后点",
                      "击\"画图\"按钮,本软件就自动", "打开AutoCAD并且读取Excel", "中的表格坐标数据绘图。"},
                     kNoteGreen);
    Memo1->setMinimumWidth(200);
    auto* note = new QVBoxLayout(GroupBox1);
    note->addWidget(Memo1);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox2);
    left->addWidget(GroupBox3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1, 1);
    buttons->addWidget(SheetButton);
    left->addLayout(buttons);
    left->addWidget(Gauge1);
    auto* page = new QHBoxLayout(this);
    page->addLayout(left);
    page->addWidget(GroupBox1, 1);

    connect(CheckBox1, &QCheckBox::clicked, this, Guarded(this, &TForm8::CheckBox1Click));
    connect(CheckBox2, &QCheckBox::clicked, this, Guarded(this, &TForm8::CheckBox2Click));
    connect(CheckBox3, &QCheckBox::clicked, this, Guarded(this, &TForm8::CheckBox3Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm8::Button1Click));
    connect(SheetButton, &QPushButton::clicked, this, [this] { ShowWindow(app_.sheetWindow()); });

    FixClientSize(this, sizeHint());
    CentreOnScreen(this);

    // When the user switches to another program, the assistant is the
    // window the program comes back to.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) {
            reactivate_ = isVisible();
        } else if (reactivate_) {
            reactivate_ = false;
            raise();
            activateWindow();
        }
    });
}

AssistantHooks TForm8::Hooks() {
    AssistantHooks hooks;
    hooks.letEventsRun = [] { QCoreApplication::processEvents(); };
    // A range of 0 … 0 would make the bar a busy indicator.
    hooks.progressRange = [this](int maximum) { Gauge1->setRange(0, std::max(maximum, 1)); };
    // A value past the end shows a full bar.
    hooks.progressed = [this](int position) { Gauge1->setValue(std::min(position, Gauge1->maximum())); };
    hooks.message = [this](const std::string& text, const std::string& title) {
        QString shown = Text(text);
        if (text == msg::kSpreadsheetNotOpen) shown += QStringLiteral("\r\n") + kOpenInSheetWindow;
        ShowTitledMessage(this, Text(title), shown);
    };
    return hooks;
}

void TForm8::ReadSheet() {
    // The sheet window comes into view, as the spreadsheet program does when
    // attached to, and shows what its file holds now. It is made after the
    // assistant: the automatic count follows its reloads from the first read.
    SheetWindow* sheet = app_.sheetWindow();
    connect(sheet, &SheetWindow::reloaded, this, &TForm8::SheetReloaded, Qt::UniqueConnection);
    sheet->ShowWithoutFocus();
    sheet->Refresh();
}

int TForm8::SearchCount() {
    const QScopedValueRollback searching(searching_, true);
    ReadSheet();
    return SearchCoordinateCount(Sheets(), SpinEdit3->value(), SpinEdit4->value(), Hooks());
}

void TForm8::SheetReloaded() {
    // The automatic count follows the workbook; a search under way reads
    // the new file itself.
    if (CheckBox1->isChecked() && !searching_) SpinEdit5->setValue(SearchCount());
}

void TForm8::TakeActiveCell() {
    ReadSheet();
    if (std::optional<CellAddress> cell = PickActiveCell(Sheets(), Hooks())) {
        SpinEdit3->setValue(cell->row);
        SpinEdit4->setValue(cell->col);
    }
}

void TForm8::CheckBox1Click() {
    if (CheckBox1->isChecked()) {
        SpinEdit5->setEnabled(false);
        SpinEdit5->setValue(SearchCount());
        CheckBox1->setText(QStringLiteral("搜索坐标数完毕"));
    } else {
        SpinEdit5->setEnabled(true);
        CheckBox1->setText(QStringLiteral("自动搜索坐标数"));
    }
}

void TForm8::CheckBox2Click() {
    if (!CheckBox2->isChecked()) {
        SpinEdit3->setEnabled(true);
        SpinEdit4->setEnabled(true);
        CheckBox2->setText(QStringLiteral("自动拾取X位置"));
        return;
    }
    SpinEdit3->setEnabled(false);
    SpinEdit4->setEnabled(false);
    TakeActiveCell();
    CheckBox2->setText(QStringLiteral("拾取X位置完毕"));
    if (SpinEdit5->value() > SearchCount()) {
        ShowTitledMessage(this, Text(msg::kNoticeTitle), Text(msg::kCountAboveSearchAdjusted));
        CheckBox1->setChecked(true);
        CheckBox1Click();
    }
}

void TForm8::CheckBox3Click() {
    if (!CheckBox3->isChecked()) {
        CheckBox3->setText(QStringLiteral("拾取Excel备注并输出"));
        return;
    }
    const int row = SpinEdit3->value(), col = SpinEdit4->value();
    TakeActiveCell();
    remarkCell_ = {SpinEdit3->value(), SpinEdit4->value()};
    Label7->setText(QStringLiteral("行:") + QString::number(remarkCell_.row));
    Label8->setText(QStringLiteral("列:") + QString::number(remarkCell_.col));
    SpinEdit3->setValue(row);
    SpinEdit4->setValue(col);
    CheckBox3->setText(QStringLiteral("拾取Excel备注完毕"));
}

void TForm8::Button1Click() {
    // A second click while drawing is refused: the run would interleave.
    if (drawing_) return;
    drawing_ = true;
    struct Done {
        bool& drawing;
        ~Done() { drawing = false; }
    } done{drawing_};
    ReadSheet();  // before the settings: a changed file searches the count again
    AssistantSettings s;
    s.originX = SpinEdit1->value();
    s.originY = SpinEdit2->value();
    s.startRow = SpinEdit3->value();
    s.startColumn = SpinEdit4->value();
    s.count = SpinEdit5->value();
    s.textHeight = SpinEdit6->value();
    s.remarks = CheckBox3->isChecked();
    s.remarkCell = remarkCell_;
    CadCanvas canvas(app_.cad());
    DrawCoordinateRun(Sheets(), s, canvas, Hooks());
}

void TForm8::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The first two moves are those of creating and first placing the
    // window; from the third on the main window docks on the right, or on
    // the left where the screen has no room for it on the right (kept on
    // the screen either way, it would lie under this topmost window).
    if (++moves_ < 3) return;
    const QRect frame = frameGeometry();
    TForm1* main = app_.form1();
    const int width = main->frameGeometry().width();
    const QScreen* screen = this->screen();
    const bool roomRight = !screen || frame.x() + frame.width() + width <= screen->availableGeometry().right() + 1;
    const bool roomLeft = screen && frame.x() - width >= screen->availableGeometry().left();
    main->move(roomRight || !roomLeft ? frame.x() + frame.width() : frame.x() - width, frame.y());
    KeepOnScreen(main);
}

}  // namespace setout::ui
