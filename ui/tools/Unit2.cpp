/*
 * Builds the decimal-degrees converter dialog, which does not grow: the input field sits above a
 * read-only result field. Each change of the input text converts the value again into a degrees,
 * minutes and seconds string.
 */
#include "ui/tools/Unit2.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/errors.h"
#include "core/messages.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

TForm2::TForm2(SetoutApp&) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("度转度分秒"));
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = Named<QLabel>("Label1", QStringLiteral("度"));
    Edit1 = Named<QLineEdit>("Edit1", QStringLiteral("56.896"));
    Label2 = Named<QLabel>("Label2", QStringLiteral("度分秒"));
    Edit2 = Named<QLineEdit>("Edit2", QStringLiteral("56度53分45.6秒"));
    MakeOutputBox(Edit2);
    Edit1->setMinimumWidth(160);
    grid->addWidget(Edit1, 0, 0);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(Edit2, 1, 0);
    grid->addWidget(Label2, 1, 1);
    connect(Edit1, &QLineEdit::textChanged, this, Guarded(this, &TForm2::Edit1Change));
}

void TForm2::Edit1Change() {
    // A ConversionError is caught here and written into the result field, so a part-typed number
    // never raises a message box; any other exception still leaves the method.
    try {
        Edit2->setText(Text(DmsText(DegreesToDms(FieldNumber(Edit1)))));
    } catch (const ConversionError&) {
        Edit2->setText(Text(msg::kInvalidDegrees));
    }
}

}  // namespace setout::ui
