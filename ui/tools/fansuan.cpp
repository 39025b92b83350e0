/*
 * Builds the azimuth window. The coordinates of A and B are typed in or picked from the CAD
 * drawing, and the distance and azimuth are worked out again on every input change. EditChange
 * stores the sketch state in sketchDegrees_ and sketchInvalid_ and asks for a repaint. paintEvent
 * then draws the direction sketch from that state into the lower-left corner, which the layout
 * keeps empty with a fixed spacing. The pick buttons go through PickInto, which writes into the
 * input fields and so sets off EditChange through textChanged.
 */
#include "ui/tools/fansuan.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/tools/survey_tools.h"
#include "ui/app/setout_app.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/cad/window_cad.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// The sketch's corner: 35 pixels of radius around a point 35 pixels in from
// the left and the bottom edge, kept free of controls.
constexpr int kSketchCorner = 76;

// The inputs and results share a large font and a minimum width chosen by the caller.
QLineEdit* Field(const QString& name, const QString& text, int width) {
    auto* field = Named<QLineEdit>(name, text);
    SetLargeText(field, 24);
    field->setMinimumWidth(width);
    return field;
}

}  // namespace

TFormfansuan::TFormfansuan(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("Formfansuan"));
    setWindowTitle(QStringLiteral("方位角计算"));
    MakeToolWindow(this, true);

    Label1 = Named<QLabel>("Label1", QStringLiteral("点A坐标XA"));
    Edit1 = Field("Edit1", "0", 150);
    Label2 = Named<QLabel>("Label2", QStringLiteral("YA"));
    Edit2 = Field("Edit2", "0", 150);
    Label3 = Named<QLabel>("Label3", QStringLiteral("点B的坐标XB"));
    Edit3 = Field("Edit3", "100", 150);
    Label4 = Named<QLabel>("Label4", QStringLiteral("YB"));
    Edit4 = Field("Edit4", "100", 150);
    Button1 = Named<QPushButton>("Button1", QStringLiteral("拾取A点..."));
    Button2 = Named<QPushButton>("Button2", QStringLiteral("拾取B点..."));
    // The exchange is applied only inside PickInto, at the moment of a pick; ticking the box
    // afterwards changes neither the picked nor the typed coordinates.
    CheckBox1 = Named<QCheckBox>("CheckBox1", QStringLiteral("XY坐标互换"));
    CheckBox1->setToolTip(QStringLiteral("如果XY需要互换，请在拾取坐标之前选择"));
    auto* inputs = new QGridLayout;
    inputs->addWidget(Label1, 0, 0);
    inputs->addWidget(Edit1, 0, 1);
    inputs->addWidget(Label2, 0, 2);
    inputs->addWidget(Edit2, 0, 3);
    inputs->addWidget(Button1, 0, 4);
    inputs->addWidget(Label3, 1, 0);
    inputs->addWidget(Edit3, 1, 1);
    inputs->addWidget(Label4, 1, 2);
    inputs->addWidget(Edit4, 1, 3);
    inputs->addWidget(Button2, 1, 4);
    inputs->addWidget(CheckBox1, 2, 3, 1, 2, Qt::AlignRight);

    // The preset results match the default inputs: from A(0,0) to B(100,100) the distance is
    // √(100² + 100²) ≈ 141.421 and the azimuth is 45°, which is 45-0-0.
    Edit7 = Field("Edit7", QStringLiteral("AB间距=141.421"), 300);
    Label5 = Named<QLabel>("Label5", QStringLiteral("A＞B方位角："));
    Edit5 = Field("Edit5", "45", 300);
    Label6 = Named<QLabel>("Label6", QStringLiteral("度"));
    Edit6 = Field("Edit6", "45-0-0", 300);
    Label7 = Named<QLabel>("Label7", QStringLiteral("度、分、秒"));
    for (QLineEdit* result : {Edit7, Edit5, Edit6}) MakeOutputBox(result);
    auto* results = new QGridLayout;
    results->addWidget(Edit7, 0, 1);
    results->addWidget(Label5, 1, 0, Qt::AlignRight);
    results->addWidget(Edit5, 1, 1);
    results->addWidget(Label6, 1, 2);
    results->addWidget(Edit6, 2, 1);
    results->addWidget(Label7, 2, 2);

    auto* lower = new QHBoxLayout;
    // A left margin of kSketchCorner pixels keeps the results clear of the sketch that paintEvent
    // draws.
    lower->addSpacing(kSketchCorner);
    lower->addLayout(results, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(inputs);
    page->addSpacing(8);
    page->addLayout(lower);
    FixClientSize(this, QSize(620, 250));
    CentreOnScreen(this);

    // No call is made here to start with, so sketchDegrees_ stays empty and nothing is drawn until
    // the first edit.
    for (QLineEdit* input : {Edit1, Edit2, Edit3, Edit4})
        connect(input, &QLineEdit::textChanged, this, Guarded(this, &TFormfansuan::EditChange));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TFormfansuan::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TFormfansuan::Button2Click));
}

