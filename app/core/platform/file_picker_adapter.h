#pragma once
// FilePickerAdapter: lets the user choose one file (of any type) through the platform's
// file-open dialog, and gives it back with its content left on disk.
//
//   qm::FilePickerAdapter picker;
//   std::optional<qm::PickedResourceFile> file = co_await picker.pickFile();
//   if (!file) co_return;                              // the user cancelled
//   upload(file->name, file->content, file->mimeType); // read in pieces as they are sent
//
// A file may be gigabytes long, so nothing of it is read on the UI thread: the chosen file is
// opened on a worker thread to learn that it can be read, how long it is and when it was last
// modified, and its content is read later, piece by piece, through FileContent (also on worker
// threads). A read after the file changed (it grew, shrank or was edited since it was chosen)
// fails with FileReadError, so no bytes that differ from what was hashed are sent. mimeType is
// guessed from the lower-cased name's ending (mimeTypeFor: .pdf, .docx, .pptx, .ppt, .doc, .odp,
// .odt, .png, .jpg, .jpeg, .md, .txt; anything else gives none). A file that cannot be opened
// fails with FilePickError naming the file; the dialog itself sits behind choosePath(), which
// tests override. Stateless; create one where it is needed. UI thread.
#include "platform/storage/file_content.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

class QWidget;

namespace qm {

// One file chosen by the user.
struct PickedResourceFile
{
    QString name;                    // the file name without its folder
    FileContent content;             // left on disk when picked; read in pieces
    std::optional<QString> mimeType; // from the name's ending; none when not known

    bool operator==(const PickedResourceFile&) const = default;
};

// A chosen file that could not be read.
class FilePickError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class FilePickerAdapter
{
public:
    // `parent`: the window the dialog belongs to (none: the active window).
    explicit FilePickerAdapter(QWidget* parent = nullptr) : _parent(parent) {}
    virtual ~FilePickerAdapter() = default;

    // None when the user cancels.
    [[nodiscard]] virtual QCoro::Task<std::optional<PickedResourceFile>> pickFile();

    // The type of a file from its name; none when the ending is not known.
    static std::optional<QString> mimeTypeFor(const QString& fileName);
    // Opens the file at `path` to check it can be read and to take its length, and gives it
    // back with its content left on disk; throws FilePickError when it cannot be opened. It
    // blocks on the file system, so pickFile calls it on a worker thread.
    static PickedResourceFile openPicked(const QString& path);
    // The desktop's file-open dialog (key "file-open-dialog") for one existing file: its title,
    // a name filter such as "Pictures (*.png *.jpg)" (empty: any file) and the folder it starts
    // in (empty: the last one). The chosen path, or none when cancelled. It does not block: the
    // event loop runs while it is open.
    [[nodiscard]] static QCoro::Task<std::optional<QString>> chooseOpenPath(QString title, QString nameFilter,
                                                                           QString startFolder, QWidget* parent);

protected:
    // Shows the file-open dialog; the chosen path, or none when cancelled.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> choosePath();

private:
    QWidget* _parent = nullptr;
};

} // namespace qm
