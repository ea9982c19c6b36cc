#include "sample_screen.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/leave_check.h"
#include "app/core/screen/screen_page.h"

#include "platform/state/binding.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/api_request.h"
#include "widgets/qm_label.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVBoxLayout>

namespace qm::sample {

namespace {

constexpr int kSampleStatusOk = 200;

QWidget* sampleNoteRow(const SampleNote& note)
{
    auto* row = new QMLabel(note.title, bodyMediumStyle());
    row->setObjectName(QStringLiteral("sampleNote-") + note.id);
    return row;
}

} // namespace

QCoro::Task<std::vector<SampleNote>> SampleNotesService::notes()
{
    QUrl url = _baseUrl;
    url.setPath(QString::fromLatin1(kNotesPath));
    std::unique_ptr<QNetworkReply> reply(_network.get(QNetworkRequest(url)));
    co_await reply.get();
    ++_answersArrived;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        throw api::ApiException(api::ApiExceptionKind::ConnectionError, api::ApiRequest{},
                                reply->errorString());
    }
    if (status != kSampleStatusOk) {
        api::RawResponse raw;
        raw.statusCode = status;
        raw.body = body;
        throw api::ApiException(api::ApiExceptionKind::BadResponse, api::ApiRequest{},
                                QStringLiteral("status %1").arg(status), raw);
    }
    std::vector<SampleNote> notes;
    for (const QJsonValue& item : QJsonDocument::fromJson(body).array()) {
        const QJsonObject note = item.toObject();
        notes.push_back(
            {note.value(QLatin1String("id")).toString(), note.value(QLatin1String("title")).toString()});
    }
    co_return notes;
}

SampleNotesController::SampleNotesController(const RouteContext& route, SampleTrace* trace)
    : notes(route.clock()),
      shown([this] {
          std::vector<SampleNote> out;
          if (const auto* all = notes().get()) {
              for (const SampleNote& note : *all) {
                  if (note.title.contains(filter(), Qt::CaseInsensitive)) out.push_back(note);
              }
          }
          return out;
      }),
      countLabel([this] { return tr("%n note(s)", nullptr, int(shown().size())); }),
      _service(route.find<SampleNotesService>()),
      _clock(route.clock()),
      _trace(trace)
{
    setLeaveCheck(route, discardChangesCheck([this] { return !draft.peek().isEmpty(); }));
}

void SampleNotesController::onInit() { launch(reload()); }

void SampleNotesController::onClose() { ++_trace->closed; }

void SampleNotesController::retry() { launch(reload()); }

void SampleNotesController::waitThenCount(std::chrono::milliseconds delay) { launch(waitOnClock(delay)); }

Job<> SampleNotesController::reload()
{
    auto service = _service;
    auto run = notes.run([service] { return service->notes(); });
    co_await std::move(run);
    ++_trace->loadsFinished;
}

Job<> SampleNotesController::waitOnClock(std::chrono::milliseconds delay)
{
    co_await _clock.sleep(delay);
    ++_trace->waitsFinished;
}

SampleNotesView::SampleNotesView(const RouteContext& route)
    : _controller(findController<SampleNotesController>(route))
{
    auto* controller = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("sample-notes"),
                                {.title = tr("Notes"),
                                 .retry = [controller] { controller->retry(); },
                                 .retryLabel = tr("Try again"),
                                 .names = {.view = QStringLiteral("sampleNotesPage"),
                                           .loading = QStringLiteral("sampleLoading"),
                                           .error = QStringLiteral("sampleError"),
                                           .retry = QStringLiteral("sampleRetry"),
                                           .empty = QStringLiteral("sampleEmpty"),
                                           .list = QStringLiteral("sampleList")}},
                                this);
    page->setEmpty(QMIconKind::inbox, tr("No notes match."));

    auto* filter = new QLineEdit;
    filter->setObjectName(QStringLiteral("sampleFilter"));
    filter->setPlaceholderText(tr("Filter"));
    QObject::connect(filter, &QLineEdit::textChanged, this,
                     [controller](const QString& text) { controller->filter.set(text); });
    auto* draft = new QLineEdit;
    draft->setObjectName(QStringLiteral("sampleDraft"));
    draft->setPlaceholderText(tr("New note"));
    QObject::connect(draft, &QLineEdit::textChanged, this,
                     [controller](const QString& text) { controller->draft.set(text); });
    auto* count = new QMLabel({}, bodyMediumStyle());
    count->setObjectName(QStringLiteral("sampleCount"));
    bindText(count, controller->countLabel);
    auto* list = bindList(controller->shown, ListRows<SampleNote>{
                                                 .key = [](const SampleNote& note) { return note.id; },
                                                 .create = sampleNoteRow,
                                             });
    list->rowLayout()->setSpacing(px(Space::s));

    using namespace layout;
    // clang-format off
    page->addHeader(Row{Grow{filter, 1}, count}.spacing(Space::m).widget());
    page->addHeader(draft);
    page->column()->addWidget(list);
    page->bindState([controller] { return ScreenState::of(controller->notes(), controller->shown().empty()); });
    Column{page}.spacing(Space::none).attachTo(this);
    // clang-format on
}

std::vector<RouteEntry> sampleRoutes(SampleTrace* trace)
{
    RouteEntry notes;
    notes.pattern = QString::fromLatin1(kNotesRoute);
    notes.binding = makeBinding([trace](const RouteContext& route) {
        route.services().lazyPut<SampleNotesController>(
            [route, trace] { return std::make_shared<SampleNotesController>(route, trace); });
    });
    notes.view = [](const RouteContext& route) -> QWidget* { return new SampleNotesView(route); };

    RouteEntry other;
    other.pattern = QString::fromLatin1(kOtherRoute);
    other.view = [](const RouteContext&) -> QWidget* {
        auto* page = new QLabel(QStringLiteral("Elsewhere"));
        page->setObjectName(QStringLiteral("sampleOtherPage"));
        return page;
    };
    return {notes, other};
}

} // namespace qm::sample
