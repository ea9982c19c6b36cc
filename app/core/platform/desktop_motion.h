#pragma once
// The desktop's request for fewer animations, read from the desktop's own setting and followed.
//
//   registry.put(std::make_shared<qm::DesktopMotionService>(qm::DesktopMotionSource::create()),
//                {}, /*permanent=*/true);
//
// DesktopMotionService hands its source's answer to the design system's platform answer
// (setPlatformReducedMotion, quillmere_ui/src/mascot/reduced_motion.h) at once and after every
// change, so every figure that follows the platform (resolveReducedMotion(std::nullopt), the
// mascot) follows the desktop. When the service goes the answer goes back to "not known".
//
// Sources: on Linux the freedesktop settings portal (linux/portal_desktop_motion.h), which
// answers asynchronously, so start-up never waits for it; on Windows none here: the host
// program reads the system's setting and hands it over through the engine table
// (setReducedMotion in app/app_entry.h, reducedMotionFromHost below). FixedDesktopMotion is the
// fake of the tests.
//
// UI thread only.
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

namespace qm {

class DesktopMotionSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // True when the desktop asks for fewer animations, false when it keeps them, none when it
    // does not say (no setting to read, or no answer yet).
    virtual std::optional<bool> current() const = 0;

    // This platform's source: the settings portal on the session bus on Linux (nothing is asked
    // where there can be no bus); none on Windows, where the host hands the setting over.
    static std::unique_ptr<DesktopMotionSource> create(QObject* parent = nullptr);

Q_SIGNALS:
    // The answer changed; `reduced` is the new current().
    void changed(std::optional<bool> reduced);
};

// A settable answer, for tests.
class FixedDesktopMotion final : public DesktopMotionSource
{
    Q_OBJECT
public:
    explicit FixedDesktopMotion(std::optional<bool> reduced = std::nullopt, QObject* parent = nullptr)
        : DesktopMotionSource(parent), _reduced(reduced)
    {}
    std::optional<bool> current() const override { return _reduced; }
    void set(std::optional<bool> reduced)
    {
        if (reduced == _reduced) return;
        _reduced = reduced;
        Q_EMIT changed(reduced);
    }

private:
    std::optional<bool> _reduced;
};

class DesktopMotionService
{
public:
    // Follows `source` (none: nothing to follow; the platform answer stays as it is).
    explicit DesktopMotionService(std::unique_ptr<DesktopMotionSource> source);
    ~DesktopMotionService();
    DesktopMotionService(const DesktopMotionService&) = delete;
    DesktopMotionService& operator=(const DesktopMotionService&) = delete;

    // The source's answer now (none without a source).
    std::optional<bool> current() const;

private:
    std::unique_ptr<DesktopMotionSource> _source;
};

// The host's value of the engine table's setReducedMotion (QM_REDUCED_MOTION_*) as an answer:
// reduced, full motion, or none for QM_REDUCED_MOTION_UNKNOWN and any value it does not know.
std::optional<bool> reducedMotionFromHost(std::int32_t value);

} // namespace qm
