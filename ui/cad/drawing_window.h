// The drawing window: our own stand-in for the CAD program. It shows one
// DXF drawing at a time, lets the user zoom, pan and snap, waits for picks
// with a prompt, and keeps what the program adds until the user saves it.
// Closing the window only hides it; the drawing stays open for picks.
#pragma once

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>

#include "automation/dxf/drawing.h"
#include "automation/dxf/flatten.h"
#include "ui/cad/drawing_scene.h"

class QAction;
class QCheckBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;

namespace setout::ui {

class DrawingCanvas;

class DrawingWindow : public QMainWindow {
    Q_OBJECT

public:
    DrawingWindow();
    ~DrawingWindow() override;

    QMenu* fileMenu;             // 文件
    QAction* openAction;         // open
    QAction* saveAction;         // save
    QAction* closeAction;        // close the drawing
    QAction* openInCadAction;    // open in the desktop's CAD program
    QMenu* viewMenu;             // 视图
    QAction* zoomExtentsAction;  // zoom extents
    QMenu* snapMenu;             // 对象捕捉: a checkable action for each kind of snap
    DrawingCanvas* canvas;
    QListWidget* layerList;    // one box per layer: shown or not
    QLineEdit* promptLine;     // the prompt of a waiting pick
    QCheckBox* snapBox;        // "对象捕捉"
    QLabel* coordinatesLabel;  // cursor x y in the user coordinate system

    bool hasDrawing() const { return drawing_.has_value(); }
    // Raises CadError when no drawing is open.
    drawing::Drawing& drawing();
    bool modified() const { return modified_; }
    // An empty new drawing in place of none.
    void newDrawing();
    // Reads the file in place of the open drawing; on failure tells the user
    // and leaves everything as it was. A reading that lasts shows a gauge
    // with 取消, which stops it silently, everything as it was.
    bool openFile(const QString& path);
    // Writes the drawing; false (and a message) when it could not.
    bool saveFile(const QString& path);
    // Closes the open drawing, asking first whether to save additions;
    // false when the drawing stays open.
    bool closeDrawing();

    // The program added entities to the drawing: show them, and ask before
    // they are thrown away.
    void noteAdditions();
    // Shows the drawing as it is now. Entities appended since the last call
    // are flattened alone and added to what is shown, so that refreshing
    // after every added entity stays cheap on a large drawing.
    void refresh();
    void zoomExtents();

    // Shows, raises and activates the window; the first time it is placed
    // beside `caller` so that the caller does not hide its middle.
    void present(QWidget* caller);
    // Waits in a nested event loop for a left click (the snapped point when
    // a marker shows), Esc, or the window closing; nothing for the latter
    // two, and at once when no drawing is open or a pick already waits.
    // While it waits the window stays above all others.
    std::optional<drawing::Point2> pick(const QString& prompt);
    bool picking() const { return pickLoop_ != nullptr; }
    void cancelPick();
    // The point of the last pick in this drawing: the perpendicular and
    // tangent snaps of the next pick start from it (the azimuth tool's A
    // while B is picked, the point picker's previous point).
    std::optional<drawing::Point2> lastPick() const { return lastPick_; }
    QAction* snapAction(Snap::Kind kind) const { return snapActions_[static_cast<size_t>(kind)]; }

    void openTriggered();
    void saveTriggered();
    void closeTriggered();
    void openInCadTriggered();
    void zoomExtentsTriggered();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Asks whether to save additions and saves when told; false when they
    // are still unsaved because the save was cancelled or failed.
    bool offerToSave();
    void showDrawing(bool fit);
    void fillLayerList();
    void layerChecked();
    void updateCaption();
    void showCursor(double x, double y);
    void addSnapMenu();
    void snapKindsChecked();
    // The file the desktop's CAD program opens: the drawing's own file when
    // it holds everything, else a temporary copy.
    std::optional<QString> fileForCadProgram();

    std::optional<drawing::Drawing> drawing_;
    std::shared_ptr<DrawingScene> scene_;
    size_t shownEntities_ = 0;  // the drawing's entities in scene_
    QString path_;
    bool modified_ = false;
    bool opening_ = false;  // a file is being read; another opening meanwhile does nothing
    QEventLoop* pickLoop_ = nullptr;
    std::optional<drawing::Point2> picked_;
    std::optional<drawing::Point2> lastPick_;
    std::array<QAction*, Snap::kKinds> snapActions_{};
};

}  // namespace setout::ui
