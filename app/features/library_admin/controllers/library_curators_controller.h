#pragma once
// LibraryCuratorsController: who may author one library ("/home/admin/library-space/:id/curators").
// Authoring needs the global role "CURATOR" and a place on the library's list; adding a person who
// lacks the role grants it first; the server refuses the grant to a role that may not give it, and
// its sentence shows in the error line. A refused grant adds nothing; a grant that passed before a refused addition says so in the error line.
//
// The people search runs 350 ms after the last change of `query` and is numbered: the answer of a
// search that a newer one superseded is dropped. `busy` holds the people being added or removed.
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/library_curator_dto.h"
#include "quillmere_api_client/model/user_roles_dto.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AdminInsightsService;
class LibraryAdminService;

class LibraryCuratorsController : public Controller
{
    Q_OBJECT
public:
    using Curator = qm::api::LibraryCuratorDto;
    using Person = qm::api::UserRolesDto;

    static constexpr std::chrono::milliseconds searchDelay{350};
    static constexpr int shortestQuery = 2; // UTF-16 code units

    struct Deps
    {
        std::shared_ptr<LibraryAdminService> library;
        std::shared_ptr<AdminInsightsService> insights;
        QString librarySpaceId;
        std::optional<QString> title;
        Clock* clock = nullptr; // the process clock when null
    };

    explicit LibraryCuratorsController(Deps deps);

    const QString librarySpaceId;
    const std::optional<QString> title;

    Rx<bool> loading{true};
    Rx<bool> searching{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<Curator>> curators{{}};
    Rx<QString> query{QString()};
    Rx<std::vector<Person>> results{{}};
    Rx<bool> searched{false};
    Rx<QSet<QString>> busy{{}};

    void onInit() override;
    void onClose() override;

    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    // Every change of the search box; the search follows 350 ms after the last one.
    void setQuery(const QString& text);
    [[nodiscard]] Job<> search();
    [[nodiscard]] Job<> add(Person person);
    [[nodiscard]] Job<> revoke(Curator curator);

    static bool holdsCuratorRole(const Person& person);
    bool alreadyAdded(const Person& person) const;
    static QString displayName(const std::optional<QString>& name, const std::optional<QString>& email);
    static QString noticeName(const std::optional<QString>& name, const std::optional<QString>& email);

private:
    void setBusy(const QString& id, bool on);

    Deps _deps;
    Clock* _clock;
    TimerHandle _searchTimer;
    int _searchSeq = 0;
};

} // namespace qm
