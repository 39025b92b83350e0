/*
 * Holds at most one open drawing (drawing_) with its file path, modified flag and the DrawingScene
 * shown on the canvas, and keeps them in step through open, save, close and refresh. Reading and
 * writing go through the DXF reader and writer. refresh() flattens only entities added since the
 * last showing when it can, and rebuilds the whole scene otherwise. The layer list's ticks become
 * the canvas's layer visibility, and the snap menu becomes its snap kinds. pick() runs a nested
 * event loop until the canvas reports a click or cancelPick() ends the wait; any step that
 * replaces the drawing or closes the window calls cancelPick() first.
 */
#include "ui/cad/drawing_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include "automation/cad/cad_operations.h"
#include "automation/dxf/dxf_reader.h"
#include "automation/dxf/dxf_writer.h"
#include "ui/base/file_chooser.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/cad/drawing_canvas.h"
#include "ui/cad/drawing_scene.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// Size used the first time the window is shown, cut down to 90% of the screen's free room.
const QSize kFirstSize{960, 680};
constexpr int kGap = 8;  // between the drawing window and the caller

// Options shared by the open and save dialogs; each caller adds its own, such as mustExist or
// confirmOverwrite.
FileDialogOptions DxfDialog(const QString& title) {
    FileDialogOptions o;
    o.title = title;
    o.filters = {QStringLiteral("*.dxf")};
    o.defaultSuffix = QStringLiteral("dxf");
    o.kind = QStringLiteral("drawing");
    return o;
}

// "HATCH 1个、SOLID 2个" for the entities the writer cannot keep.
QString SkippedList(const std::map<std::string, int>& skipped) {
    // std::map keeps its keys sorted, so the types are listed in name order.
    QStringList parts;
    for (const auto& [type, count] : skipped) parts << Text(type) + QStringLiteral(" %1个").arg(count);
    return parts.join(QStringLiteral("、"));
}

// Flattens the entities from `first` on alone; the others step aside for
// the while, so that layers and blocks are those of the drawing.
drawing::Flattened FlattenFrom(drawing::Drawing& d, size_t first) {
    // Moves every entity out and then moves back only the tail from `first`, so Flatten sees the
    // drawing's layers and blocks but only the new entities. With 10 entities and first = 7,
    // d.entities holds 3 while `all` keeps 7 intact ones and 3 moved-from slots. first must not
    // exceed the entity count.
    std::vector<drawing::Entity> all = std::move(d.entities);
    d.entities.assign(std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(first)),
                      std::make_move_iterator(all.end()));
    // Puts the tail back into its moved-from slots and hands the whole vector back to the drawing.
    // It runs on both return and throw; without it the drawing would keep only the tail.
    auto restore = [&] {
        std::move(d.entities.begin(), d.entities.end(), all.begin() + static_cast<std::ptrdiff_t>(first));
        d.entities = std::move(all);
    };
    try {
        drawing::Flattened f = drawing::Flatten(d);
        restore();
        return f;
    } catch (...) {
        restore();
        throw;
    }
}

}  // namespace

