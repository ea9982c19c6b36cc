#include "platform/storage/file_content.h"

#include "platform/storage/worker_call.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

class FileOnDisk : public ContentSource
{
public:
    FileOnDisk(QString path, qint64 size, QDateTime modified)
        : _path(std::move(path)), _size(size), _modified(std::move(modified))
    {}

    qint64 size() const override { return _size; }

    QByteArray readAt(qint64 offset, qint64 length) const override
    {
        QFile file(_path);
        const QString name = QFileInfo(_path).fileName();
        if (!file.open(QIODevice::ReadOnly)) fail(name, file.errorString());
        // Length and time come from the open file itself, so a file put in its place since is
        // the one checked.
        failIfChanged(file, name);
        if (offset > 0 && !file.seek(offset)) fail(name, file.errorString());
        QByteArray bytes(length, Qt::Uninitialized);
        qint64 got = 0;
        while (got < length) {
            const qint64 n = file.read(bytes.data() + got, length - got);
            if (n < 0) fail(name, file.errorString());
            if (n == 0) fail(name, changedSince());
            got += n;
        }
        // Written to while this piece was read: the piece may be half old, half new.
        failIfChanged(file, name);
        return bytes;
    }

private:
    static QString changedSince() { return QStringLiteral("the file changed after it was chosen. Choose it again."); }

    void failIfChanged(QFile& file, const QString& name) const
    {
        if (file.size() != _size || file.fileTime(QFileDevice::FileModificationTime) != _modified)
            fail(name, changedSince());
    }

    [[noreturn]] static void fail(const QString& name, const QString& why)
    {
        throw FileReadError(QStringLiteral("Could not read %1: %2").arg(name, why).toStdString());
    }

    QString _path;
    qint64 _size;
    QDateTime _modified;
};

} // namespace

FileContent::FileContent(QByteArray bytes) : _held(std::move(bytes)) {}

FileContent::FileContent(std::shared_ptr<const ContentSource> source) : _source(std::move(source)) {}

FileContent FileContent::onDisk(QString path, qint64 size, QDateTime modified)
{
    FileContent content(std::make_shared<const FileOnDisk>(path, size, std::move(modified)));
    content._path = std::move(path);
    return content;
}

qint64 FileContent::size() const
{
    if (_held) return _held->size();
    return _source ? _source->size() : 0;
}

QCoro::Task<QByteArray> FileContent::read(qint64 offset, qint64 length) const
{
    const qint64 start = std::clamp<qint64>(offset, 0, size());
    const qint64 count = std::clamp<qint64>(length, 0, size() - start);
    if (_held) {
        if (start == 0 && count == _held->size()) co_return *_held;
        co_return _held->mid(start, count);
    }
    if (!_source || count == 0) co_return QByteArray();
    std::shared_ptr<const ContentSource> source = _source;
    auto reading = onWorker<QByteArray>([source, start, count] { return source->readAt(start, count); });
    QByteArray bytes = co_await std::move(reading);
    co_return bytes;
}

bool FileContent::operator==(const FileContent& other) const
{
    if (_held || other._held) return _held == other._held;
    return _source == other._source;
}

} // namespace qm