void TFormfansuan::Button1Click() {
    PickInto(Edit1, Edit2, "Varnel请你拾取第一点:", "拾取第一点成功", "拾取第一点失败,请检查是否打开AutoCAD");
}

void TFormfansuan::Button2Click() {
    PickInto(Edit3, Edit4, "Varnel请你拾取第二点:", "拾取第二点成功", "拾取第二点失败,请检查是否打开AutoCAD");
}

void TFormfansuan::PickInto(QLineEdit* x, QLineEdit* y, const char* prompt, const char* picked, const char* failed) {
    const PickedPoint p = PickForWindow(app_, prompt);
    // On failure the text for the message goes through PickFailedMessage before it is shown, and
    // the method returns before any field is touched.
    if (!p.ok) {
        ShowMessage(PickFailedMessage(failed), this);
        return;
    }
    ShowMessage(Text(picked), this);
    // Each of these writes fires textChanged, so EditChange runs several times during one pick.
    // Only the last run, with both fields final, decides the results that are shown.
    ShowNumber(x, RoundHalfEven(p.x, 3));
    ShowNumber(y, RoundHalfEven(p.y, 3));
    if (CheckBox1->isChecked()) {
        // The x text is saved before x is overwritten, so the two fields swap values instead of
        // both ending up with y's text.
        const QString first = x->text();
        x->setText(y->text());
        y->setText(first);
    }
}

void TFormfansuan::EditChange() {
    try {
        AzimuthResult r =
            AzimuthBetween(FieldNumber(Edit1), FieldNumber(Edit2), FieldNumber(Edit3), FieldNumber(Edit4));
        Edit7->setText(QStringLiteral("AB间距=") + Text(NumberText(r.distance)));
        // Only a successful calculation replaces sketchDegrees_. On failure the last valid sketch
        // stays, and sketchInvalid_ adds the message over it.
        sketchDegrees_ = r.sketchDegrees;
        sketchInvalid_ = false;
        ShowNumber(Edit5, r.azimuth);
        Edit6->setText(Text(DmsDashText(DegreesToDms(r.azimuth))));
    } catch (const std::exception&) {
        // Every std::exception ends up here, a conversion failure included, so typing never lets
        // an exception out of this method.
        for (QLineEdit* result : {Edit5, Edit6, Edit7}) result->setText(Text(msg::kInvalidEntry));
        sketchInvalid_ = true;
    }
    // The repaint is asked for in both branches, so the sketch corner always follows the new
    // state.
    update();
}

void TFormfansuan::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    if (sketchDegrees_) {
        // The sketch pixels depend on the current height, so they are worked out again on every
        // paint instead of being stored.
        DirectionSketch s = MakeDirectionSketch(*sketchDegrees_, height());
        auto at = [](DirectionSketch::Pixel px) { return QPoint(px.x, px.y); };
        // The sketch draws a line from the origin to the north end, then the arc as a polyline
        // starting there, then a line from the arc's last point back to the origin.
        p.drawLine(at(s.origin), at(s.northTop));
        QPoint previous = at(s.northTop);
        for (DirectionSketch::Pixel px : s.arc) {
            p.drawLine(previous, at(px));
            previous = at(px);
        }
        p.drawLine(at(s.origin), previous);
    }
    // The invalid text is drawn 35 pixels in from the left and bottom edges, on top of any earlier
    // sketch.
    if (sketchInvalid_) p.drawText(QPoint(35, height() - 35), Text(msg::kInvalidSketch));
}

}  // namespace setout::ui