DrawingWindow::DrawingWindow() {
    setObjectName(QStringLiteral("DrawingWindow"));
    fileMenu = AddMenu(this, "fileMenu", QStringLiteral("文件"));
    openAction = AddMenuItem(fileMenu, "openAction", QStringLiteral("打开图形(*.dxf)..."));
    saveAction = AddMenuItem(fileMenu, "saveAction", QStringLiteral("保存图形(*.dxf)..."));
    closeAction = AddMenuItem(fileMenu, "closeAction", QStringLiteral("关闭图形"));
    openInCadAction = AddMenuItem(fileMenu, "openInCadAction", QStringLiteral("用CAD程序打开"));
    viewMenu = AddMenu(this, "viewMenu", QStringLiteral("视图"));
    zoomExtentsAction = AddMenuItem(viewMenu, "zoomExtentsAction", QStringLiteral("全图"));
    addSnapMenu();

    canvas = new DrawingCanvas;
    layerList = Named<QListWidget>("layerList");
    layerList->setFixedWidth(160);
    promptLine = Named<QLineEdit>("promptLine");
    promptLine->setReadOnly(true);
    promptLine->setFocusPolicy(Qt::NoFocus);
    auto* middle = new QHBoxLayout;
    middle->addWidget(layerList);
    middle->addWidget(canvas, 1);
    QVBoxLayout* page = CentralPage(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(middle, 1);
    page->addWidget(promptLine);

    coordinatesLabel = Named<QLabel>("coordinatesLabel");
    snapBox = Named<QCheckBox>("snapBox", QStringLiteral("对象捕捉"));
    snapBox->setChecked(true);
    snapBox->setFocusPolicy(Qt::NoFocus);
    statusBar()->addWidget(coordinatesLabel, 1);
    statusBar()->addPermanentWidget(snapBox);

    connect(openAction, &QAction::triggered, this, Guarded(this, &DrawingWindow::openTriggered));
    connect(saveAction, &QAction::triggered, this, Guarded(this, &DrawingWindow::saveTriggered));
    connect(closeAction, &QAction::triggered, this, Guarded(this, &DrawingWindow::closeTriggered));
    connect(openInCadAction, &QAction::triggered, this, Guarded(this, &DrawingWindow::openInCadTriggered));
    connect(zoomExtentsAction, &QAction::triggered, this, Guarded(this, &DrawingWindow::zoomExtentsTriggered));
    connect(snapBox, &QCheckBox::toggled, canvas, &DrawingCanvas::setSnapOn);
    connect(layerList, &QListWidget::itemChanged, this, [this] { layerChecked(); });
    connect(canvas, &DrawingCanvas::cursorMoved, this, &DrawingWindow::showCursor);
    // A click counts only while pick() is waiting in its loop; at any other time it is ignored.
    connect(canvas, &DrawingCanvas::picked, this, [this](double x, double y) {
        if (!pickLoop_) return;
        picked_ = drawing::Point2{x, y};
        pickLoop_->quit();
    });
    resize(kFirstSize);
    updateCaption();
}

// Ends a pick that is still waiting, so its nested loop returns.
DrawingWindow::~DrawingWindow() { cancelPick(); }

// F3 and the 对象捕捉 box switch snap as a whole; the menu picks its kinds.
void DrawingWindow::addSnapMenu() {
    snapMenu = AddMenu(this, "snapMenu", QStringLiteral("对象捕捉"));
    struct Item {
        Snap::Kind kind;
        const char* name;
        const char* text;
    };
    static const Item items[] = {
        {Snap::Kind::End, "SnapEnd", "端点"},
        {Snap::Kind::Mid, "SnapMid", "中点"},
        {Snap::Kind::Centre, "SnapCentre", "圆心"},
        {Snap::Kind::Node, "SnapNode", "节点"},
        {Snap::Kind::Insertion, "SnapInsertion", "插入点"},
        {Snap::Kind::Quadrant, "SnapQuadrant", "象限点"},
        {Snap::Kind::Intersection, "SnapIntersection", "交点"},
        {Snap::Kind::Perpendicular, "SnapPerpendicular", "垂足"},
        {Snap::Kind::Tangent, "SnapTangent", "切点"},
        {Snap::Kind::Nearest, "SnapNearest", "最近点"},
    };
    // snapActions_ is indexed by the Snap::Kind value. Every action starts checked, matching
    // kAllSnapKinds, the default for SnapQuery.
    for (const Item& item : items) {
        QAction* action = AddMenuItem(snapMenu, QString::fromLatin1(item.name), QString::fromUtf8(item.text));
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::toggled, this, &DrawingWindow::snapKindsChecked);
        snapActions_[static_cast<size_t>(item.kind)] = action;
    }
}

// Rebuilds the whole mask from the checked actions and skips empty slots. With End and Mid
// unchecked, the bits for 0 and 1 drop out of the ten-bit mask, giving 0x3FC.
void DrawingWindow::snapKindsChecked() {
    SnapKinds kinds = 0;
    for (size_t k = 0; k < snapActions_.size(); ++k)
        if (snapActions_[k] && snapActions_[k]->isChecked()) kinds |= SnapBit(static_cast<Snap::Kind>(k));
    canvas->setSnapKinds(kinds);
}

drawing::Drawing& DrawingWindow::drawing() {
    // Throws instead of returning an empty reference, so a caller with no drawing open gets a
    // message it can show.
    if (!drawing_) throw CadError("没有打开的图形");
    return *drawing_;
}

void DrawingWindow::newDrawing() {
    drawing_.emplace();
    lastPick_.reset();
    path_.clear();
    modified_ = false;
    showDrawing(true);
}

