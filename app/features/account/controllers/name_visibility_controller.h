#pragma once
// NameVisibilityController: the page "/home/account/name", "How your name appears": the mode of
// each place (classmates, chat, leaderboards), the nickname, the staff lock and the classes
// whose school requires real names.
//
// One change at a time (refused while `saving`, and while the choices are locked). A change
// sends only what it changes. A refused nickname shows under the field; any other failure is
// an error notice, and after a 409 the settings are read again quietly, so the lock shows.
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/name_visibility_dto.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Clock;
class ServiceRegistry;

class NameVisibilityController : public Controller
{
    Q_OBJECT
public:
    static inline const QString fullMode = QStringLiteral("FULL");
    static inline const QString firstInitialMode = QStringLiteral("FIRST_INITIAL");
    static inline const QString nicknameMode = QStringLiteral("NICKNAME");
    static inline const QString hiddenMode = QStringLiteral("HIDDEN");
    static inline const QString nicknameSaved = QStringLiteral("Nickname saved.");
    static inline const QString nicknameCleared = QStringLiteral("Nickname cleared.");
    static constexpr int nicknameMaxLength = 30;

    struct Deps
    {
        std::function<QCoro::Task<qm::api::NameVisibilityDto>()> get;
        std::function<QCoro::Task<qm::api::NameVisibilityDto>(NameVisibilityService::Update)> update;
        std::function<QCoro::Task<>()> markNudgeSeen;
        // The signed-in user's display name.
        std::function<std::optional<QString>()> displayName;
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> error;
        Clock* clock = nullptr;

        static Deps fromRegistry(ServiceRegistry& registry);
    };

    explicit NameVisibilityController(Deps deps);

private:
    Deps _deps; // first: the computed values below read it as they are built
    // Moves whenever an answer was applied, so the lock is judged against the time of then.
    Rx<int> _ticks{0};

public:
    Rx<bool> loading{true};
    Rx<std::optional<QString>> loadError{std::nullopt};
    Rx<std::optional<qm::api::NameVisibilityDto>> settings{std::nullopt};
    Rx<bool> saving{false};
    Rx<std::optional<QString>> nicknameError{std::nullopt};
    // The nickname field's text; the page edits it, answers replace it.
    Rx<QString> nicknameField{QString()};

    Computed<std::optional<QDateTime>> lockedUntil;
    Computed<bool> locked;
    Computed<std::optional<QString>> lockNotice;
    Computed<QStringList> realNamesNotices;

    std::optional<QString> modeFor(NameContext place) const;
    std::optional<QString> previewFor(NameContext place) const;
    // The modes offered in a place, in the page's order.
    static QStringList modesOffered(NameContext place);
    static QString modeLabel(const QString& mode);
    static QString placeName(NameContext place);

    void onInit() override;

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> setMode(NameContext place, QString mode);
    [[nodiscard]] Job<> saveNickname();

    void reload() { launch(load()); }
    void chooseMode(NameContext place, const QString& mode) { launch(setMode(place, mode)); }
    void submitNickname() { launch(saveNickname()); }

private:
    void apply(const qm::api::NameVisibilityDto& answer);
    [[nodiscard]] Job<> save(NameVisibilityService::Update change, bool nicknameChange);
    [[nodiscard]] Job<> reloadQuietly();
    QDateTime now() const;
};

} // namespace qm
