/*
 * Inverse-station window: Calculate reads X and Y, takes copies of the station equations and of
 * the measured alignment and profile tables, and runs InverseStation with hooks that advance the
 * bar, let window events run and poll for Esc. During the search a CommandLock holds this window's
 * button and the two tunnel buttons, an EscapeWatch sees every key press of the application, and
 * the button shows the busy caption. EndCalculation resets the bar and either arms the
 * CaptionRestore or puts the caption back at once. Button1Click runs Calculate and swallows only
 * Cancelled.
 */
#include "ui/alignment/Unit3.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/alignment/alignment.h"
#include "core/errors.h"
#include "core/inverse/inverse_station.h"
#include "core/messages.h"
#include "ui/app/setout_app.h"
#include "ui/base/caption_restore.h"
#include "ui/base/command_lock.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/tunnel/Unit6.h"
#include "ui/tunnel/chaoqianwa.h"
#include "ui/widgets/text_grid_model.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// Notes Esc pressed in `window` (in any of its controls) while it lives.
class EscapeWatch : public QObject {
public:
    // The filter sits on the application object, so key presses for every widget of every window
    // pass through it while the watch lives. The destructor removes it, so the watch only covers
    // the scope that holds it.
    explicit EscapeWatch(QWidget* window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~EscapeWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool pressed() const { return pressed_; }

    // Only an Esc press whose target widget belongs to window_ is taken and consumed, so that
    // control never sees it. Every other event, including Esc in another window, passes on
    // untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_) return false;
        pressed_ = true;
        return true;
    }

private:
    QWidget* window_;
    bool pressed_ = false;
};

// A read-only output field under its label, showing the placeholder text until the first
// calculation.
QLineEdit* AddResult(QGridLayout* grid, QLabel* label, const QString& name) {
    QLineEdit* box = AddLabelledField(grid, label, name, QStringLiteral("未计算"));
    MakeOutputBox(box);
    return box;
}

}  // namespace

TForm3::TForm3(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("由坐标反算里程"));
    MakeToolWindow(this, false);

    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("所求点情况"));
    auto* grid = new QGridLayout(GroupBox1);
    Label1 = Named<QLabel>("Label1", QStringLiteral("X坐标"));
    Edit1 = AddLabelledField(grid, Label1, "Edit1", QStringLiteral("404491.729"));
    Label2 = Named<QLabel>("Label2", QStringLiteral("Y坐标"));
    Edit2 = AddLabelledField(grid, Label2, "Edit2", QStringLiteral("598087.503"));
    Label3 = Named<QLabel>("Label3", QStringLiteral("下面显示反算结果"));
    grid->addWidget(Label3, grid->rowCount(), 0, 1, 2);
    Label4 = Named<QLabel>("Label4", QStringLiteral("里程"));
    Edit3 = AddResult(grid, Label4, "Edit3");
    Label5 = Named<QLabel>("Label5", QStringLiteral("边距"));
    Edit4 = AddResult(grid, Label5, "Edit4");
    Label6 = Named<QLabel>("Label6", QStringLiteral("对应中桩X坐标"));
    Edit5 = AddResult(grid, Label6, "Edit5");
    Label7 = Named<QLabel>("Label7", QStringLiteral("对应中桩Y坐标"));
    Edit6 = AddResult(grid, Label7, "Edit6");
    Label8 = Named<QLabel>("Label8", QStringLiteral("对应中桩高程"));
    Edit7 = AddResult(grid, Label8, "Edit7");
    Button1 = Named<QPushButton>("Button1", QStringLiteral("计算"));
    Gauge1 = Named<QProgressBar>("Gauge1");
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);
    Gauge1->setFixedHeight(12);
    Gauge1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
    // The bar keeps its place in the grid while hidden, so showing and hiding it during a
    // calculation does not move the button or the fields.
    QSizePolicy keepPlace = Gauge1->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    Gauge1->setSizePolicy(keepPlace);
    Gauge1->hide();
    // The CaptionRestore owns the timer; Timer1 only exposes it.
    restore_ = new CaptionRestore(Button1, this);
    Timer1 = restore_->timer();

    // Each addWidget at rowCount() starts a new row below the last one, so the order of these
    // calls is the order on screen.
    grid->addWidget(Gauge1, grid->rowCount(), 0, 1, 2);
    grid->addWidget(Button1, grid->rowCount(), 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(GroupBox1);
    FixClientSize(this, QSize(320, 330));
    CentreOnScreen(this);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm3::Button1Click));
    // Enter in the Y field clicks the calculate button.
    ClickOnEnter(Edit2, Button1);
}