bool DrawingWindow::openFile(const QString& path) {
    // A large drawing takes seconds to read: the window's events keep
    // running, and a gauge with 取消 shows when the reading lasts.
    if (opening_) return false;
    // processEvents in the progress callback lets menu actions run during a read; this flag turns
    // away a second open until the first has finished.
    opening_ = true;
    // Clears the flag on every way out, a throw included.
    const auto done = qScopeGuard([this] { opening_ = false; });
    QProgressDialog reading(QStringLiteral("正在读取图形…"), QStringLiteral("取消"), 0, 1000, this);
    reading.setWindowTitle(QStringLiteral("打开图形"));
    reading.setWindowModality(Qt::WindowModal);
    // The gauge appears only if the read lasts longer than 400 ms.
    reading.setMinimumDuration(400);
    // Keeps the dialog from resetting itself when the value reaches 1000.
    reading.setAutoReset(false);
    // Turns the reader's fraction into the gauge's 0..1000 range (0.25 becomes 250) and returns
    // false once 取消 has been pressed.
    const drawing::ReadProgress progress = [&reading](double done) {
        reading.setValue(static_cast<int>(done * 1000));
        QCoreApplication::processEvents();
        return !reading.wasCanceled();
    };
    try {
        drawing::Drawing read = drawing::ReadDxfFile(FilePath(path), progress);
        reading.close();
        // A pick still waiting for a point in the old drawing returns none before the drawing is
        // replaced.
        cancelPick();
        drawing_ = std::move(read);
        lastPick_.reset();
        path_ = path;
        modified_ = false;
        showDrawing(true);
        return true;
    } catch (const Cancelled&) {
        return false;  // the user stopped it: the open drawing stays as it was
    } catch (const std::exception& e) {
        reading.close();
        // The reader's own text, naming the file when it does not.
        QString text = Text(e.what());
        // For path "/a/b.dxf" and reader text "bad header", the message becomes "无法打开图形“b.dxf”：bad
        // header".
        const QString name = QFileInfo(path).fileName();
        if (!text.contains(name)) text = QStringLiteral("无法打开图形“%1”：").arg(name) + text;
        ShowTitledMessage(this, QStringLiteral("错误"), text);
        return false;
    }
}

bool DrawingWindow::saveFile(const QString& path) {
    if (!drawing_) return false;
    try {
        // If writing fails, path_ and modified_ are left as they were.
        drawing::WriteDxfFile(*drawing_, FilePath(path));
    } catch (const std::exception& e) {
        ShowTitledMessage(this, QStringLiteral("错误"), Text(e.what()));
        return false;
    }
    path_ = path;
    modified_ = false;
    updateCaption();
    // Saving succeeded, but the writer dropped these entity types; the user is told which ones.
    if (!drawing_->skipped.empty())
        ShowTitledMessage(
            this, QStringLiteral("提示"),
            QStringLiteral("图形已保存。原图中本程序不能保存的实体未写入文件：") + SkippedList(drawing_->skipped));
    return true;
}

bool DrawingWindow::offerToSave() {
    if (!drawing_ || !modified_) return true;
    switch (AskYesNoCancel(this, QStringLiteral("图形"), QStringLiteral("图形中有未保存的内容，是否保存？"))) {
    case Answer::No: return true;
    case Answer::Cancel: return false;
    case Answer::Yes: break;
    }
    // The save dialog can be cancelled or the write can fail; either leaves modified_ set, so the
    // result is false and the caller stops what it was doing.
    saveTriggered();
    return !modified_;
}

bool DrawingWindow::closeDrawing() {
    if (!drawing_) return true;
    if (!offerToSave()) return false;
    cancelPick();
    drawing_.reset();
    lastPick_.reset();
    path_.clear();
    modified_ = false;
    showDrawing(false);
    return true;
}

// Only marks the drawing as changed; the display catches up in refresh().
void DrawingWindow::noteAdditions() { modified_ = true; }

void DrawingWindow::refresh() {
    // The scene can only be extended when entities were added and none removed, and the layer
    // count still matches the list. Shown 100 with 103 now and the same layers, entities 100 to
    // 102 are flattened and appended; anything else rebuilds everything.
    const bool appendedOnly = drawing_ && scene_ && drawing_->entities.size() >= shownEntities_ &&
                              static_cast<int>(drawing_->layers.size()) == layerList->count();
    if (!appendedOnly) {
        showDrawing(false);
        return;
    }
    if (drawing_->entities.size() == shownEntities_) return;
    scene_->append(FlattenFrom(*drawing_, shownEntities_));
    shownEntities_ = drawing_->entities.size();
    canvas->setScene(scene_, false);
}

