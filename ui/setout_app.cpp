/*
 * Builds every tool window once, in the constructor, each holding a reference to this app, and
 * owns them through unique_ptr members. Start centres and shows only form1_. The app also lends
 * two tables to its windows: the main table is form1_'s grid and the profile table is form4_'s
 * grid. The station lookups read those grids, so they need form1_ and form4_ to be built.
 */
#include "setout_app.h"

#include "Unit1.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "alignment_calls.h"
#include "chaoqianwa.h"
#include "chaoqianwafutu.h"
#include "fansuan.h"
#include "huanheR.h"
#include "newshuqu.h"
#include "shuquxian.h"
#include "table_grid.h"
#include "widget_style.h"
#include "zhengsuan.h"

namespace setout::ui {

// While a window's constructor runs, the members of the windows listed after it are still empty
// pointers.
SetoutApp::SetoutApp() {
    // The start-up order of the windows; a window added later takes its
    // place in this sequence.
    form1_ = std::make_unique<TForm1>(*this);
    form5_ = std::make_unique<TForm5>(*this);
    form2_ = std::make_unique<TForm2>(*this);
    formfansuan_ = std::make_unique<TFormfansuan>(*this);
    formzhengsuan_ = std::make_unique<TFormzhengsuan>(*this);
    formshuquxian_ = std::make_unique<TFormshuquxian>(*this);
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
}

// Defaulted here, where every window type is complete, so the unique_ptr members can delete their
// windows.
SetoutApp::~SetoutApp() = default;

void SetoutApp::Start() {
    CentreOnScreen(form1_.get());
    form1_->show();
}

TextGridModel& SetoutApp::mainTable() { return form1_->StringGrid1->table(); }

TextGridModel& SetoutApp::profileTable() { return form4_->StringGrid1->table(); }

// The result is empty when the main table yields no point for the station.
std::optional<StationPoint> SetoutApp::PointAtStation(double station) {
    return PointAtStationWithMessage(mainTable().grid(), station);
}

double SetoutApp::ElevationAtStation(double x) { return ElevationAtStationWithMessage(profileTable().grid(), x); }

}  // namespace setout::ui
