// Every message box of the program goes through one facade, so that tests
// can put a recorder in its place that answers as the test says.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace setout::ui {

enum class MessageKind {
    Plain,        // text and OK, the application's title
    Titled,       // text and OK, a title of its own ("提示", "错误"), no icon
    ErrorReport,  // the general error report: an error's own text and OK
    Question,     // Yes / No, or Yes / No / Cancel
    Input,        // one line of text with a pre-filled default
    Choice,       // one entry picked from a list
};

// The answer to a question that can also be cancelled.
enum class Answer { Yes, No, Cancel };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Plain, Titled and ErrorReport boxes; returns when the user pressed OK.
    virtual void Show(QWidget* owner, MessageKind kind, const QString& title, const QString& text) = 0;
    // True for Yes.
    virtual bool Ask(QWidget* owner, const QString& title, const QString& text) = 0;
    // Yes, No or Cancel (the close button and Escape cancel too).
    virtual Answer AskWithCancel(QWidget* owner, const QString& title, const QString& text) = 0;
    // OK gives the edited text, Cancel the default unchanged.
    virtual QString Input(QWidget* owner, const QString& title, const QString& prompt, const QString& defaultText) = 0;
    // The index of the entry picked from `items`, nothing for Cancel.
    virtual std::optional<int> Choose(QWidget* owner, const QString& title, const QString& prompt,
                                      const QStringList& items) = 0;
};

// The facade in use: the Qt boxes unless a test installed its own.
MessageBoxes& Messages();
// Installs `boxes` (not owned); nullptr puts the Qt boxes back.
void InstallMessages(MessageBoxes* boxes);

// The window that owns a box raised while no window of the program is
// active (set once by the application).
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// The title of plain messages and error reports.
QString ApplicationTitle();

// Makes `box` a dialog with a title and a close button only (no minimise or
// maximise), at least `leastWidth` wide and as wide as its title needs to
// show whole. Called once the box's content is set.
void MakeCompactDialog(QWidget& box, const QString& title, int leastWidth = 0);
// The least width of a dialog whose title bar shows `title` whole.
int TitleBarWidth(const QWidget& box, const QString& title);

// A plain message; `owner`, when given, is the window the box belongs to
// (else the active window, or the main window).
void ShowMessage(const QString& text, QWidget* owner = nullptr);
void ShowTitledMessage(QWidget* owner, const QString& title, const QString& text);
void ReportError(const QString& text);
bool AskYesNo(QWidget* owner, const QString& title, const QString& text);
Answer AskYesNoCancel(QWidget* owner, const QString& title, const QString& text);
QString InputBox(QWidget* owner, const QString& title, const QString& prompt, const QString& defaultText);
std::optional<int> ChooseFromList(QWidget* owner, const QString& title, const QString& prompt,
                                  const QStringList& items);

}  // namespace setout::ui
