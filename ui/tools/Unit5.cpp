/*
 * Builds a dialog that stays on top and turns separate degree, minute and second fields into
 * decimal degrees, shown in a read-only field beside them. An edit to any of the three inputs
 * works the value out again. The button copies the result text into the main alignment form's
 * Edit3 and closes the dialog as accepted.
 */
#include "ui/tools/Unit5.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/messages.h"
#include "core/tools/survey_tools.h"
#include "ui/alignment/Unit1.h"
#include "ui/app/setout_app.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// A narrow field of fixed width, used for each of the degree, minute and second parts.
QLineEdit* NumberBox(const QString& name, const QString& text) {
    auto* box = Named<QLineEdit>(name, text);
    box->setFixedWidth(64);
    return box;
}

}  // namespace

TForm5::TForm5(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("度分秒转换工具"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* page = new QVBoxLayout(this);
    page->setSizeConstraint(QLayout::SetFixedSize);
    auto* row = new QHBoxLayout;
    Edit1 = NumberBox("Edit1", "90");
    Label1 = Named<QLabel>("Label1", QStringLiteral("度"));
    Edit2 = NumberBox("Edit2", "0");
    Label2 = Named<QLabel>("Label2", QStringLiteral("分"));
    Edit3 = NumberBox("Edit3", "0");
    Label3 = Named<QLabel>("Label3", QStringLiteral("秒"));
    Label4 = Named<QLabel>("Label4", QStringLiteral("="));
    Edit4 = Named<QLineEdit>("Edit4", QStringLiteral("90"));
    Edit4->setMinimumWidth(150);
    MakeOutputBox(Edit4);
    Label5 = Named<QLabel>("Label5", QStringLiteral("度"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{Edit1, Label1, Edit2, Label2, Edit3, Label3, Label4, Edit4, Label5})
        row->addWidget(w);
    page->addLayout(row);
    Button1 = Named<QPushButton>("Button1", QStringLiteral("完成并关闭  "));
    // Auto-default is turned off so that Enter in an input field does not press this button and
    // close the dialog.
    Button1->setAutoDefault(false);
    page->addWidget(Button1, 0, Qt::AlignRight);

    for (QLineEdit* input : {Edit1, Edit2, Edit3})
        connect(input, &QLineEdit::textChanged, this, Guarded(this, &TForm5::EditChange));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm5::Button1Click));
}

void TForm5::EditChange() {
    // If any one of the three fields fails to convert, the result is replaced by the invalid-entry
    // message. The parts go to DmsToDegrees as they are, with no range check here.
    try {
        double degrees = FieldNumber(Edit1);
        double minutes = FieldNumber(Edit2);
        double seconds = FieldNumber(Edit3);
        ShowNumber(Edit4, DmsToDegrees(degrees, minutes, seconds));
    } catch (const ConversionError&) {
        Edit4->setText(Text(msg::kInvalidEntry));
    }
}

void TForm5::Button1Click() {
    // The result field's text is copied as it is shown, whatever it holds at that moment; nothing
    // is worked out again here.
    app_.form1()->Edit3->setText(Edit4->text());
    accept();
}

}  // namespace setout::ui