InverseOutcome TForm3::Calculate() {
    // Both numbers are read first, so a bad X or Y raises before any box, the bar or the caption
    // changes.
    double x = FieldNumber(Edit1);
    double y = FieldNumber(Edit2);
    // The search reads copies taken now: whatever the user does to the
    // tables while it lets window events run cannot reach it.
    // Both in measures: the station found is then written as a design station.
    const StationEquations equations = app_.Equations();
    const TextGrid table = app_.MeasuredAlignment();
    const TextGrid profile = app_.MeasuredProfile();
    // This check comes before the lock and the bar, so an empty table changes nothing on screen
    // except the message.
    if (CountElementRows(table) == 0) {
        ShowMessage(Text(msg::kElementTableMissing));
        return InverseOutcome::EmptyTable;
    }

    // Whoever starts a search reads these boxes when it ends: nothing that
    // starts another one may run while this one lets window events run.
    CommandLock busy({Button1, app_.suidao()->Button3, app_.form6()->Button3});
    Gauge1->setRange(0, InverseProgressMaximum(table));
    Gauge1->setValue(0);
    Gauge1->show();
    Button1->setText(QStringLiteral("正在计算"));
    int steps = 0;
    EscapeWatch escape(this);
    // The step count is clamped to the bar's maximum, so extra steps leave the bar full. With a
    // maximum of 40, a 45th step still sets 40.
    InverseHooks hooks{[&] { Gauge1->setValue(std::min(++steps, Gauge1->maximum())); },
                       [] { QCoreApplication::processEvents(); }, [&escape] { return escape.pressed(); }};
    InverseResult result;
    // Both handlers call EndCalculation(false) before rethrowing, so the bar and the caption are
    // reset on every failure. A cancel also writes its own text into all five result boxes.
    try {
        result = InverseStation(
            table, profile, x, y, [](const std::string& failure) { ShowMessage(Text(failure)); }, hooks);
    } catch (const Cancelled& cancelled) {
        for (QLineEdit* box : {Edit3, Edit4, Edit5, Edit6, Edit7}) box->setText(Text(cancelled.what()));
        EndCalculation(false);
        throw;
    } catch (...) {
        EndCalculation(false);
        throw;
    }
    InverseResultTexts texts = InverseTexts(result);
    // Only a found station is rewritten, and only when equations exist. It goes through PlaceText
    // as a design station, while the other four texts stay as InverseTexts gave them.
    if (result.found && !equations.empty()) texts.station = PlaceText(equations, result.station);
    Edit3->setText(Text(texts.station));
    Edit4->setText(Text(texts.offset));
    Edit5->setText(Text(texts.x));
    Edit6->setText(Text(texts.y));
    Edit7->setText(Text(texts.elevation));
    // Called after the boxes are filled, so the busy caption lasts until the restore timer ticks.
    EndCalculation(true);
    return result.found ? InverseOutcome::Found : InverseOutcome::NotFound;
}

// A completed calculation keeps "正在计算" until the timer's tick; a failed
// one gets "计算" back at once.
void TForm3::EndCalculation(bool completed) {
    // The bar is left at 0 before it is hidden, so the next calculation starts from an empty bar.
    Gauge1->setValue(Gauge1->maximum());
    Gauge1->setValue(0);
    Gauge1->hide();
    if (completed) {
        restore_->Arm();
    } else {
        // The restore is stopped and the caption is set back directly.
        restore_->Stop();
        Button1->setText(QStringLiteral("计算"));
    }
}

void TForm3::Button1Click() {
    try {
        // Exceptions other than Cancelled go on to the Guarded wrapper that the click is connected
        // through.
        Calculate();
    } catch (const Cancelled&) {}
}

// Forwards the tick to the CaptionRestore that owns the timer.
void TForm3::Timer1Timer() { restore_->Tick(); }

}  // namespace setout::ui
