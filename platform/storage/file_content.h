#pragma once
// FileContent: the content of one file, either held in memory or left on disk and read in pieces
// on a worker thread, so a file of any size can be hashed and sent part by part without freezing
// the window and without holding it whole.
//
//   qm::FileContent content = qm::FileContent::onDisk(path, size, modified);  // nothing read yet
//   QByteArray part = co_await content.read(offset, length);  // read on a worker thread
//   qm::FileContent small = QByteArray("%PDF-1.4");           // held in memory
//
// A piece of a file on disk is read when it is asked for. The file must still be the one that
// was chosen: one that can no longer be opened, or whose length or modification time differs
// from what was recorded when it was chosen (it grew, shrank or was edited since, so its pieces
// would no longer match a hash taken of it), fails the read with FileReadError naming the file,
// checked before and after each piece is read; nothing of a changed file is handed out.
// `source()` reads pieces synchronously; call it only from a worker thread. Copies share the
// same source. Any thread.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace qm {

// A piece of a file could not be read.
class FileReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Where the bytes come from. readAt blocks (worker threads only) and throws FileReadError.
class ContentSource
{
public:
    virtual ~ContentSource() = default;
    virtual qint64 size() const = 0;
    virtual QByteArray readAt(qint64 offset, qint64 length) const = 0;
};

class FileContent
{
public:
    FileContent() = default;
    FileContent(QByteArray bytes); // NOLINT(google-explicit-constructor): held in memory
    explicit FileContent(std::shared_ptr<const ContentSource> source);
    // The file at `path`, `size` bytes long and last modified at `modified` when it was chosen;
    // nothing is read here.
    static FileContent onDisk(QString path, qint64 size, QDateTime modified);

    qint64 size() const;
    bool isEmpty() const { return size() == 0; }
    // The bytes when they are held in memory; none for a file left on disk.
    const std::optional<QByteArray>& held() const { return _held; }
    // The path of a file left on disk; none otherwise.
    std::optional<QString> path() const { return _path; }
    const std::shared_ptr<const ContentSource>& source() const { return _source; }

    // The bytes in [offset, offset + length), clamped to the content; read on a worker thread
    // unless they are held in memory.
    [[nodiscard]] QCoro::Task<QByteArray> read(qint64 offset, qint64 length) const;

    // Same bytes in memory, or the same source.
    bool operator==(const FileContent& other) const;

private:
    std::optional<QByteArray> _held;
    std::optional<QString> _path;
    std::shared_ptr<const ContentSource> _source;
};

} // namespace qm
