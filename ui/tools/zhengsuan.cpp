/*
 * Builds the forward-coordinate window. A's coordinates, the distance and the azimuth sit in a
 * grid above a group holding the read-only coordinates of B. Every change to the four inputs works
 * B out again with ForwardPoint. Any failure, including a B that is not finite, shows the
 * invalid-result text in both output fields.
 */
#include "ui/tools/zhengsuan.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

#include "core/errors.h"
#include "core/messages.h"
#include "core/tools/survey_tools.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

QLineEdit* Field(const QString& name, const QString& text) {
    auto* field = Named<QLineEdit>(name, text);
    SetLargeText(field, 21);
    field->setMinimumWidth(180);
    return field;
}

}  // namespace

TFormzhengsuan::TFormzhengsuan(SetoutApp&) {
    setObjectName(QStringLiteral("Formzhengsuan"));
    setWindowTitle(QStringLiteral("由方位角求坐标"));
    MakeToolWindow(this, false);

    Label1 = Named<QLabel>("Label1", QStringLiteral("点A坐标XA"));
    Edit1 = Field("Edit1", "0");
    Label2 = Named<QLabel>("Label2", QStringLiteral("YA"));
    Edit2 = Field("Edit2", "0");
    Label3 = Named<QLabel>("Label3", QStringLiteral("AB点间距"));
    Edit3 = Field("Edit3", "100");
    Label4 = Named<QLabel>("Label4", QStringLiteral("A>B方位角"));
    Edit4 = Field("Edit4", "45");
    Label7 = Named<QLabel>("Label7", QStringLiteral("度"));
    auto* inputs = new QGridLayout;
    // The two arrays keep labels and fields in the same row order, and fields is used again below
    // to connect the change signal.
    QLabel* labels[] = {Label1, Label2, Label3, Label4};
    QLineEdit* fields[] = {Edit1, Edit2, Edit3, Edit4};
    for (int row = 0; row < 4; ++row) {
        inputs->addWidget(labels[row], row, 0);
        inputs->addWidget(fields[row], row, 1);
    }
    inputs->addWidget(Label7, 3, 2);

    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("所求B点坐标"));
    Label5 = Named<QLabel>("Label5", QStringLiteral("XB"));
    // The preset outputs match the default inputs: 100 at 45° gives 100·cos 45° = 100·sin 45° ≈
    // 70.710678 for both XB and YB.
    Edit5 = Field("Edit5", "70.710678");
    Label6 = Named<QLabel>("Label6", QStringLiteral("YB"));
    Edit6 = Field("Edit6", "70.710678");
    MakeOutputBox(Edit5);
    MakeOutputBox(Edit6);
    auto* result = new QGridLayout(GroupBox1);
    result->addWidget(Label5, 0, 0);
    result->addWidget(Edit5, 0, 1);
    result->addWidget(Label6, 1, 0);
    result->addWidget(Edit6, 1, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(inputs);
    page->addWidget(GroupBox1);
    FixClientSize(this, QSize(330, 300));
    CentreOnScreen(this);

    // No first call to EditChange is made here, so the preset results stand until the first edit.
    for (QLineEdit* input : fields)
        connect(input, &QLineEdit::textChanged, this, Guarded(this, &TFormzhengsuan::EditChange));
}

void TFormzhengsuan::EditChange() {
    try {
        PlanePoint b = ForwardPoint(FieldNumber(Edit1), FieldNumber(Edit2), FieldNumber(Edit3), FieldNumber(Edit4));
        // A coordinate that is not finite, such as one from an overflowing distance, is turned
        // into an exception. It then falls into the same handler as a conversion failure, so inf
        // or nan is never shown.
        if (!std::isfinite(b.x) || !std::isfinite(b.y)) throw ArithmeticError("B点坐标超出数值范围");
        ShowNumber(Edit5, b.x);
        ShowNumber(Edit6, b.y);
    } catch (const std::exception&) {
        Edit5->setText(Text(msg::kResultInvalid));
        Edit6->setText(Text(msg::kResultInvalid));
    }
}

}  // namespace setout::ui
