// The user's settings kept between runs: one INI file, opened, read and
// written by this unit alone. The program opens it at start-up; while none
// is open (the window tests, the tool programs) nothing is read or written
// and every read gives its default. A settings file that cannot be read, or
// a value of the wrong type, counts as no value: never an error.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace setout::ui {

// Opens the settings at `path`, or, with an empty path, the user's own file
// (setout/setout.ini in the user's config folder). A file that is not a
// settings file is set aside as <file>.bad, with a line on stderr, and the
// program starts from defaults.
void OpenSettings(const QString& path = {});
// Writes what is pending and closes the file; reads give defaults again.
void CloseSettings();
bool SettingsOpen();

// Reads that give `fallback` for a missing value or one of another type.
bool ReadBool(const QString& key, bool fallback);
QString ReadString(const QString& key);
QStringList ReadStringList(const QString& key);
QByteArray ReadBytes(const QString& key);
void WriteSetting(const QString& key, const QVariant& value);

// The files last used for `kind`, the latest first; NoteRecentFile puts
// `path` (made absolute) at the front of the list.
QStringList RecentFiles(const QString& kind);
void NoteRecentFile(const QString& kind, const QString& path);

// Keeps a top-level window's place and size under its object name: puts it
// back now when one is stored (moved wholly onto a screen), and stores it
// whenever the window is hidden. True when a place was put back.
bool KeepWindowPlace(QWidget* window);
// Stores the window's place and size now, as on hiding it.
void StoreWindowPlace(QWidget* window);

}  // namespace setout::ui
