#include "app/core/shared_ui/message_person_controller.h"

#include "app/core/common/identifiers.h"
#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/shared_ui/notice_kit.h"

#include <QPointer>
#include <QSet>

namespace qm {

MessagePersonController::MessagePersonController(std::shared_ptr<ClassNoticesService> service, Clock* clock)
    : _service(std::move(service)), _clock(clock ? clock : &Clock::instance())
{}

void MessagePersonController::onClose() { _debounce.cancel(); }

QString
MessagePersonController::relationLabel(const std::optional<qm::api::RequestPersonDtoRelationEnum>& relation)
{
    if (!relation) return QString();
    using R = qm::api::RequestPersonDtoRelationEnum;
    switch (*relation) {
    case R::ADDED_IT:
        return QStringLiteral("Added it");
    case R::ASKED_TO_VERIFY:
        return QStringLiteral("Asked to verify");
    case R::ASKED_FOR_IT:
        return QStringLiteral("Asked for it");
    }
    return QString();
}

QString MessagePersonController::cannotReason(
    const std::optional<qm::api::MessagePersonDtoCannotMessageReasonEnum>& reason)
{
    using C = qm::api::MessagePersonDtoCannotMessageReasonEnum;
    if (reason == C::SUSPENDED) return QStringLiteral("Suspended, can’t sign in");
    if (reason == C::ON_THE_TEAM) return QStringLiteral("On the team");
    return QStringLiteral("Can’t be messaged");
}

void MessagePersonController::forgetDraft()
{
    messageText.set(QString());
    _requestKey.reset();
    _requestKeyText.reset();
    _aboutType.reset();
    _aboutRef.reset();
    aboutChipText.set(std::nullopt);
}

void MessagePersonController::reset()
{
    _debounce.cancel();
    ++_generation;
    query.set(QString());
    results.set({});
    searchError.set(std::nullopt);
    rowPeople.set({});
    rowAboutLabel.set(std::nullopt);
    rowError.set(std::nullopt);
    _rowTargetType.reset();
    _rowTargetId.reset();
    chosenPerson.set(std::nullopt);
    searching.set(false);
    rowLoading.set(false);
    forgetDraft();
}

Job<> MessagePersonController::loadRowPeople(QString targetType, QString targetId)
{
    reset();
    _rowTargetType = targetType;
    _rowTargetId = targetId;
    rowLoading.set(true);
    const quint64 g = _generation;
    try {
        auto ask = _service->requestPeople(targetType, targetId);
        qm::api::RequestPersonPageDto page = co_await std::move(ask);
        if (g != _generation) co_return;
        rowPeople.set(page.items.value_or(std::vector<qm::api::RequestPersonDto>{}));
        rowAboutLabel.set(page.aboutLabel);
        std::vector<qm::api::MessagePersonDto> reachable;
        for (const auto& row : rowPeople.peek())
            if (row.person && row.person->canMessage.value_or(false)) reachable.push_back(*row.person);
        if (reachable.size() == 1) choose(reachable.front());
    } catch (...) {
        if (g != _generation) co_return;
        rowError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    rowLoading.set(false);
}

void MessagePersonController::choose(const qm::api::MessagePersonDto& person)
{
    forgetDraft();
    chosenPerson.set(person);
    if (_rowTargetType && _rowTargetId) {
        qm::api::InboxAboutRequestTargetTypeEnum type;
        if (qm::api::fromWire(*_rowTargetType, type)) {
            _aboutType = type;
            _aboutRef = _rowTargetId;
        }
        aboutChipText.set(rowAboutLabel.peek());
    }
}

void MessagePersonController::onQueryChanged(const QString& text)
{
    const QString trimmed = text.trimmed();
    query.set(trimmed);
    _debounce.cancel();
    ++_generation;
    if (trimmed.size() >= 2) {
        searching.set(true);
        QPointer<MessagePersonController> self(this);
        _debounce = _clock->start(debounceTime, [self, trimmed] {
            if (self && !self->isClosed()) self->launch(self->search(trimmed));
        });
    } else {
        results.set({});
        searching.set(false);
        searchError.set(std::nullopt);
    }
}

Job<> MessagePersonController::search(QString text)
{
    const quint64 g = ++_generation;
    searchError.set(std::nullopt);
    try {
        auto ask = _service->searchPeople(text, 0);
        qm::api::MessagePersonPageDto page = co_await std::move(ask);
        if (g != _generation) co_return;
        results.set(page.items.value_or(std::vector<qm::api::MessagePersonDto>{}));
        pageCount.set(page.totalPages.value_or(1));
        nextPage.set(1);
    } catch (...) {
        if (g != _generation) co_return;
        searchError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    searching.set(false);
}

Job<> MessagePersonController::moreResults()
{
    if (nextPage.peek() >= pageCount.peek() || searching.peek()) co_return;
    const quint64 g = _generation; // a query change or a new search makes this page stale
    const QString asked = query.peek();
    const qint64 pageNumber = nextPage.peek();
    searching.set(true);
    try {
        auto ask = _service->searchPeople(asked, pageNumber);
        qm::api::MessagePersonPageDto page = co_await std::move(ask);
        if (g != _generation || query.peek() != asked) co_return;
        QSet<QString> held;
        for (const auto& p : results.peek())
            if (p.userId) held.insert(*p.userId);
        auto list = results.peek();
        for (const auto& p : page.items.value_or(std::vector<qm::api::MessagePersonDto>{}))
            if (!p.userId || !held.contains(*p.userId)) list.push_back(p);
        results.set(std::move(list));
        if (page.totalPages) pageCount.set(*page.totalPages);
        nextPage.set(pageNumber + 1);
    } catch (...) {
        if (g != _generation) co_return;
    }
    searching.set(false);
}

void MessagePersonController::removeAbout()
{
    _aboutType.reset();
    _aboutRef.reset();
    aboutChipText.set(std::nullopt);
}

bool MessagePersonController::canSend() const
{
    const auto& person = chosenPerson();
    if (!person || !person->canMessage.value_or(false) || sending()) return false;
    const qsizetype length = messageText().trimmed().size();
    return length >= 1 && length <= maxMessage;
}

Job<bool> MessagePersonController::send()
{
    if (!canSend() || !chosenPerson.peek()->userId) co_return false;
    const qm::api::MessagePersonDto person = *chosenPerson.peek();
    const QString text = messageText.peek().trimmed();
    if (!_requestKey || _requestKeyText != text) {
        _requestKey = newUuid();
        _requestKeyText = text;
    }
    sending.set(true);
    PersonMessage message;
    message.userId = *person.userId;
    message.body = text;
    if (_aboutType && _aboutRef) message.about = qm::api::InboxAboutRequest{*_aboutType, *_aboutRef};
    message.clientRequestId = _requestKey;
    try {
        auto post = _service->messagePerson(message);
        qm::api::MessagePersonResultDto answer = co_await std::move(post);
        messageText.set(QString());
        _requestKey.reset();
        _requestKeyText.reset();
        const QString first = firstWordOf(person.name, QStringLiteral("them"));
        const std::optional<QString> thread = answer.threadId;
        ActionNotice::show(QStringLiteral("Sent to ") + first +
            QStringLiteral(". Replies arrive in Admin inbox › Messages."), QStringLiteral("Open"), [thread] {
                if (thread) NavigationService::instance().toNamed(Routes::adminInboxThreadPath(*thread));
            });
        sending.set(false);
        co_return true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    sending.set(false);
    co_return false;
}

void MessagePersonController::openConversation(const qm::api::MessagePersonDto& person) const
{
    if (person.threadId)
        NavigationService::instance().toNamed(Routes::adminInboxThreadPath(*person.threadId));
}

void MessagePersonController::backToList()
{
    chosenPerson.set(std::nullopt);
    forgetDraft();
}

} // namespace qm
