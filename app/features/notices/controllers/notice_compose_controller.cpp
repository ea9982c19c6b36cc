#include "app/features/notices/controllers/notice_compose_controller.h"

#include "app/core/common/identifiers.h"
#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/features/notices/notice_labels.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

namespace qm {

const std::vector<NoticeTemplate>& NoticeTemplate::all()
{
    static const std::vector<NoticeTemplate> templates{
        {QStringLiteral("Blank"), QString(), QString()},
         {QStringLiteral("No outline yet"),
             QStringLiteral("No course outline yet"),
                            QStringLiteral("This course does not have an outline yet. We are working on it and will post here when it "
                        "is ready. Reply to this notice if you have a question.")},
             {QStringLiteral("Tutor appointed"),
                             QStringLiteral("Your tutor has been appointed"),
                                            QStringLiteral("A tutor has been appointed for this course. You’ll see them on the course page. Reply to "
                        "this notice if you have a question.")},
             };
    return templates;
}

NoticeComposeController::NoticeComposeController(std::shared_ptr<ClassNoticesService> service,
                                                 Options options)
    : initialSpaceIds(std::move(options.initialSpaceIds)),
      noticeId(std::move(options.noticeId)),
      clientRequestId(newUuid()),
      _service(std::move(service)),
      _clock(options.clock ? options.clock : &Clock::instance())
{}

std::vector<QString> NoticeComposeController::spaceIdsOf(const QVariant& arguments)
{
    std::vector<QString> ids;
    if (arguments.typeId() != QMetaType::QVariantMap) return ids;
    const QVariant list = arguments.toMap().value(QStringLiteral("spaceIds"));
    if (list.typeId() != QMetaType::QVariantList && list.typeId() != QMetaType::QStringList) return ids;
    if (list.typeId() == QMetaType::QStringList) {
        for (const QString& id : list.toStringList())
            ids.push_back(id);
        return ids;
    }
    for (const QVariant& element : list.toList())
        if (element.typeId() == QMetaType::QString) ids.push_back(element.toString());
    return ids;
}

QString NoticeComposeController::sentText(std::optional<qint64> recipientCount)
{
    return QStringLiteral("Sent to ") + NoticeLabels::people(recipientCount) + QStringLiteral(".");
}

void NoticeComposeController::onInit()
{
    if (editMode()) {
        launch(loadForEdit());
    } else if (!initialSpaceIds.empty()) {
        launch(loadInitialPlaces());
    }
}

void NoticeComposeController::onClose() { _debounce.cancel(); }

Job<> NoticeComposeController::loadInitialPlaces()
{
    loading.set(true);
    try {
        NoticeTargetQuery ask;
        ask.spaceIds = initialSpaceIds;
        auto targets = _service->targets(ask);
        qm::api::NoticeTargetPageDto page = co_await std::move(targets);
        chosen.set(page.items.value_or(std::vector<qm::api::NoticeTargetDto>{}));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void NoticeComposeController::reload()
{
    if (editMode() && !loading.peek()) launch(loadForEdit());
}

Job<> NoticeComposeController::loadForEdit()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto ask = _service->adminNotice(*noticeId);
        qm::api::AdminNoticeDto notice = co_await std::move(ask);
        _loadedTitle = notice.title.value_or(QString());
        _loadedBody = notice.body.value_or(QString());
        titleText.set(_loadedTitle);
        bodyText.set(_loadedBody);
        sentTo.set(NoticeLabels::places(notice.places));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void NoticeComposeController::onQuery(const QString& text)
{
    if (text == query.peek()) return;
    query.set(text);
    _debounce.cancel();
    ++_generation; // an answer to an earlier text no longer counts
    if (text.trimmed().size() >= 2) {
        QPointer<NoticeComposeController> self(this);
        _debounce = _clock->start(debounceTime, [self, text] {
            if (self && !self->isClosed()) self->launch(self->search(text));
        });
    } else {
        results.set({});
        searching.set(false);
    }
}

Job<> NoticeComposeController::search(QString text)
{
    const quint64 g = ++_generation;
    searching.set(true);
    try {
        NoticeTargetQuery ask;
        ask.q = text.trimmed();
        ask.size = 30;
        auto targets = _service->targets(ask);
        qm::api::NoticeTargetPageDto page = co_await std::move(targets);
        if (g == _generation && query.peek() == text)
            results.set(page.items.value_or(std::vector<qm::api::NoticeTargetDto>{}));
    } catch (...) {
        if (g == _generation) NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (g == _generation) searching.set(false);
}

bool NoticeComposeController::isChosen(const qm::api::NoticeTargetDto& target) const
{
    for (const auto& c : chosen())
        if (c.spaceId == target.spaceId) return true;
    return false;
}

void NoticeComposeController::toggle(const qm::api::NoticeTargetDto& target)
{
    if (isChosen(target)) {
        remove(target);
        return;
    }
    if (chosen.peek().size() >= std::size_t(maxTargets)) {
        NoticeService::error(tooManyTargets);
        return;
    }
    chosen.update([&](std::vector<qm::api::NoticeTargetDto>& list) { list.push_back(target); });
}

void NoticeComposeController::remove(const qm::api::NoticeTargetDto& target)
{
    auto list = chosen.peek();
    std::erase_if(list, [&](const qm::api::NoticeTargetDto& c) { return c.spaceId == target.spaceId; });
    chosen.set(std::move(list));
}

void NoticeComposeController::applyTemplate(const NoticeTemplate& noticeTemplate)
{
    titleText.set(noticeTemplate.title);
    bodyText.set(noticeTemplate.body);
}

qint64 NoticeComposeController::approxPeople() const
{
    qint64 n = 0;
    for (const auto& c : chosen())
        n += c.studentCount.value_or(0) + c.tutorCount.value_or(0);
    return n;
}

QString NoticeComposeController::confirmText() const
{
    int courses = 0;
    int classes = 0;
    for (const auto& c : chosen())
        (NoticeLabels::isCourse(c.kind) ? courses : classes) += 1;
    QStringList parts;
    if (classes > 0)
        parts << QString::number(classes) + QStringLiteral(" class") +
                                                           (classes == 1 ? QString() : QStringLiteral("es"));
    if (courses > 0)
        parts << QString::number(courses) + QStringLiteral(" course") +
                                                           (courses == 1 ? QString() : QStringLiteral("s"));
    return QStringLiteral("Send to ") +
        parts.join(
            QStringLiteral(" and ")) +
            QStringLiteral(", about ") + QString::number(approxPeople()) +
                           QStringLiteral(" people? They’ll get a notification and see it on the page.");
}

bool NoticeComposeController::canSend() const
{
    if (sending()) return false;
    const qsizetype title = titleText().trimmed().size();
    const qsizetype body = bodyText().trimmed().size();
    if (title < 1 || title > maxTitle || body < 1 || body > maxBody) return false;
    return editMode() || !chosen().empty();
}

bool NoticeComposeController::hasChanges() const
{
    if (sending.peek()) return false;
    if (editMode()) return titleText.peek() != _loadedTitle || bodyText.peek() != _loadedBody;
    return !titleText.peek().trimmed().isEmpty() || !bodyText.peek().trimmed().isEmpty() ||
           chosen.peek().size() > initialSpaceIds.size();
}

Job<bool> NoticeComposeController::send()
{
    if (!canSend()) co_return false;
    sending.set(true);
    const QString title = titleText.peek().trimmed();
    const QString body = bodyText.peek().trimmed();
    try {
        if (!editMode()) {
            NewNotice notice;
            notice.title = title;
            notice.body = body;
            for (const auto& c : chosen.peek())
                notice.targetSpaceIds.push_back(c.spaceId.value_or(QString()));
            notice.clientRequestId = clientRequestId;
            auto post = _service->send(notice);
            qm::api::AdminNoticeDto sent = co_await std::move(post);
            sending.set(false);
            _loadedTitle = titleText.peek();
            _loadedBody = bodyText.peek();
            NoticeService::success(sentText(sent.recipientCount));
            const auto& nav = NavigationService::instance();
            if (sent.id)
                nav.offNamed(Routes::adminInboxNoticePath(*sent.id));
            else
                nav.backOr(Routes::adminInbox);
        } else {
            NoticeEdit edit;
            edit.title = title;
            edit.body = body;
            auto patch = _service->edit(*noticeId, edit);
            co_await std::move(patch);
            sending.set(false);
            _loadedTitle = titleText.peek();
            _loadedBody = bodyText.peek();
            NoticeService::success(QStringLiteral("Notice changed. Nobody is notified again."));
            NavigationService::instance().backOr(Routes::adminInbox);
        }
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        sending.set(false);
        co_return false;
    }
    co_return true;
}

} // namespace qm
