#include "widgets/svg_picture.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "app/file_chooser.h"
#include "app/message_boxes.h"
#include "app/qt_text.h"
#include "grid_file.h"

namespace setout::ui {

QImage RenderSvg(const std::string& svg) {
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

void ShowSvg(QLabel* label, const std::string& svg) {
    label->setPixmap(
        QPixmap::fromImage(RenderSvg(svg)).scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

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
