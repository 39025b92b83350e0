/*
 * Keeps one QSettings instance behind free functions. OpenSettings replaces any open store and
 * moves an unparsable file aside before reopening. Every read checks that a store is open and that
 * the stored value has the expected type, giving the default otherwise. KeepWindowPlace restores a
 * window's geometry and attaches a PlaceKeeper that writes it back on each hide the program makes.
 */
#include "ui/base/settings_store.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

#include <cstdio>
#include <memory>

#include "ui/base/screen_fit.h"

namespace setout::ui {

namespace {

constexpr int kRecentFiles = 5;

// Null while closed; every read and write checks it.
std::unique_ptr<QSettings> store;

// An empty path opens a user-scope INI file under the organisation and application names, any
// other path an INI file at that path.
std::unique_ptr<QSettings> OpenStore(const QString& path) {
    if (path.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("setout"),
                                           QStringLiteral("setout"));
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

void Note(const QString& text) { std::fprintf(stderr, "setout: %s\n", qUtf8Printable(text)); }

QString PlaceKey(const QWidget* window) { return QStringLiteral("windows/") + window->objectName(); }

// Stores a window's place each time the program hides it (closing a tool
// window only hides it); a window minimised by the user is left alone.
class PlaceKeeper : public QObject {
public:
    using QObject::QObject;
    // Hides that come from the window system (spontaneous) are skipped; returning false lets the
    // event go on to the window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType())
            StoreWindowPlace(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void OpenSettings(const QString& path) {
    // Closing first syncs what the previous store still has pending.
    CloseSettings();
    store = OpenStore(path);
    if (store->status() == QSettings::AccessError) {
        Note(QStringLiteral("无法读取设置文件“%1”，使用默认设置").arg(store->fileName()));
    } else if (store->status() == QSettings::FormatError) {
        const QString file = store->fileName(), aside = file + QStringLiteral(".bad");
        Note(QStringLiteral("设置文件“%1”已损坏，另存为“%2”，使用默认设置").arg(file, aside));
        // The store is released before its file is moved; the old .bad copy is removed first
        // because QFile::rename does not overwrite, and if the rename still fails the file is
        // deleted so the reopened store starts empty.
        store.reset();
        QFile::remove(aside);
        if (!QFile::rename(file, aside)) QFile::remove(file);
        store = OpenStore(path);
    }
}

void CloseSettings() {
    if (store) store->sync();
    store.reset();
}

bool SettingsOpen() { return store != nullptr; }

bool ReadBool(const QString& key, bool fallback) {
    if (!store) return fallback;
    const QVariant value = store->value(key);
    // A bool value passes straight through; INI text such as " True " matches after trimming and
    // lowering, and any other text gives the fallback.
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() != QMetaType::QString) return fallback;
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return fallback;
}

QString ReadString(const QString& key) {
    if (!store) return {};
    const QVariant value = store->value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QStringList ReadStringList(const QString& key) {
    if (!store) return {};
    const QVariant value = store->value(key);
    // A single string becomes a one-entry list, and empty entries are dropped.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QStringList) return {};
    QStringList list = value.toStringList();
    list.removeAll(QString());
    return list;
}

QByteArray ReadBytes(const QString& key) {
    if (!store) return {};
    const QVariant value = store->value(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void WriteSetting(const QString& key, const QVariant& value) {
    if (store) store->setValue(key, value);
}

QStringList RecentFiles(const QString& kind) { return ReadStringList(QStringLiteral("recent/") + kind); }

void NoteRecentFile(const QString& kind, const QString& path) {
    if (!store) return;
    // Paths are compared once made absolute, so the same file noted twice moves to the front
    // rather than being added again; e.g. [b, a, c] with a noted gives [a, b, c], and only the
    // first five are written.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = RecentFiles(kind);
    list.removeAll(absolute);
    list.prepend(absolute);
    WriteSetting(QStringLiteral("recent/") + kind, list.mid(0, kRecentFiles));
}

bool KeepWindowPlace(QWidget* window) {
    // An unnamed window has no key, so nothing is restored and no keeper is installed.
    if (!store || window->objectName().isEmpty()) return false;
    const QByteArray place = ReadBytes(PlaceKey(window));
    const bool restored = !place.isEmpty() && window->restoreGeometry(place);
    // A place kept from another screen layout, or an absurd one, still
    // leaves the window wholly on a screen.
    if (restored) KeepOnScreen(window);
    // The keeper is parented to the window, so it goes with it; it is installed even when nothing
    // was restored, so the first hide stores a place.
    window->installEventFilter(new PlaceKeeper(window));
    return restored;
}

void StoreWindowPlace(QWidget* window) {
    if (store && !window->objectName().isEmpty()) WriteSetting(PlaceKey(window), window->saveGeometry());
}

}  // namespace setout::ui