void DrawingWindow::zoomExtents() { canvas->zoomExtents(); }

void DrawingWindow::present(QWidget* caller) {
    if (!IsPlaced(this)) {
        MarkPlaced(this);
        QScreen* screen = caller ? caller->screen() : QGuiApplication::primaryScreen();
        // With no screen at all, the first size itself serves as the room.
        const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kFirstSize);
        // On a free area of 1280×720, 90% is 1152×648, so the window becomes 960×648.
        resize(kFirstSize.boundedTo(room.size() * 0.9));
        if (caller && caller->isVisible()) {
            // Beside the caller, on the side with more room.
            const QRect c = caller->frameGeometry();
            // The window goes to whichever side of the caller has more free room, kGap pixels away
            // from it.
            const int x =
                (room.right() - c.right() >= c.left() - room.left()) ? c.right() + kGap : c.left() - kGap - width();
            move(x, c.top());
            KeepOnScreen(this);
        } else {
            CentreOnScreen(this);
        }
    }
    // Also runs on later calls, since the window may sit where a screen no longer reaches.
    KeepOnScreen(this);  // also where the last run left it
    show();
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

std::optional<drawing::Point2> DrawingWindow::pick(const QString& prompt) {
    // Returns none when a pick is already waiting or no drawing is open.
    if (pickLoop_ || !drawing_) return std::nullopt;
    QEventLoop loop;
    pickLoop_ = &loop;
    picked_.reset();
    promptLine->setText(prompt);
    canvas->setPicking(true);
    // The last picked point is the base for perpendicular and tangent snaps.
    canvas->setSnapFrom(lastPick_);
    // In front of every window while the pick waits, a main window that
    // stays on top included; back among the others afterwards.
    SetStaysOnTop(this, true);
    raise();
    activateWindow();
    canvas->setFocus();
    // Blocks here until the picked handler or cancelPick() quits the loop; Escape, closing,
    // opening a drawing and destruction all end it.
    loop.exec();
    // Undoes the pick setup after the loop; picked_ stays unchanged.
    SetStaysOnTop(this, false);
    pickLoop_ = nullptr;
    canvas->setPicking(false);
    canvas->setSnapFrom(std::nullopt);
    promptLine->clear();
    // lastPick_ moves only on a real pick, so a cancelled pick keeps the previous base point.
    if (picked_) lastPick_ = picked_;
    return picked_;
}

void DrawingWindow::cancelPick() {
    if (!pickLoop_) return;
    // Cleared before quitting so that pick() returns none.
    picked_.reset();
    pickLoop_->quit();
}

// The open drawing stays until the new one has been read.
void DrawingWindow::openTriggered() {
    if (!offerToSave()) return;
    // The lambda is called at once; the dialog opens near the current file.
    const std::optional<QString> path = Files().OpenFileName(this, [this] {
        FileDialogOptions o = DxfDialog(QStringLiteral("打开图形"));
        o.mustExist = true;
        o.nearFile = path_;
        return o;
    }());
    if (path) openFile(*path);
}

void DrawingWindow::saveTriggered() {
    if (!drawing_) {
        ShowTitledMessage(this, QStringLiteral("提示"), QStringLiteral("没有打开的图形"));
        return;
    }
    // Always asks for a file name, even when the drawing already has a path.
    FileDialogOptions o = DxfDialog(QStringLiteral("保存图形"));
    o.confirmOverwrite = true;
    o.nearFile = path_;
    o.defaultName = path_.isEmpty() ? QStringLiteral("新图形.dxf") : QFileInfo(path_).fileName();
    if (const std::optional<QString> path = Files().SaveFileName(this, o)) saveFile(*path);
}

void DrawingWindow::closeTriggered() { closeDrawing(); }

void DrawingWindow::openInCadTriggered() {
    const std::optional<QString> file = fileForCadProgram();
    if (!file) return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(*file)))
        ShowTitledMessage(this, QStringLiteral("错误"),
                          QStringLiteral("桌面没有打开.dxf文件的程序（xdg-open）：") + *file);
}

void DrawingWindow::zoomExtentsTriggered() { zoomExtents(); }

