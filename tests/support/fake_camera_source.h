#pragma once
// FakeCameraSource: cameras a test plugs in and out, with streams whose frames, photos and
// failures the test gives.
//
//   auto fake = std::make_shared<qm::test::FakeCameraSource>();
//   fake->plug(qm::test::FakeCameraSource::camera("front", "Front camera", true));
//   qm::SheetCameraPicker picker(qm::test::FakeCameraSource::maker(fake));  // the picker's source
//   ... the sheet opens ...
//   fake->stream()->frame(picture);        // a preview frame
//   fake->stream()->photo(picture);        // the answer to the sheet's capture()
//   fake->stream()->fail(u"busy"_s);       // the camera cannot go on
//   fake->unplug(u"front"_s);
//
// The events go out when the test calls these, never inside the source's own calls, as a real
// camera's do. A stream the sheet destroyed is gone from stream(); opened() lists every open.
#include "app/core/platform/camera_source.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace qm::test {

class FakeCameraSource : public qm::CameraSource
{
public:
    class Stream : public qm::CameraStream
    {
    public:
        Stream(FakeCameraSource& source, Events events) : _source(&source), _events(std::move(events)) {}
        ~Stream() override
        {
            if (_source && _source->_stream == this) _source->_stream = nullptr;
        }
        void capture() override { ++captureAsks; }

        // Through copies: the sheet may destroy the stream inside any of them.
        void frame(const QImage& image) const { deliver(_events.frame, image); }
        void photo(const QImage& image) const { deliver(_events.captured, image); }
        void fail(const QString& reason) const { deliver(_events.failed, reason); }

        int captureAsks = 0;

    private:
        friend class FakeCameraSource;
        template <class Event, class Value>
        static void deliver(const Event& event, const Value& value)
        {
            const auto copy = event;
            if (copy) copy(value);
        }
        FakeCameraSource* _source;
        Events _events;
    };

    struct Open
    {
        QString deviceId;
        QSize resolution;
    };

    ~FakeCameraSource() override
    {
        if (_stream) _stream->_source = nullptr;
    }

    static qm::CameraDevice camera(const QString& id, const QString& name, bool isDefault,
                                   std::vector<QSize> resolutions = {QSize(640, 480), QSize(1280, 720),
                                                                     QSize(1920, 1080)})
    {
        qm::CameraDevice device;
        device.id = id;
        device.name = name;
        device.isDefault = isDefault;
        device.resolutions = std::move(resolutions);
        return device;
    }

    // A frame of one colour with a darker band, so a shot shows what the camera sees.
    static QImage picture(QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QPainter p(&image);
        p.fillRect(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 3), colour.darker(140));
        p.setBrush(colour.lighter(150));
        p.setPen(Qt::NoPen);
        const int r = std::min(size.width(), size.height()) / 5;
        p.drawEllipse(QPoint(size.width() / 2, size.height() * 2 / 5), r, r);
        return image;
    }

    void plug(const qm::CameraDevice& device)
    {
        _devices.push_back(device);
        changed();
    }
    void unplug(const QString& id)
    {
        _devices.erase(std::remove_if(_devices.begin(), _devices.end(),
                                      [&](const qm::CameraDevice& d) { return d.id == id; }),
                       _devices.end());
        changed();
    }

    // What a picker makes its source with: a source that hands every call to `fake`, which the
    // test keeps. `made` counts the calls (the picker asks once, on its first question).
    static std::function<std::unique_ptr<qm::CameraSource>()> maker(std::shared_ptr<FakeCameraSource> fake,
                                                                    std::shared_ptr<int> made = nullptr)
    {
        return [fake, made]() -> std::unique_ptr<qm::CameraSource> {
            if (made) ++*made;
            return std::make_unique<Forwarding>(fake);
        };
    }

    // The stream open now (null: none).
    Stream* stream() const { return _stream; }
    const std::vector<Open>& opened() const { return _opened; }
    // Whether open() answers null (a camera that cannot be opened at all).
    bool refuseOpens = false;

    std::vector<qm::CameraDevice> devices() const override { return _devices; }
    void watchDevices(std::function<void()> changed) override { _watcher = std::move(changed); }
    std::unique_ptr<qm::CameraStream> open(const QString& deviceId, QSize resolution,
                                           qm::CameraStream::Events events) override
    {
        _opened.push_back({deviceId, resolution});
        if (refuseOpens) return nullptr;
        auto stream = std::make_unique<Stream>(*this, std::move(events));
        _stream = stream.get();
        return stream;
    }

private:
    class Forwarding : public qm::CameraSource
    {
    public:
        explicit Forwarding(std::shared_ptr<FakeCameraSource> fake) : _fake(std::move(fake)) {}
        std::vector<qm::CameraDevice> devices() const override { return _fake->devices(); }
        void watchDevices(std::function<void()> changed) override { _fake->watchDevices(std::move(changed)); }
        std::unique_ptr<qm::CameraStream> open(const QString& id, QSize resolution,
                                               qm::CameraStream::Events events) override
        {
            return _fake->open(id, resolution, std::move(events));
        }

    private:
        std::shared_ptr<FakeCameraSource> _fake;
    };

    void changed() const
    {
        const auto copy = _watcher;
        if (copy) copy();
    }

    std::vector<qm::CameraDevice> _devices;
    std::function<void()> _watcher;
    Stream* _stream = nullptr;
    std::vector<Open> _opened;
};

} // namespace qm::test
