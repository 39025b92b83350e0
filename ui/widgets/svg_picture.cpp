#include "ui/widgets/svg_picture.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "core/formats/grid_file.h"
#include "ui/base/file_chooser.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"

namespace setout::ui {

QImage RenderSvg(const std::string& svg) {
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

namespace {

// Keeps a label's picture scaled to the label: drawn once at the label's
// size of the moment, a picture is cut at both sides when the window is
// made smaller, and the cut legend or axis reads as another one.
class FittedPicture : public QObject {
public:
    explicit FittedPicture(QLabel* label) : QObject(label), label_(label) {
        setObjectName(QStringLiteral("fittedPicture"));
        // The label's size comes from its window, never from the picture.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        label->installEventFilter(this);
    }
    static FittedPicture* Of(QLabel* label) {
        auto* fitted = static_cast<FittedPicture*>(
            label->findChild<QObject*>(QStringLiteral("fittedPicture"), Qt::FindDirectChildrenOnly));
        return fitted ? fitted : new FittedPicture(label);
    }
    void show(QImage image) {
        image_ = std::move(image);
        fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) fit();
        return false;
    }

private:
    void fit() {
        if (image_.isNull()) return;
        const QSize room = label_->contentsRect().size().expandedTo(QSize(1, 1));
        label_->setPixmap(QPixmap::fromImage(image_).scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    QLabel* label_;
    QImage image_;
};

}  // namespace

void ShowSvg(QLabel* label, const std::string& svg) { FittedPicture::Of(label)->show(RenderSvg(svg)); }

void SavePicture(QWidget* owner, const std::string& svg) {
    FileDialogOptions options;
    options.title = QStringLiteral("保存图片");
    options.filters = {QStringLiteral("*.png"), QStringLiteral("*.svg")};
    options.defaultSuffix = QStringLiteral("png");
    options.confirmOverwrite = true;
    options.kind = QStringLiteral("picture");
    std::optional<QString> path = Files().SaveFileName(owner, options);
    if (!path) return;
    try {
        if (path->endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
            WriteFileAtomically(StdText(*path), svg);
            return;
        }
    } catch (const std::exception& e) {
        ShowMessage(Text(e.what()));
        return;
    }
    if (!RenderSvg(svg).save(*path, "PNG")) ShowMessage(QStringLiteral("图片保存失败：") + *path);
}

}  // namespace setout::ui
