#pragma once
// AvatarBuilderController: the avatar builder ("/home/account/profile/build"). It loads the
// user's built avatar and the parts the service offers, lets the user pick a value per slot, try
// ready-made dress-up looks and describe themselves in a sentence (when the describe switch was
// on as the page opened), and saves the built avatar, closing the page with `true`.
//
//   auto builder = std::make_shared<qm::AvatarBuilderController>(
//       qm::AvatarBuilderController::Deps::fromRegistry(&registry, navigator, &clock));
//   builder->pick(u"hair"_s, u"locs"_s);       // ignored while saving
//   builder->applyTheme(builder->themes().front());
//   builder->save();                          // PUT /api/v1/users/me/avatar, then back with true
//
// Values the builder does not know (a part from a newer service, a saved avatar with a retired
// part) are never sent back: knownOnly() replaces them with the default avatar's values. Nothing
// is stored on the device; leaving without "Save" drops the edited avatar.
#include "avatar/avatar_parts.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/avatar_parts_dto.h"
#include "quillmere_api_client/model/avatar_spec_dto.h"
#include "quillmere_api_client/model/avatar_theme_dto.h"
#include "quillmere_api_client/model/describe_avatar_result_dto.h"
#include "quillmere_api_client/model/user_profile.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class Clock;
class Navigator;
class ServiceRegistry;

// A ready-made look: the slots it sets (never skin, top or background), in its own order.
struct DressUpTheme
{
    QString key;
    QString label;
    QList<std::pair<QString, QString>> parts;

    bool operator==(const DressUpTheme&) const = default;

    // None without a key or a spec, or when no usable value remains.
    static std::optional<DressUpTheme> of(const qm::api::AvatarThemeDto& record);
};

class AvatarBuilderController : public Controller
{
    Q_OBJECT
public:
    using Value = AvatarParts::Value;
    using SlotValues = QList<std::pair<QString, Value>>;

    static constexpr int skinCount = 8;
    static constexpr int colourCount = 12;
    static constexpr int describeMaxLength = 200; // UTF-16 code units
    static constexpr int describeMaxPolls = 20;
    static constexpr std::chrono::milliseconds describePollEvery{1500};

    static inline const QString tooLongNote =
        QStringLiteral("That is a little long. Keep it to 200 letters, or fewer emoji.");
    static inline const QString unworkableNote =
        QStringLiteral("Couldn't work that out. Pick the parts yourself.");
    static inline const QString unsafeNote =
        QStringLiteral("Let's keep it about how you look and what you study.");
    static inline const QString offTopicNote =
        QStringLiteral("Tell me about your hair, face, mood or what you're holding.");

    struct Deps
    {
        std::function<QCoro::Task<std::optional<qm::api::UserProfile>>()> me;
        std::function<QCoro::Task<qm::api::AvatarPartsDto>()> parts;
        std::function<QCoro::Task<qm::api::UserProfile>(qm::api::AvatarSpecDto)> setBuilt;
        std::function<QCoro::Task<qm::api::DescribeAvatarResultDto>(QString)> describe;
        std::function<QCoro::Task<qm::api::DescribeAvatarResultDto>(QString)> describeResult;
        std::function<void(const QVariant&)> backWithResult;
        // Whether the describe card is offered, read once as the page opens.
        bool describeEnabled = false;
        Clock* clock = nullptr; // the page's clock (the process clock when null)

        // ProfileService of the registry, the navigator's back with a result.
        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator, Clock* clock);
    };

    explicit AvatarBuilderController(Deps deps);

    // --- State
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<bool> saving{false};
    Rx<std::optional<QString>> saveError;
    Rx<std::optional<QString>> displayName;
    Rx<AvatarParts> parts;
    Rx<QString> slot{QStringLiteral("face")};
    Rx<QMap<QString, QList<Value>>> options;
    Rx<std::vector<DressUpTheme>> themes;
    Rx<std::optional<QString>> themeKey;
    Rx<std::optional<QString>> themeNote;
    // The describe card.
    Rx<QString> describeText;
    Rx<bool> describing{false};
    Rx<std::optional<QString>> describeNote;
    // The wait between polls of a description job; replaceable (tests).
    std::function<QCoro::Task<>(std::chrono::milliseconds)> wait;

    bool describeEnabled() const { return _deps.describeEnabled; }

    // --- Operations
    void onInit() override;
    void onClose() override;
    void load();
    void pick(const QString& slot, const Value& value);
    void showSlot(const QString& slot);
    void applyTheme(const DressUpTheme& theme);
    void save();
    void describe();

    // Slots that get a chip, in the fixed order.
    QStringList slotsShown() const;
    // Values listed for a slot.
    QList<Value> optionsOf(const QString& slot) const;
    QString labelOf(const QString& slot, const Value& value) const;
    // An option's own words when the service gives none: "short-natural" reads "Short natural".
    static QString plainLabel(const QString& value);
    // What a look would make of `parts` (the dressed avatar), without applying it.
    AvatarParts dressedPreview(const AvatarParts& parts, const DressUpTheme& theme) const;

    static AvatarParts knownOnly(const AvatarParts& parts);
    static bool usable(const QString& slot, const std::optional<Value>& value);
    // Whether a value is one of the newer parts of its slot.
    static bool isNewPart(const QString& slot, const Value& value);
    // The value as text: indexes as decimal numbers.
    static QString valueText(const Value& value);

private:
    struct Dressed
    {
        std::optional<QString> keptHeadwear;
        AvatarParts parts;
        SlotValues replaced;
    };

    [[nodiscard]] Job<> loadJob();
    [[nodiscard]] Job<> saveJob();
    [[nodiscard]] Job<> describeJob(QString text);
    void readOptions(const qm::api::AvatarPartsDto& dto);
    Dressed dress(const AvatarParts& parts, const DressUpTheme& theme) const;
    QString keptNote(const DressUpTheme& theme, const SlotValues& replaced, const QString& kept) const;
    void take(const qm::api::DescribeAvatarResultDto& result);
    std::optional<QString> applySpec(const qm::api::AvatarSpecDto& spec);

    Deps _deps;
    QHash<QString, QHash<QString, QString>> _labels;
    std::optional<DressUpTheme> _appliedTheme;
    SlotValues _themeBefore;
    std::optional<QString> _keptOutfit;
};

} // namespace qm
