/*
 * Implements the Qt user interface: message boxes, dialog templates run through a dialog host,
 * file dialogs and the desktop's handlers. Which window owns anything newly opened is decided by
 * activeWindow: the innermost modal dialog run here, then the active dialog host, then the main
 * window. runModal keeps its host on modalStack_ only while its nested loop runs, and
 * runMainWindow sets mainWindow_ only while the top window runs. File filters are turned from the
 * "label|pattern|...||" form into Qt name filters, and paths cross to and from Qt in the file
 * system's 8-bit encoding.
 */
#include "platform/qt/qt_ui_ops.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "platform/qt/dialog_host.h"
#include "platform/qt/qt_text.h"
#include "resources/templates.h"

namespace tamblor {

namespace {

// None leaves the switch and falls through to NoIcon.
QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A proposed name that is a pattern ("*.img") only filters, it names no file.
bool IsPattern(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// Reduces a default extension to a bare suffix: "*.cfg" and ".cfg" both give "cfg". A rest that
// still holds a wildcard, as "*.*" leaves "*", gives empty, so no suffix is set.
std::string_view WithoutWildcardPrefix(std::string_view extension) {
    if (extension.starts_with("*.")) extension.remove_prefix(2);
    if (extension.starts_with('.')) extension.remove_prefix(1);
    return IsPattern(extension) ? std::string_view{} : extension;
}

}  // namespace

QStringList QtNameFilters(std::string_view filter) {
    QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Splitting "config File (*.cfg)|*.cfg||" gives "config File (*.cfg)", "*.cfg", "", "": the
    // first pair is kept and the empty label at index 2 stops the loop. The i + 1 test skips a
    // last label that has no pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i];
        if (label.isEmpty()) break;  // the closing "||"
        QString patterns = parts[i + 1];
        // Qt separates patterns by spaces, so "Images|*.a;*.b||" becomes "Images (*.a *.b)".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (label.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << label;
        else
            filters << label + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

// Entries are QPointers, which read as null once their dialog is gone, so destroyed dialogs are
// passed over.
QWidget* QtUiOps::activeWindow() const {
    for (auto it = modalStack_.rbegin(); it != modalStack_.rend(); ++it)
        if (*it) return *it;
    if (auto* active = qobject_cast<DialogHost*>(QApplication::activeWindow())) return active;
    return mainWindow_;
}

MessageAnswer QtUiOps::messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                  MessageButtons buttons, BoxOwner owner) {
    QWidget* parent = nullptr;
    switch (owner) {
    case BoxOwner::MainWindow: parent = mainWindow_; break;
    case BoxOwner::ActiveDialog: parent = activeWindow(); break;
    case BoxOwner::Application: break;
    }
    const QString title = ToQString(caption.empty() ? kApplicationName : caption);
    QMessageBox box(ToQt(icon), title, ToQString(text), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);  // the texts are shown as they stand
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel = buttons == MessageButtons::OkCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? cancel : ok);
    // With a parent only that window is blocked; a box without a parent blocks the whole
    // application.
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
    // With Ok alone, escape also presses ok, so only an OkCancel box can answer Cancel.
    return cancel && box.clickedButton() == cancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

// An unknown template shows nothing and returns kIdCancel. The push and pop bracket the nested
// loop, so boxes and dialogs opened from inside it are owned by this host.
int QtUiOps::runModal(DialogLogic& logic, int templateId) {
    const DialogTemplate* dialogTemplate = FindTemplate(templateId);
    if (!dialogTemplate) return kIdCancel;
    DialogHost host(*dialogTemplate, logic, activeWindow());
    modalStack_.emplace_back(&host);
    const int result = host.runModal();
    modalStack_.pop_back();
    return result;
}

void QtUiOps::showModeless(std::unique_ptr<DialogLogic> logic, int templateId) {
    const DialogTemplate* dialogTemplate = FindTemplate(templateId);
    if (!dialogTemplate || !logic) return;
    // Passing *logic before the move is sound: moving the unique_ptr leaves the object where it
    // is. A host that fails to start is deleted at once; a started one deletes itself later, after
    // it finishes.
    auto* host = new DialogHost(*dialogTemplate, *logic, nullptr);
    host->adoptLogic(std::move(logic));
    if (!host->start()) {
        delete host;
        return;
    }
    QObject::connect(host, &QDialog::finished, host, &QObject::deleteLater);
    host->show();
}

int QtUiOps::runMainWindow(DialogLogic& logic, int templateId) {
    const DialogTemplate* dialogTemplate = FindTemplate(templateId);
    if (!dialogTemplate) return kIdCancel;
    DialogHost host(*dialogTemplate, logic, nullptr);
    // Outside this call mainWindow_ is null, so boxes owned by the main window then have no
    // parent.
    mainWindow_ = &host;
    const int result = host.runTopLevel();
    mainWindow_ = nullptr;
    return result;
}

std::optional<std::string> QtUiOps::chooseFile(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(activeWindow());
    dialog.setNameFilters(QtNameFilters(request.filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const std::string_view suffix = WithoutWildcardPrefix(request.defaultExtension);
    if (!suffix.empty()) dialog.setDefaultSuffix(ToQString(suffix));
    if (!request.fileName.empty() && !IsPattern(request.fileName)) dialog.selectFile(ToQString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // encodeName gives the path in the file system's 8-bit encoding, the form openFile turns back
    // with decodeName.
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<std::string> QtUiOps::chooseOpenFile(const FileDialogRequest& request) {
    return chooseFile(request, false);
}

std::optional<std::string> QtUiOps::chooseSaveFile(const FileDialogRequest& request) {
    return chooseFile(request, true);
}

bool QtUiOps::openUrl(std::string_view url) { return QDesktopServices::openUrl(QUrl(ToQString(url))); }

bool QtUiOps::openFile(std::string_view path) {
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(bytes)));
}

}  // namespace tamblor
