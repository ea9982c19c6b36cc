#include "app/core/platform/file_picker_adapter.h"

#include "platform/storage/worker_call.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <array>
#include <exception>
#include <utility>

namespace qm {

namespace {

struct KnownType
{
    const char* ending;
    const char* type;
};

// First match wins, so ".pptx" is tried before ".ppt" and ".docx" before ".doc".
constexpr std::array<KnownType, 12> knownTypes{{
    {".pdf", "application/pdf"},
    {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {".pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {".ppt", "application/vnd.ms-powerpoint"},
    {".doc", "application/msword"},
    {".odp", "application/vnd.oasis.opendocument.presentation"},
    {".odt", "application/vnd.oasis.opendocument.text"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".md", "text/markdown"},
    {".txt", "text/plain"},
}};

} // namespace

std::optional<QString> FilePickerAdapter::mimeTypeFor(const QString& fileName)
{
    const QString lower = fileName.toLower();
    for (const KnownType& known : knownTypes) {
        if (lower.endsWith(QLatin1String(known.ending))) return QString::fromLatin1(known.type);
    }
    return std::nullopt;
}

PickedResourceFile FilePickerAdapter::openPicked(const QString& path)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw FilePickError(
            QStringLiteral("Could not read %1: %2").arg(name, file.errorString()).toStdString());
    PickedResourceFile picked;
    picked.name = name;
    // Its length and time as chosen: a later read of a file changed since fails.
    picked.content = FileContent::onDisk(path, file.size(), file.fileTime(QFileDevice::FileModificationTime));
    picked.mimeType = mimeTypeFor(name);
    return picked;
}

QCoro::Task<std::optional<PickedResourceFile>> FilePickerAdapter::pickFile()
{
    const std::optional<QString> path = co_await choosePath();
    if (!path || path->isEmpty()) co_return std::nullopt;
    // Opened on a worker thread: a file on a slow or network disk must not hold up the window.
    auto opening = onWorker<PickedResourceFile>([chosen = *path] { return openPicked(chosen); });
    PickedResourceFile opened = co_await std::move(opening);
    co_return opened;
}

QCoro::Task<std::optional<QString>> FilePickerAdapter::choosePath()
{
    return chooseOpenPath(QString(), QString(), QString(), _parent);
}

QCoro::Task<std::optional<QString>> FilePickerAdapter::chooseOpenPath(QString title, QString nameFilter,
                                                                     QString startFolder, QWidget* parent)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent : QApplication::activeWindow(), title, startFolder);
    dialog->setObjectName(QStringLiteral("file-open-dialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!nameFilter.isEmpty()) dialog->setNameFilter(nameFilter);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog) co_return std::nullopt;
    const QStringList chosen = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList{};
    dialog->deleteLater();
    if (chosen.isEmpty()) co_return std::nullopt;
    co_return chosen.front();
}

} // namespace qm
