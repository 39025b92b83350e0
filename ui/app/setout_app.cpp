#include "ui/app/setout_app.h"

#include "core/alignment/numbers.h"
#include "core/errors.h"

#include "ui/alignment/Unit1.h"
#include "ui/alignment/Unit3.h"
#include "ui/alignment/alignment_calls.h"
#include "ui/alignment/intersection_table_window.h"
#include "ui/alignment/station_equation_window.h"
#include "ui/alignment/station_report_window.h"
#include "ui/app/kept_settings.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/cad/Unit8.h"
#include "ui/cad/cad_menu.h"
#include "ui/cad/drawing_window.h"
#include "ui/cad/shiqu.h"
#include "ui/cad/window_cad.h"
#include "ui/profile/newshuqu.h"
#include "ui/profile/profile_picture_window.h"
#include "ui/profile/shuquxian.h"
#include "ui/sections/section_window.h"
#include "ui/sheet/sheet_window.h"
#include "ui/tools/Unit10.h"
#include "ui/tools/Unit11.h"
#include "ui/tools/Unit12.h"
#include "ui/tools/Unit2.h"
#include "ui/tools/Unit5.h"
#include "ui/tools/Unit7.h"
#include "ui/tools/fansuan.h"
#include "ui/tools/huanheR.h"
#include "ui/tools/zhengsuan.h"
#include "ui/tunnel/Unit6.h"
#include "ui/tunnel/chaoqianwa.h"
#include "ui/tunnel/chaoqianwafutu.h"
#include "ui/tunnel/tunnel_report_window.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

SetoutApp::SetoutApp() {
    // The start-up order of the windows; a window added later takes its
    // place in this sequence.
    form1_ = std::make_unique<TForm1>(*this);
    // Read by every window that takes or shows a station, from the start.
    equationWindow_ = std::make_unique<StationEquationWindow>();
    form5_ = std::make_unique<TForm5>(*this);
    form8_ = std::make_unique<TForm8>(*this);
    form2_ = std::make_unique<TForm2>(*this);
    formfansuan_ = std::make_unique<TFormfansuan>(*this);
    formzhengsuan_ = std::make_unique<TFormzhengsuan>(*this);
    formshuquxian_ = std::make_unique<TFormshuquxian>(*this);
    formshiqu_ = std::make_unique<TFormshiqu>(*this);
    form3_ = std::make_unique<TForm3>(*this);
    form4_ = std::make_unique<TForm4>(*this);
    suidao_ = std::make_unique<Tsuidao>(*this);
    suidaofutu_ = std::make_unique<Tsuidaofutu>(*this);
    form6_ = std::make_unique<TForm6>(*this);
    forR_ = std::make_unique<TforR>(*this);
    form7_ = std::make_unique<TForm7>(*this);
    form10_ = std::make_unique<TForm10>(*this);
    form11_ = std::make_unique<TForm11>(*this);
    form12_ = std::make_unique<TForm12>(*this);
    intersectionTable_ = std::make_unique<IntersectionTableWindow>(*this);
    // The stand-in for the spreadsheet program: a window of its own.
    sheetWindow_ = std::make_unique<SheetWindow>();
    drawingWindow_ = std::make_unique<DrawingWindow>();
    windowCad_ = std::make_unique<WindowCad>(*drawingWindow_);
    stationReport_ = std::make_unique<StationReportWindow>(*this);
    tunnelReport_ = std::make_unique<TunnelReportWindow>(*this);
    profilePicture_ = std::make_unique<ProfilePictureWindow>(*this);
    sectionWindow_ = std::make_unique<SectionWindow>(*this);

    // Every other window belongs to the main window, so the window manager
    // keeps them above it, also once the main window stays on top; the boxes
    // of a window belong to that window in turn. The drawing window and the
    // sheet window stand in for programs of their own and belong to none:
    // a click on the main window brings it in front of them.
    const std::initializer_list<QWidget*> owned = {
        form5_.get(),          form2_.get(),         formfansuan_.get(),   formzhengsuan_.get(),
        formshuquxian_.get(),  form3_.get(),         form4_.get(),         suidao_.get(),
        suidaofutu_.get(),     form6_.get(),         forR_.get(),          form7_.get(),
        form10_.get(),         form11_.get(),        form12_.get(),        intersectionTable_.get(),
        form8_.get(),          formshiqu_.get(),     stationReport_.get(), tunnelReport_.get(),
        profilePicture_.get(), sectionWindow_.get(), equationWindow_.get()};
    // (The X window system keeps a window above another only for a window of
    // the dialog kind; the flags of each window are kept otherwise.)
    for (QWidget* window : owned)
        window->setParent(form1_.get(), (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    SetMainWindow(form1_.get());
    AddSheetMenuItems(*this);
    AddPlanMenu(*this);
    RestoreKeptSettings(*this);
}

// The owned windows go first (members are destroyed in reverse order), each
// leaving the main window's children as it goes.
SetoutApp::~SetoutApp() {
    StoreKeptSettings(*this);
    SetMainWindow(nullptr);
}

// The main window goes where it was last, else to the middle of the screen.
void SetoutApp::Start() {
    if (!IsPlaced(form1_.get())) CentreOnScreen(form1_.get());
    form1_->show();
    KeepOnScreen(form1_.get());  // with its frame, known once shown
}

TextGridModel& SetoutApp::mainTable() { return form1_->StringGrid1->table(); }

TextGridModel& SetoutApp::profileTable() { return form4_->StringGrid1->table(); }

StationEquations SetoutApp::Equations() {
    if (form6_->sectionInMainTable()) return {};
    return StationEquations(equationWindow_->equationGrid->table().grid());
}

TextGrid SetoutApp::MeasuredAlignment() {
    const StationEquations equations = Equations();
    if (equations.empty()) return mainTable().grid();
    return ElementTableInMeasures(mainTable().grid(), equations);
}

TextGrid SetoutApp::MeasuredProfile() {
    const StationEquations equations = Equations();
    if (equations.empty()) return profileTable().grid();
    return ProfileTableInMeasures(profileTable().grid(), equations);
}

std::optional<double> SetoutApp::MeasureOf(double station, QWidget* owner) {
    try {
        return Equations().Measure(station).measure;
    } catch (const AmbiguousStation& both) {
        const QStringList places = {QStringLiteral("前段（连续里程 %1）").arg(Text(MillimetreText(both.first))),
                                    QStringLiteral("后段（连续里程 %1）").arg(Text(MillimetreText(both.second)))};
        const std::optional<int> picked =
            ChooseFromList(owner, QStringLiteral("长链"), Text(std::string(both.what()) + "，请选择："), places);
        if (!picked) return std::nullopt;
        return *picked == 0 ? both.first : both.second;
    } catch (const DataError& e) {
        ShowMessage(Text(e.what()), owner);
        return std::nullopt;
    }
}

std::string SetoutApp::StationText(double measure) { return PlaceText(Equations(), measure); }

std::optional<StationPoint> SetoutApp::PointAtStation(double measure) {
    return PointAtStationWithMessage(MeasuredAlignment(), measure);
}

CadOperations& SetoutApp::cad() {
    if (installedCad_) return *installedCad_;
    return *windowCad_;
}

double SetoutApp::ElevationAtStation(double measure) {
    TextGrid profile;
    try {
        profile = MeasuredProfile();
    } catch (const std::exception& e) {
        ShowMessage(Text(e.what()));
        return 0;
    }
    return ElevationAtStationWithMessage(profile, measure);
}

}  // namespace setout::ui