std::optional<QString> DrawingWindow::fileForCadProgram() {
    if (!drawing_) {
        ShowTitledMessage(this, QStringLiteral("提示"), QStringLiteral("没有打开的图形"));
        return std::nullopt;
    }
    // A saved, unchanged file is handed over as it is; anything else is written to a temporary
    // copy.
    if (!path_.isEmpty() && !modified_) return path_;
    const QString name = QFileInfo(path_.isEmpty() ? QStringLiteral("新图形.dxf") : path_).completeBaseName();
    // Named from the drawing's base name and the process id, e.g. setout-新图形-4321.dxf in the temp
    // folder; later calls overwrite the same file.
    const QString file =
        QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
            .filePath(QStringLiteral("setout-%1-%2.dxf").arg(name).arg(QCoreApplication::applicationPid()));
    try {
        drawing::WriteDxfFile(*drawing_, FilePath(file));
    } catch (const std::exception& e) {
        ShowTitledMessage(this, QStringLiteral("错误"), Text(e.what()));
        return std::nullopt;
    }
    return file;
}

void DrawingWindow::closeEvent(QCloseEvent* event) {
    // Closing ends a waiting pick; the drawing itself stays open.
    cancelPick();
    event->accept();
}

void DrawingWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancelPick();
    } else if (event->key() == Qt::Key_F3) {
        snapBox->toggle();
    } else {
        QMainWindow::keyPressEvent(event);
    }
}

void DrawingWindow::showDrawing(bool fit) {
    if (drawing_) {
        // Builds a new scene from the whole drawing. shownEntities_ records how many entities it
        // covers, which refresh() relies on.
        scene_ = std::make_shared<DrawingScene>(drawing::Flatten(*drawing_));
        shownEntities_ = drawing_->entities.size();
        canvas->setScene(scene_, false);
        fillLayerList();
        if (fit) canvas->zoomExtents();
    } else {
        scene_.reset();
        shownEntities_ = 0;
        canvas->setScene(nullptr, false);
        layerList->clear();
    }
    updateCaption();
}

void DrawingWindow::fillLayerList() {
    // Boxes the user unticked stay so for the layers still there.
    std::map<QString, bool> ticked;
    for (int i = 0; i < layerList->count(); ++i)
        ticked[layerList->item(i)->text()] = layerList->item(i)->checkState() == Qt::Checked;
    // Blocks itemChanged so that layerChecked does not run once per added item; it runs once at
    // the end instead.
    const QSignalBlocker quiet(layerList);
    layerList->clear();
    for (const drawing::Layer& layer : drawing_->layers) {
        auto* item = new QListWidgetItem(Text(layer.name), layerList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const auto kept = ticked.find(item->text());
        // Layers are matched by name. A layer seen before keeps its tick, and a new one takes its
        // own visibility.
        const bool on = kept != ticked.end() ? kept->second : layer.visible();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        // A true colour wins over the ACI colour; the 0xRRGGBB value is split into bytes for the
        // swatch.
        const int32_t rgb = layer.trueColor != drawing::kNoTrueColor ? layer.trueColor : drawing::AciToRgb(layer.color);
        QPixmap swatch(12, 12);
        swatch.fill(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        item->setIcon(QIcon(swatch));
    }
    layerChecked();
}

void DrawingWindow::layerChecked() {
    std::vector<bool> visible;
    // The vector is indexed by row, which follows the order of drawing_->layers because
    // fillLayerList adds them in that order.
    for (int i = 0; i < layerList->count(); ++i) visible.push_back(layerList->item(i)->checkState() == Qt::Checked);
    canvas->setLayerVisible(std::move(visible));
}

void DrawingWindow::updateCaption() {
    if (!drawing_) setWindowTitle(QStringLiteral("图形"));
    else if (path_.isEmpty()) setWindowTitle(QStringLiteral("图形 - 新图形"));
    else setWindowTitle(QStringLiteral("图形 - ") + QFileInfo(path_).fileName());
}

void DrawingWindow::showCursor(double x, double y) {
    if (!drawing_) {
        coordinatesLabel->clear();
        return;
    }
    // The canvas reports world coordinates; they are shown in the drawing's UCS with three
    // decimals, so 12.3456 appears as 12.346.
    const drawing::Vec3 user = drawing::WorldToUser(drawing_->ucs, {x, y, 0});
    coordinatesLabel->setText(QStringLiteral("%1, %2").arg(user.x, 0, 'f', 3).arg(user.y, 0, 'f', 3));
}

}  // namespace setout::ui
