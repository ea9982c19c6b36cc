#pragma once
// A small screen written the way every screen is: a service, a controller holding a load state
// and a computed value, a view that binds and lays out, a binding and a route entry. The
// harness tests open it against the fake service.
#include "app/core/screen/load_state.h"

#include "platform/state/controller.h"
#include "platform/state/router.h"
#include "platform/state/rx.h"

#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <vector>

namespace qm::sample {

inline constexpr const char* kNotesPath = "/api/v1/sample/notes";
inline constexpr const char* kNotesRoute = "/sample/notes";
inline constexpr const char* kOtherRoute = "/sample/other";

struct SampleNote
{
    QString id;
    QString title;
    bool operator==(const SampleNote&) const = default;
};

// What a test can see of the controllers it never holds.
struct SampleTrace
{
    int loadsFinished = 0; // code after the load's co_await ran
    int closed = 0;
    int waitsFinished = 0; // code after the clock wait ran
};

class SampleNotesService
{
public:
    explicit SampleNotesService(QUrl baseUrl) : _baseUrl(std::move(baseUrl)) {}
    // GET the notes; throws the HTTP client's exception on a failed answer.
    [[nodiscard]] QCoro::Task<std::vector<SampleNote>> notes();
    // Answers that arrived, whether or not anybody still waited for them.
    int answersArrived() const { return _answersArrived; }

private:
    int _answersArrived = 0;
    QUrl _baseUrl;
    QNetworkAccessManager _network;
};

class SampleNotesController : public Controller
{
    Q_OBJECT
public:
    SampleNotesController(const RouteContext& route, SampleTrace* trace);

    Loadable<std::vector<SampleNote>> notes;
    Rx<QString> filter;
    // A note being written: the page asks before it is left while it holds text.
    Rx<QString> draft;
    Computed<std::vector<SampleNote>> shown;
    Computed<QString> countLabel;

    void onInit() override;
    void onClose() override;
    void retry();
    // Waits on the page's clock, then counts (for the test of a page closed while waiting).
    void waitThenCount(std::chrono::milliseconds delay);

private:
    [[nodiscard]] Job<> reload();
    [[nodiscard]] Job<> waitOnClock(std::chrono::milliseconds delay);

    std::shared_ptr<SampleNotesService> _service;
    Clock& _clock;
    SampleTrace* _trace;
};

class SampleNotesView : public QWidget
{
    Q_OBJECT
public:
    explicit SampleNotesView(const RouteContext& route);

private:
    std::shared_ptr<SampleNotesController> _controller;
};

// The two routes: the notes screen and an empty page to go to.
std::vector<RouteEntry> sampleRoutes(SampleTrace* trace);

} // namespace qm::sample
