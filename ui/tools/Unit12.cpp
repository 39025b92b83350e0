/*
 * Builds the structure-corner window and runs its three actions on one fixed field order. Inputs()
 * lists the nine input fields and Results() the four corner fields. Button1 parses the input texts
 * and shows the corners from StructureCorners. Button2 fills the inputs from a CSV file, and
 * Button3 writes the inputs together with the results as displayed. Label16 names the last file
 * opened or saved, and starts at 示例.
 */
#include "ui/tools/Unit12.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/tools/structure_corners.h"
#include "ui/base/file_chooser.h"
#include "ui/base/guard.h"
#include "ui/base/qt_text.h"
#include "ui/widgets/tool_pictures.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// open is true for the open dialog, so only saving asks before overwriting an existing file.
FileDialogOptions StructureFileDialog(bool open) {
    FileDialogOptions options;
    options.filters = {QStringLiteral("*.csv"), QStringLiteral("*.*")};
    options.defaultSuffix = QStringLiteral("csv");
    options.defaultName = QStringLiteral("涵洞xxx");
    options.confirmOverwrite = !open;
    options.kind = QStringLiteral("structure");
    return options;
}

}  // namespace

TForm12::TForm12(SetoutApp&) {
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("结构物计算（涵洞、墩、桩等）"));
    MakeToolWindow(this, true);

    Image1 = Named<StructureDiagram>("Image1");
    Memo1 =
        MakeNote("Memo1",
                 {"说明：能够计算任意交角的涵洞等结构物涵身四个角点的坐标，当涵宽为0的",
                  "时候就是轴线上的坐标。涵洞八字墙翼墙由于没有规律性且形状多样，故不提",
                  "供计算。按下保存按钮则把输入的参数和计算结果一同保存在文件中，可以用", "excel打开查看坐标和编辑。"},
                 kNoteGreen);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("O点参数"));
    auto* o = new QGridLayout(GroupBox1);
    Edit1 = AddFieldRow(o, "Edit1", QStringLiteral("Ox="), "7853.696");
    Edit2 = AddFieldRow(o, "Edit2", QStringLiteral("Oy="), "5345.347");
    // The azimuth and the angle are entered in decimal degrees.
    Edit3 = AddFieldRow(o, "Edit3", QStringLiteral("O点切线方位角="), "67.34256795", QStringLiteral("度"));
    Edit4 = AddFieldRow(o, "Edit4", QStringLiteral("O点切线与涵轴右夹角="), "45", QStringLiteral("度"));

    GroupBox2 = Named<QGroupBox>("GroupBox2", QStringLiteral("O点切线两侧涵长及涵宽"));
    auto* lengths = new QGridLayout(GroupBox2);
    Edit5 = AddFieldRow(lengths, "Edit5", QStringLiteral("d1="), "8");
    Edit6 = AddFieldRow(lengths, "Edit6", QStringLiteral("d2="), "8");
    Edit7 = AddFieldRow(lengths, "Edit7", QStringLiteral("d3="), "10");
    Edit8 = AddFieldRow(lengths, "Edit8", QStringLiteral("d4="), "10");
    Edit9 = AddFieldRow(lengths, "Edit9", QStringLiteral("涵身正截面半涵宽d/2="), "3");

    GroupBox3 = Named<QGroupBox>("GroupBox3", QStringLiteral("1、2、3、4点坐标计算结果(x,y)"));
    auto* corners = new QGridLayout(GroupBox3);
    // The result rows start empty and are made read-only in the loop below.
    Edit10 = AddFieldRow(corners, "Edit10", QStringLiteral("1点坐标="), {});
    Edit11 = AddFieldRow(corners, "Edit11", QStringLiteral("2点坐标="), {});
    Edit12 = AddFieldRow(corners, "Edit12", QStringLiteral("3点坐标="), {});
    Edit13 = AddFieldRow(corners, "Edit13", QStringLiteral("4点坐标="), {});
    // Each corner field is read-only, bold and at least 200 pixels wide.
    for (QLineEdit* result : Results()) {
        MakeOutputBox(result);
        QFont f = result->font();
        f.setBold(true);
        result->setFont(f);
        result->setMinimumWidth(200);
    }

    Button1 = Named<QPushButton>("Button1", QStringLiteral("计算"));
    Button2 = Named<QPushButton>("Button2", QStringLiteral("打开文件"));
    Button3 = Named<QPushButton>("Button3", QStringLiteral("保存文件"));
    Label17 = Named<QLabel>("Label17", QStringLiteral("当前打开:"));
    Label16 = Named<QLabel>("Label16", QStringLiteral("示例"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
    auto* file = new QHBoxLayout;
    file->addWidget(Label17);
    file->addWidget(Label16, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(Image1);
    left->addWidget(Memo1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox1);
    right->addWidget(GroupBox2);
    right->addLayout(buttons);
    right->addLayout(file);
    right->addWidget(GroupBox3);
    right->addStretch(1);
    auto* page = new QHBoxLayout(this);
    page->addLayout(left);
    page->addLayout(right, 1);
    FixClientSize(this, QSize(795, 535));
    CentreOnScreen(this);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm12::Button1Click));
    // Enter in the half-width field, the last input, computes.
    ClickOnEnter(Edit9, Button1);
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm12::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TForm12::Button3Click));
}

// Position i here is position i of the texts parsed, loaded and saved, so reordering it moves
// values between fields.
std::array<QLineEdit*, 9> TForm12::Inputs() const {
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
}

std::array<QLineEdit*, 4> TForm12::Results() const { return {Edit10, Edit11, Edit12, Edit13}; }

// A field that is no number, or an axis along the tangent, goes to the
// general error report before any corner changes.
void TForm12::Button1Click() {
    StructureInputTexts texts;
    // Each field's text is copied as typed; all parsing happens at once in ParseStructureInput.
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = StdText(Inputs()[i]->text());
    std::array<PlanePoint, 4> c = StructureCorners(ParseStructureInput(texts));
    // Corner c[i] goes to Results()[i]; the writes come in a different order, but each lands in
    // its own field.
    Edit10->setText(Text(CornerText(c[0])));
    Edit12->setText(Text(CornerText(c[2])));
    Edit11->setText(Text(CornerText(c[1])));
    Edit13->setText(Text(CornerText(c[3])));
}

void TForm12::Button2Click() {
    std::optional<QString> path = Files().OpenFileName(this, StructureFileDialog(true));
    if (!path) return;
    // All nine values are read before any field changes.
    StructureInputTexts values = LoadStructureFile(FilePath(*path));
    // Field i gets value i, in the order Inputs() gives.
    for (size_t i = 0; i < values.size(); ++i) Inputs()[i]->setText(Text(values[i]));
    // Only reached after a successful load, so the label names the file whose values are shown.
    Label16->setText(QFileInfo(*path).fileName());
}

void TForm12::Button3Click() {
    StructureInputTexts inputs;
    StructureResultTexts results;
    // The texts are taken before the dialog opens, with the results as displayed; nothing is
    // recomputed, so empty corner fields are saved empty.
    for (size_t i = 0; i < inputs.size(); ++i) inputs[i] = StdText(Inputs()[i]->text());
    for (size_t i = 0; i < results.size(); ++i) results[i] = StdText(Results()[i]->text());
    std::optional<QString> path = Files().SaveFileName(this, StructureFileDialog(false));
    // A cancelled dialog writes nothing and leaves the label as it was.
    if (!path) return;
    SaveStructureFile(FilePath(*path), inputs, results);
    Label16->setText(QFileInfo(*path).fileName());
}

}  // namespace setout::ui
