// An edit box with its own caption label, which the window lays out above
// the box; the label's object name is the box's name followed by "Label".
#pragma once

#include <QLabel>
#include <QLineEdit>

namespace setout::ui {

class LabeledEdit : public QLineEdit {
    Q_OBJECT

public:
    LabeledEdit(const QString& name, const QString& caption, const QString& text)
        : QLineEdit(text), EditLabel(new QLabel(caption)) {
        setObjectName(name);
        EditLabel->setObjectName(name + QStringLiteral("Label"));
        EditLabel->setBuddy(this);
    }

    QLabel* EditLabel;
};

}  // namespace setout::ui
