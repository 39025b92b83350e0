// Text crossing between core (UTF-8 std::string) and Qt (QString).
#pragma once

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace setout::ui {

inline QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string StdText(const QString& text) { return text.toUtf8().toStdString(); }

// A path as core's file functions take it: in the file system's encoding.
inline std::string FilePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace setout::ui
