// What the tool pictures share: their colours and a few drawing steps.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

class QPainter;
class QWidget;

namespace setout::ui {

inline const QColor kPictureBackground{24, 28, 36};
inline const QColor kPictureText{235, 235, 235};
inline const QColor kPictureRoad{250, 210, 60};
inline const QColor kPictureGuide{120, 190, 230};
inline const QColor kPictureMark{255, 110, 90};

// A picture widget of a fixed size.
void MakePicture(QWidget* picture, int width, int height);

// Fills the whole picture with its background and turns on antialiasing.
void BeginPicture(QPainter& p, const QWidget& picture);

// A filled arrow head at `tip`, pointing away from `from`.
void ArrowHead(QPainter& p, QPointF from, QPointF tip, double size = 10);

// `text` centred on `centre`, in the painter's pen colour.
void CentredText(QPainter& p, QPointF centre, const QString& text);

// A small filled dot marking a point.
void PointMark(QPainter& p, QPointF at, double radius = 3);

}  // namespace setout::ui
