#pragma once
// PickedFileSource: the content of a picked file as the upload reads it, for tests: bytes given
// by position (no buffer of the file's length), each read held on a gate until the test opens it,
// with what was read and on which thread.
#include "fake_service.h"
#include "platform/storage/file_content.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace qm::test {

class PickedFileSource : public qm::ContentSource
{
public:
    // `size` bytes, each the low byte of its position plus `seed`; an open gate: reads pass.
    explicit PickedFileSource(qint64 size, char seed = 0, FakeGate gate = openGate())
        : _size(size), _seed(seed), _gate(std::move(gate))
    {}

    static FakeGate openGate()
    {
        FakeGate gate;
        gate.open();
        return gate;
    }
    static char byteAt(qint64 position, char seed) { return char(position + seed); }
    QByteArray expected(qint64 offset, qint64 length) const
    {
        QByteArray bytes(length, Qt::Uninitialized);
        for (qint64 i = 0; i < length; ++i)
            bytes[i] = byteAt(offset + i, _seed);
        return bytes;
    }

    qint64 size() const override { return _size; }
    QByteArray readAt(qint64 offset, qint64 length) const override
    {
        ++reads;
        // A read on the window's thread is recorded and not held: holding it would hold the test.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            readsOnUiThread++;
        else
            _gate.pass();
        qint64 seen = largestRead.load();
        while (length > seen && !largestRead.compare_exchange_weak(seen, length)) {}
        return expected(offset, length);
    }

    mutable std::atomic<int> reads{0};
    mutable std::atomic<int> readsOnUiThread{0};
    mutable std::atomic<qint64> largestRead{0};

private:
    qint64 _size;
    char _seed;
    FakeGate _gate;
};

} // namespace qm::test
