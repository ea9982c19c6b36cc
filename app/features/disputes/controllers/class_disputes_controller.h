#pragma once
// ClassDisputesController: "/home/space/:spaceId/disputes", every dispute raised in a class
// (status "ALL"), pages of 20 with "Show more" while fewer than the total are listed.
#include "app/core/screen/load_state.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/class_dispute_dto.h"

#include <functional>
#include <memory>
#include <vector>

namespace qm {

class DisputeService;

class ClassDisputesController : public Controller
{
    Q_OBJECT
public:
    using Items = std::vector<qm::api::ClassDisputeDto>;
    struct Listed
    {
        Items items;
        qint64 total = 0;
        qint64 page = 0;
        bool operator==(const Listed&) const = default;
    };

    ClassDisputesController(std::shared_ptr<DisputeService> disputes, QString spaceId,
                            std::function<void(const QString&)> toNamed, std::function<bool()> messages,
                            std::function<bool()> tutorFirst = {});

    const QString spaceId;
    Loadable<Listed> list;
    Rx<bool> loadingMore{false};

    void onInit() override { reload(); }
    void reload() { launch(load()); }
    void more() { launch(loadMore()); }
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadMore();
    void openThread(const QString& disputeId);

    Items items() const;
    bool hasMore() const;
    bool messagesOn() const { return _messages && _messages(); }
    bool tutorFirstOn() const { return _tutorFirst && _tutorFirst(); }

    // The chip: the ruling first ("Upheld · 3 Mar"), else the status in words. An open dispute
    // waits for other students' votes, unless disputes go to the tutor first: then it is open, with
    // the tutor to rule or the student to answer the tutor's ruling.
    static QString chipOf(const qm::api::ClassDisputeDto& dispute, bool tutorFirst = false);
    static bool waiting(const qm::api::ClassDisputeDto& dispute);
    // Whose move an open dispute is where the tutor rules first (its chip says only "Open"): the
    // line over the list while any listed dispute is open; empty otherwise.
    static QString nextMoveNote(const Items& items, bool tutorFirst);
    // "Biology 101 · BIO-104 · chose A, key B".
    static QString lineOf(const qm::api::ClassDisputeDto& dispute);

private:
    std::shared_ptr<DisputeService> _disputes;
    std::function<void(const QString&)> _toNamed;
    std::function<bool()> _messages;
    std::function<bool()> _tutorFirst;
};

} // namespace qm
