#pragma once
// MessagePersonController: the service team writes privately to one person, who sees it as
// from "Quillmere". Two sheets lead to the form: the person search (openPersonSearch: anybody
// by name or e-mail; a person who already has a conversation is handed back to the caller) and
// the requester picker (openRequesterPicker: the people of one directory queue row; the message
// then carries an about-reference to the row).
//
// Searches wait 300 ms after the last change (on the page's clock) and start from 2 characters.
// One generation covers first pages, further pages and the busy flag: an older answer neither
// replaces or appends results nor ends a newer spinner. The client request id is made per text
// and kept while the text is unchanged, so a retry after a failure never writes twice.
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/inbox_about_request_target_type_enum.h"
#include "quillmere_api_client/model/message_person_dto.h"
#include "quillmere_api_client/model/request_person_dto.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ClassNoticesService;

class MessagePersonController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds debounceTime{300};
    static constexpr int maxMessage = 2000;

    MessagePersonController(std::shared_ptr<ClassNoticesService> service, Clock* clock = nullptr);

    Rx<QString> query{QString()};
    Rx<std::vector<qm::api::MessagePersonDto>> results{{}};
    Rx<bool> searching{false};
    Rx<std::optional<QString>> searchError{std::nullopt};
    Rx<qint64> nextPage{0};
    Rx<qint64> pageCount{1};
    Rx<std::vector<qm::api::RequestPersonDto>> rowPeople{{}};
    Rx<std::optional<QString>> rowAboutLabel{std::nullopt};
    Rx<bool> rowLoading{false};
    Rx<std::optional<QString>> rowError{std::nullopt};
    Rx<std::optional<qm::api::MessagePersonDto>> chosenPerson{std::nullopt};
    Rx<std::optional<QString>> aboutChipText{std::nullopt};
    Rx<QString> messageText{QString()};
    Rx<bool> sending{false};

    const std::optional<qm::api::InboxAboutRequestTargetTypeEnum>& aboutType() const { return _aboutType; }
    const std::optional<QString>& aboutRef() const { return _aboutRef; }
    const std::optional<QString>& requestKey() const { return _requestKey; }
    quint64 generation() const { return _generation; }

    void onClose() override;

    [[nodiscard]] Job<> loadRowPeople(QString targetType, QString targetId);
    void choose(const qm::api::MessagePersonDto& person);
    void reset();
    void onQueryChanged(const QString& text);
    [[nodiscard]] Job<> moreResults();
    void removeAbout();
    bool canSend() const;
    [[nodiscard]] Job<bool> send();
    void openConversation(const qm::api::MessagePersonDto& person) const;
    void backToList();
    // The row has at least two people.
    bool rowHasSeveral() const { return rowPeople().size() >= 2; }
    bool fromRow() const { return _rowTargetType.has_value(); }

    static QString relationLabel(const std::optional<qm::api::RequestPersonDtoRelationEnum>& relation);
    static QString
    cannotReason(const std::optional<qm::api::MessagePersonDtoCannotMessageReasonEnum>& reason);
    static bool canBeMessaged(const qm::api::MessagePersonDto& person)
    {
        return person.canMessage.value_or(true);
    }

private:
    [[nodiscard]] Job<> search(QString text);
    void forgetDraft();

    std::shared_ptr<ClassNoticesService> _service;
    Clock* _clock;
    TimerHandle _debounce;
    quint64 _generation = 0;
    std::optional<QString> _rowTargetType;
    std::optional<QString> _rowTargetId;
    std::optional<qm::api::InboxAboutRequestTargetTypeEnum> _aboutType;
    std::optional<QString> _aboutRef;
    std::optional<QString> _requestKey;
    std::optional<QString> _requestKeyText;
};

// The sheets. openPersonSearch hands a person who already has a conversation to `onExisting`;
// both complete when the sheet closes.
[[nodiscard]] QCoro::Task<> openPersonSearch(std::shared_ptr<MessagePersonController> controller,
                                             std::function<void(qm::api::MessagePersonDto)> onExisting);
[[nodiscard]] QCoro::Task<> openRequesterPicker(std::shared_ptr<MessagePersonController> controller,
                                                QString targetType, QString targetId);

} // namespace qm
