// The program's own file dialogs: a dialog starts where the user last was.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ui_test_support.h"

namespace setout::ui {
namespace {

TEST(DialogFolders, StartWhereTheUserLastWasElseBesideTheFileElseTheFallback) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString last = root.filePath("last");
    const QString near = root.filePath("near");
    QDir().mkpath(last);
    QDir().mkpath(near);
    const QString fallback = root.filePath("Setout");
    struct Case {
        const char* name;
        QString remembered, nearFile, start;
    };
    const Case cases[] = {
        {"the last folder first", last, near + "/road.dxf", last},
        {"a last folder since removed", root.filePath("gone"), near + "/road.dxf", near},
        {"the file's folder, the file not yet saved", {}, near + "/新图形.dxf", near},
        {"a file in a folder since removed", {}, root.filePath("gone/road.dxf"), fallback},
        {"nothing known", {}, {}, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartFolder(c.remembered, c.nearFile, fallback), c.start);
    }
}

// Sets an environment variable for a test and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(DialogFolders, TheLastFallbackIsSetoutInTheDocumentsFolderMadeWhenMissing) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ScopedEnv homeDir("HOME", QFile::encodeName(home.path()));
    ScopedEnv configDir("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(home.path())) << documents;
    EXPECT_EQ(DocumentsFolder(), QDir(documents).filePath("Setout"));
    EXPECT_TRUE(QDir(documents).exists("Setout"));
}

}  // namespace
}  // namespace setout::ui
