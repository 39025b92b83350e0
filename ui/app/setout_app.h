// The owner of every window. It creates them once, in the start-up order,
// and keeps them until the program ends; a closed tool window is only
// hidden. Windows reach each other and the two shared tables through it.
#pragma once

#include <memory>
#include <optional>

#include "core/alignment/alignment.h"
#include "core/alignment/station_equations.h"

class QWidget;

namespace setout {
class CadOperations;
}

namespace setout::ui {

class TForm1;
class TForm10;
class TForm11;
class TForm12;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TFormfansuan;
class TFormshiqu;
class TFormshuquxian;
class TFormzhengsuan;
class SheetWindow;
class TforR;
class IntersectionTableWindow;
class TextGridModel;
class Tsuidao;
class Tsuidaofutu;
class DrawingWindow;
class WindowCad;
class StationReportWindow;
class TunnelReportWindow;
class ProfilePictureWindow;
class SectionWindow;
class StationEquationWindow;

class SetoutApp {
public:
    // Creates the windows in the start-up order; none is shown yet. What the
    // last run kept in the user's settings is put back: the windows'
    // places, the tables' last files and the switches.
    SetoutApp();
    // Keeps the places of the windows still shown.
    ~SetoutApp();
    SetoutApp(const SetoutApp&) = delete;
    SetoutApp& operator=(const SetoutApp&) = delete;

    // Shows the main window where it was last, else centred on the desktop.
    void Start();

    TForm1* form1() const { return form1_.get(); }                          // main window
    TForm5* form5() const { return form5_.get(); }                          // DMS to degrees
    TForm8* form8() const { return form8_.get(); }                          // drawing assistant
    TForm2* form2() const { return form2_.get(); }                          // degrees to DMS
    TFormfansuan* formfansuan() const { return formfansuan_.get(); }        // azimuth
    TFormzhengsuan* formzhengsuan() const { return formzhengsuan_.get(); }  // forward point
    TFormshuquxian* formshuquxian() const { return formshuquxian_.get(); }  // single vertical curve
    TForm3* form3() const { return form3_.get(); }                          // inverse station
    TForm4* form4() const { return form4_.get(); }                          // whole-line profile
    Tsuidao* suidao() const { return suidao_.get(); }                       // manual tunnel check
    Tsuidaofutu* suidaofutu() const { return suidaofutu_.get(); }           // its picture
    TForm6* form6() const { return form6_.get(); }                          // one-key tunnel check
    TforR* forR() const { return forR_.get(); }                             // transition radius
    TForm7* form7() const { return form7_.get(); }                          // cosine rule
    TForm10* form10() const { return form10_.get(); }                       // intersection point to element start
    TForm11* form11() const { return form11_.get(); }                       // its diagram
    TForm12* form12() const { return form12_.get(); }                       // structure corners
    IntersectionTableWindow* intersectionTable() const { return intersectionTable_.get(); }  // 交点法转线元
    SheetWindow* sheetWindow() const { return sheetWindow_.get(); }                          // the open workbook
    TFormshiqu* formshiqu() const { return formshiqu_.get(); }                               // CAD point picking
    // Our own stand-in for the CAD program, not one of the start-up windows.
    DrawingWindow* drawingWindow() const { return drawingWindow_.get(); }

    // The CAD operations every window uses: the drawing window's, unless a
    // test installed its own.
    CadOperations& cad();
    // Installs `cad` (not owned); nullptr puts the drawing window back.
    void InstallCad(CadOperations* cad) { installedCad_ = cad; }
    StationReportWindow* stationReport() const { return stationReport_.get(); }      // a point file's stations
    TunnelReportWindow* tunnelReport() const { return tunnelReport_.get(); }         // a point file's tunnel check
    ProfilePictureWindow* profilePicture() const { return profilePicture_.get(); }   // the profile's picture
    SectionWindow* sectionWindow() const { return sectionWindow_.get(); }            // 路基横断面
    StationEquationWindow* equationWindow() const { return equationWindow_.get(); }  // 断链表

    // The line-element table of the main window and the vertical-curve
    // table of the profile window.
    TextGridModel& mainTable();
    TextGridModel& profileTable();

    // The station equations (断链) of their window. Every station a user
    // types or reads is a design station; every computation runs on the
    // measure along the line. None while the one-key tunnel check has the
    // section outline in the main table. Raises DataError, naming the row,
    // for a table that cannot be used.
    StationEquations Equations();
    // The line-element and vertical-curve tables in measures, for computing
    // (the tables themselves as they stand when there are no equations).
    // Raises DataError for a station no place along the line has, and
    // ConversionError for a cell that is not a station.
    TextGrid MeasuredAlignment();
    TextGrid MeasuredProfile();
    // The measure of a typed design station. Inside a long chain the user
    // picks 前段 or 后段 (nothing when cancelled); in a short chain's gap,
    // or with an equation table that cannot be used, the user is told why
    // and nothing is returned.
    std::optional<double> MeasureOf(double station, QWidget* owner = nullptr);
    // The design station of a measure as text: "K1+100=K1+080" at an
    // equation, "（前段）"/"（后段）" after it inside a long chain.
    std::string StationText(double measure);

    // The point at a measure, always on the main window's table, and the
    // design elevation at a measure, always from the profile window's
    // table, whichever window asks. Both tell the user when they cannot
    // answer.
    std::optional<StationPoint> PointAtStation(double measure);
    double ElevationAtStation(double measure);

private:
    // In start-up order; destroyed in reverse.
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<StationEquationWindow> equationWindow_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TForm8> form8_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TFormfansuan> formfansuan_;
    std::unique_ptr<TFormzhengsuan> formzhengsuan_;
    std::unique_ptr<TFormshuquxian> formshuquxian_;
    std::unique_ptr<TFormshiqu> formshiqu_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<Tsuidao> suidao_;
    std::unique_ptr<Tsuidaofutu> suidaofutu_;
    std::unique_ptr<TForm6> form6_;
    std::unique_ptr<TforR> forR_;
    std::unique_ptr<TForm7> form7_;
    std::unique_ptr<TForm10> form10_;
    std::unique_ptr<TForm11> form11_;
    std::unique_ptr<TForm12> form12_;
    std::unique_ptr<IntersectionTableWindow> intersectionTable_;
    std::unique_ptr<SheetWindow> sheetWindow_;
    std::unique_ptr<DrawingWindow> drawingWindow_;
    std::unique_ptr<WindowCad> windowCad_;
    CadOperations* installedCad_ = nullptr;
    std::unique_ptr<StationReportWindow> stationReport_;
    std::unique_ptr<TunnelReportWindow> tunnelReport_;
    std::unique_ptr<ProfilePictureWindow> profilePicture_;
    std::unique_ptr<SectionWindow> sectionWindow_;
};

}  // namespace setout::ui
