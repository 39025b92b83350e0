/*
 * Builds the cosine-rule window in two stacked parts, with a thin progress bar between them that
 * serves only as a rule. The upper part takes three sides and fills the three angle fields. The
 * lower part takes two sides and the angle between them, and fills the third side. Each part has
 * its own compute button, which Enter in that part's last input also presses. Results are written
 * with ShowNumber and followed by a message box. A SurveyError from the core functions clears or
 * marks the results and shows its own message.
 */
#include "ui/tools/Unit7.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/tools/survey_tools.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/widgets/tool_pictures.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// A default-constructed QColor is invalid, so a caller that passes no color keeps the style's
// normal text color.
QLabel* Caption(const QString& name, const QString& text, const QColor& color = QColor()) {
    auto* label = Named<QLabel>(name, text);
    if (color.isValid()) SetTextColor(label, color);
    return label;
}

QLineEdit* Field(const QString& name, const QString& text, const QColor& color = QColor()) {
    auto* field = Named<QLineEdit>(name, text);
    field->setMinimumWidth(150);
    if (color.isValid()) SetTextColor(field, color);
    return field;
}

// An empty read-only field for a computed value, with the same width and color handling as the
// inputs.
QLineEdit* Result(const QString& name, const QColor& color = QColor()) {
    QLineEdit* field = Field(name, QString(), color);
    MakeOutputBox(field);
    return field;
}

void AddRow(QGridLayout* grid, int row, QLabel* label, QLineEdit* field) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

}  // namespace

TForm7::TForm7(SetoutApp&) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("余弦定理求角度和边   公式c*c=a*a+b*b-2*a*b*cos(C)"));
    MakeToolWindow(this, false);

    Image1 = Named<TrianglePicture>("Image1");
    Label1 = Caption("Label1", QStringLiteral("三角边a"), kMaroon);
    Edit1 = Field("Edit1", "210", kFuchsia);
    Label2 = Caption("Label2", QStringLiteral("三角边b"), kMaroon);
    Edit2 = Field("Edit2", "280");
    Label3 = Caption("Label3", QStringLiteral("三角边c"), kMaroon);
    Edit3 = Field("Edit3", "350", kBlue);
    Button1 = Named<QPushButton>("Button1", QStringLiteral("计算"));
    Label4 = Caption("Label4", QStringLiteral("角A（度）"));
    Edit4 = Result("Edit4", kFuchsia);
    Label5 = Caption("Label5", QStringLiteral("角B（度）"));
    Edit5 = Result("Edit5");
    Label6 = Caption("Label6", QStringLiteral("角C（度）"));
    Edit6 = Result("Edit6", kBlue);
    auto* angles = new QGridLayout;
    AddRow(angles, 0, Label1, Edit1);
    AddRow(angles, 1, Label2, Edit2);
    AddRow(angles, 2, Label3, Edit3);
    // The button sits in the value column, between the side inputs and the angle results.
    angles->addWidget(Button1, 3, 1, Qt::AlignRight);
    AddRow(angles, 4, Label4, Edit4);
    AddRow(angles, 5, Label5, Edit5);
    AddRow(angles, 6, Label6, Edit6);
    auto* upper = new QHBoxLayout;
    upper->addWidget(Image1, 0, Qt::AlignTop);
    upper->addLayout(angles, 1);

    // The bar stays at zero, shows no text and is six pixels high, so all it draws is a dividing
    // line between the two calculations.
    Gauge1 = Named<QProgressBar>("Gauge1");
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);
    Gauge1->setFixedHeight(6);

    lbl1 = Caption("lbl1", QStringLiteral("三角边a"), kMaroon);
    edt1 = Field("edt1", "300", kFuchsia);
    lbl2 = Caption("lbl2", QStringLiteral("三角边b"), kMaroon);
    edt2 = Field("edt2", "400");
    lbl3 = Caption("lbl3", QStringLiteral("边c对应的内角C(度)"), kRed);
    edt3 = Field("edt3", "90", kBlue);
    btn3 = Named<QPushButton>("btn3", QStringLiteral("计算"));
    lbl4 = Caption("lbl4", QStringLiteral("三角边c="), kMaroon);
    edt4 = Result("edt4", kBlue);
    auto* side = new QGridLayout;
    AddRow(side, 0, lbl1, edt1);
    AddRow(side, 1, lbl2, edt2);
    AddRow(side, 2, lbl3, edt3);
    // btn3 takes a third column on the angle row, and the stretch on column 3 keeps the lower
    // grid's widgets from spreading across the window's width.
    side->addWidget(btn3, 2, 2);
    AddRow(side, 3, lbl4, edt4);
    side->setColumnStretch(3, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(upper);
    page->addWidget(Gauge1);
    page->addLayout(side);
    FixClientSize(this, QSize(460, 380));
    CentreOnScreen(this);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm7::Button1Click));
    connect(btn3, &QPushButton::clicked, this, Guarded(this, &TForm7::btn3Click));
    // Enter in the third input of each part presses that part's compute button.
    ClickOnEnter(Edit3, Button1);
    ClickOnEnter(edt3, btn3);
}

// A side that is not a number goes to the general error report and leaves
// the angles as they were.
void TForm7::Button1Click() {
    // The three sides are read before the try, so a conversion failure leaves the method and is
    // not caught by the SurveyError handler below.
    double a = FieldNumber(Edit1), b = FieldNumber(Edit2), c = FieldNumber(Edit3);
    try {
        // With the defaults 210, 280 and 350, cos C = (44100 + 78400 − 122500) / (2·210·280) = 0,
        // so angle C comes out as 90.
        TriangleAngles angles = CosineRuleAngles(a, b, c);
        ShowNumber(Edit4, angles.a);
        ShowNumber(Edit5, angles.b);
        ShowNumber(Edit6, angles.c);
        ShowMessage(Text(msg::kTriangleAnglesDone));
    } catch (const SurveyError& e) {
        // A rejected triangle clears all three angles, so no values from an earlier run stay
        // beside the new sides.
        for (QLineEdit* angle : {Edit4, Edit5, Edit6}) angle->clear();
        ShowMessage(Text(e.what()));
    }
}

void TForm7::btn3Click() {
    // As in Button1Click, a field that is not a number leaves before the try; only a SurveyError
    // from CosineRuleSide marks the result field.
    double a = FieldNumber(edt1), b = FieldNumber(edt2), angleC = FieldNumber(edt3);
    try {
        // With the defaults a = 300, b = 400 and C = 90°, cos C is 0, so c² = 90000 + 160000 =
        // 250000 and edt4 shows 500.
        ShowNumber(edt4, CosineRuleSide(a, b, angleC));
        ShowMessage(Text(msg::kCalculationDone));
    } catch (const SurveyError&) {
        edt4->setText(Text(msg::kThirdSideError));
        ShowMessage(Text(msg::kThirdSideError));
    }
}

}  // namespace setout::ui
