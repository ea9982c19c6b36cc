#include "app/features/account/controllers/avatar_builder_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/organisation/people/profile_service.h"
#include "app/core/people/person_avatar.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

#include <limits>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcBuilder, "AvatarBuilderController")

const QString kBuilderSkin = QStringLiteral("skin");
const QString kBuilderTop = QStringLiteral("top");
const QString kBuilderBackground = QStringLiteral("background");
const QString kBuilderHeadwear = QStringLiteral("headwear");
const QString kBuilderOutfit = QStringLiteral("outfit");
const QString kBuilderPlain = QStringLiteral("plain");
const QString kBuilderHijab = QStringLiteral("hijab");
const QString kBuilderGele = QStringLiteral("gele");
const QString kBuilderPending = QStringLiteral("PENDING");
const QString kBuilderDone = QStringLiteral("DONE");
const QString kBuilderDeclined = QStringLiteral("DECLINED");
const QString kBuilderUnsafe = QStringLiteral("UNSAFE");
const QString kBuilderNotAboutAppearance = QStringLiteral("NOT_ABOUT_APPEARANCE");

bool builderKeepsHeadwear(const QString& headwear)
{
    return headwear == kBuilderHijab || headwear == kBuilderGele;
}

std::optional<AvatarParts::Value> builderNumberValue(const std::optional<qint64>& value)
{
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return AvatarParts::Value(int(*value));
}

std::optional<AvatarParts::Value> builderTextValue(const std::optional<QString>& value)
{
    if (!value) return std::nullopt;
    return AvatarParts::Value(*value);
}

// The value a spec holds for a slot (none when absent).
std::optional<AvatarParts::Value> builderSpecValue(const qm::api::AvatarSpecDto& spec, const QString& slot)
{
    if (slot == QLatin1String("face")) return builderTextValue(spec.face);
    if (slot == kBuilderSkin) return builderNumberValue(spec.skin);
    if (slot == QLatin1String("hair")) return builderTextValue(spec.hair);
    if (slot == QLatin1String("hairColour")) return builderTextValue(spec.hairColour);
    if (slot == QLatin1String("eyes")) return builderTextValue(spec.eyes);
    if (slot == QLatin1String("mood")) return builderTextValue(spec.mood);
    if (slot == QLatin1String("glasses")) return builderTextValue(spec.glasses);
    if (slot == kBuilderHeadwear) return builderTextValue(spec.headwear);
    if (slot == QLatin1String("prop")) return builderTextValue(spec.prop);
    if (slot == kBuilderOutfit) return builderTextValue(spec.outfit);
    if (slot == kBuilderTop) return builderNumberValue(spec.top);
    if (slot == kBuilderBackground) return builderNumberValue(spec.background);
    return std::nullopt;
}

AvatarParts builderRestamped(const AvatarParts& parts) { return parts.withVersion(parts.lowestVersion()); }

QString builderJoinedWords(const QStringList& words)
{
    if (words.size() <= 1) return words.join(QString());
    return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + words.last();
}

QString builderErrorSentence(std::exception_ptr failure) { return ApiErrorMapper::map(failure).message; }

} // namespace

std::optional<DressUpTheme> DressUpTheme::of(const qm::api::AvatarThemeDto& record)
{
    if (!record.key || !record.spec) return std::nullopt;
    static const QStringList order{
        QStringLiteral("face"),     QStringLiteral("hair"),   QStringLiteral("hairColour"),
                                                                             QStringLiteral("eyes"),     QStringLiteral("mood"),   QStringLiteral("glasses"),
                                                                                                                                                  QStringLiteral("headwear"), QStringLiteral("outfit"), QStringLiteral("prop")};
    DressUpTheme theme;
    theme.key = *record.key;
    theme.label = record.label.value_or(*record.key);
    for (const QString& slot : order) {
        const auto value = builderSpecValue(*record.spec, slot);
        if (AvatarBuilderController::usable(slot, value))
            theme.parts.append({slot, std::get<QString>(*value)});
    }
    if (theme.parts.isEmpty()) return std::nullopt;
    return theme;
}

AvatarBuilderController::Deps AvatarBuilderController::Deps::fromRegistry(ServiceRegistry* registry,
                                                                          Navigator* navigator, Clock* clock)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto profile = where.find<ProfileService>();
    Deps deps;
    deps.me = [profile] { return profile->me(); };
    deps.parts = [profile] { return profile->parts(); };
    deps.setBuilt = [profile](qm::api::AvatarSpecDto spec) { return profile->setBuilt(std::move(spec)); };
    deps.describe = [profile](QString text) { return profile->describe(std::move(text)); };
    deps.describeResult = [profile](QString jobId) { return profile->describeResult(std::move(jobId)); };
    deps.backWithResult = [navigator](const QVariant& result) {
        NavigationService(navigator).backWithResult(result);
    };
    deps.clock = clock;
    return deps;
}

AvatarBuilderController::AvatarBuilderController(Deps deps) : _deps(std::move(deps))
{
    Clock* clock = _deps.clock ? _deps.clock : &Clock::instance();
    wait = [clock](std::chrono::milliseconds delay) { return clock->sleep(delay); };
}

void AvatarBuilderController::onInit() { load(); }

void AvatarBuilderController::onClose() { describeText.set(QString()); }

void AvatarBuilderController::load()
{
    launch(loadJob(), lcBuilder(), QStringLiteral("loading the builder"));
}

Job<> AvatarBuilderController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    _appliedTheme.reset();
    _themeBefore.clear();
    _keptOutfit.reset();
    themeKey.set(std::nullopt);
    themeNote.set(std::nullopt);
    try {
        auto reading = _deps.me();
        const std::optional<qm::api::UserProfile> profile = co_await std::move(reading);
        displayName.set(profile ? profile->displayName : std::nullopt);
        std::optional<AvatarParts> built;
        if (profile && profile->avatar) built = PersonAvatar::builtOf(*profile->avatar);
        parts.set(built ? knownOnly(*built) : AvatarParts{});

        auto offered = _deps.parts();
        const qm::api::AvatarPartsDto dto = co_await std::move(offered);
        readOptions(dto);
    } catch (...) {
        error.set(builderErrorSentence(std::current_exception()));
    }
    loading.set(false);
}

void AvatarBuilderController::readOptions(const qm::api::AvatarPartsDto& dto)
{
    QMap<QString, QList<Value>> read;
    QHash<QString, QHash<QString, QString>> labels;
    for (const auto& record : dto.slots_.value_or(std::vector<qm::api::AvatarSlotDto>{})) {
        const QString name = record.slot.value_or(QString());
        if (name.isEmpty() || AvatarParts::isNumberSlot(name)) continue;
        const QStringList known = AvatarParts::optionsOf(name);
        if (known.isEmpty()) continue; // not one of the nine text slots
        QList<Value>& values = read[name];
        for (const auto& option : record.options.value_or(std::vector<qm::api::AvatarOptionDto>{})) {
            if (!option.key || !known.contains(*option.key)) continue;
            values.append(*option.key);
            labels[name].insert(*option.key, option.label.value_or(*option.key));
        }
    }

    QList<Value>& tones = read[kBuilderSkin];
    for (const auto& tone : dto.skinTones.value_or(std::vector<qm::api::AvatarToneDto>{})) {
        if (!tone.index || *tone.index < 0 || *tone.index >= skinCount) continue;
        const int index = int(*tone.index);
        tones.append(index);
        labels[kBuilderSkin].insert(QString::number(index), tone.label.value_or(QStringLiteral("Skin tone ") + QString::number(index + 1)));
    }

    const int colours = int(std::clamp<qint64>(dto.colours.value_or(colourCount), 0, colourCount));
    for (const QString& slot : {kBuilderTop, kBuilderBackground}) {
        QList<Value>& values = read[slot];
        for (int i = 0; i < colours; ++i) {
            values.append(i);
            labels[slot].insert(QString::number(i), QStringLiteral("Colour ") + QString::number(i + 1));
        }
    }

    std::vector<DressUpTheme> looks;
    for (const auto& record : dto.themes.value_or(std::vector<qm::api::AvatarThemeDto>{}))
        if (auto theme = DressUpTheme::of(record)) looks.push_back(std::move(*theme));

    _labels = std::move(labels);
    const QString outfit = parts.peek().outfit;
    _keptOutfit = (outfit != kBuilderPlain && !read.contains(kBuilderOutfit)) ? std::optional<QString>(outfit)
                                                                              : std::nullopt;
    options.set(std::move(read));
    themes.set(std::move(looks));
}

QStringList AvatarBuilderController::slotsShown() const
{
    const bool outfitShown =
        (!themes().empty() && options().contains(kBuilderOutfit)) || _keptOutfit.has_value();
    QStringList shown;
    for (const QString& name : AvatarParts::slotNames())
        if (name != kBuilderOutfit || outfitShown) shown.append(name);
    return shown;
}

QList<AvatarBuilderController::Value> AvatarBuilderController::optionsOf(const QString& slotName) const
{
    const auto& all = options();
    const auto found = all.constFind(slotName);
    if (found != all.constEnd()) return *found;
    if (slotName == kBuilderOutfit && _keptOutfit) return {Value(kBuilderPlain), Value(*_keptOutfit)};
    return {};
}

QString AvatarBuilderController::labelOf(const QString& slotName, const Value& value) const
{
    const QString text = valueText(value);
    const auto labels = _labels.constFind(slotName);
    if (labels != _labels.constEnd()) {
        const auto label = labels->constFind(text);
        if (label != labels->constEnd()) return *label;
    }
    return plainLabel(text);
}

QString AvatarBuilderController::plainLabel(const QString& value)
{
    QString shown = value;
    shown.replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
    return shown;
}

QString AvatarBuilderController::valueText(const Value& value)
{
    if (const int* number = std::get_if<int>(&value)) return QString::number(*number);
    return std::get<QString>(value);
}

bool AvatarBuilderController::usable(const QString& slotName, const std::optional<Value>& value)
{
    if (!value) return false;
    if (slotName == kBuilderSkin) {
        const int* number = std::get_if<int>(&*value);
        return number && *number >= 0 && *number < skinCount;
    }
    if (slotName == kBuilderTop || slotName == kBuilderBackground) {
        const int* number = std::get_if<int>(&*value);
        return number && *number >= 0 && *number < colourCount;
    }
    const QString* text = std::get_if<QString>(&*value);
    return text && AvatarParts::optionsOf(slotName).contains(*text);
}

bool AvatarBuilderController::isNewPart(const QString& slotName, const Value& value)
{
    const QString* text = std::get_if<QString>(&value);
    if (!text) return false;
    for (const auto& [name, values] : AvatarParts::versionTwoParts())
        if (name == slotName) return values.contains(*text);
    return false;
}

AvatarParts AvatarBuilderController::knownOnly(const AvatarParts& source)
{
    AvatarParts clean;
    for (const QString& name : AvatarParts::slotNames()) {
        const Value value = source.valueOf(name);
        if (usable(name, value)) clean = clean.withSlot(name, value);
    }
    return builderRestamped(clean);
}

void AvatarBuilderController::pick(const QString& slotName, const Value& value)
{
    if (saving.peek() || !usable(slotName, value)) return;
    parts.set(builderRestamped(parts.peek().withSlot(slotName, value)));
    saveError.set(std::nullopt);
    themeKey.set(std::nullopt);
    themeNote.set(std::nullopt);
}

void AvatarBuilderController::showSlot(const QString& slotName) { slot.set(slotName); }

AvatarBuilderController::Dressed AvatarBuilderController::dress(const AvatarParts& source,
                                                                const DressUpTheme& theme) const
{
    Dressed result;
    AvatarParts current = source;
    if (_appliedTheme) {
        for (const auto& [name, before] : _themeBefore) {
            const auto put = std::find_if(_appliedTheme->parts.begin(), _appliedTheme->parts.end(),
                                          [&name = name](const auto& entry) { return entry.first == name; });
            if (put != _appliedTheme->parts.end() && current.valueOf(name) == Value(put->second))
                current = current.withSlot(name, before);
        }
    }
    for (const auto& [name, value] : theme.parts) {
        if (name == kBuilderHeadwear && builderKeepsHeadwear(current.headwear)) {
            result.keptHeadwear = current.headwear;
            continue;
        }
        result.replaced.append({name, current.valueOf(name)});
        current = current.withSlot(name, value);
    }
    result.parts = builderRestamped(current);
    return result;
}

AvatarParts AvatarBuilderController::dressedPreview(const AvatarParts& source,
                                                    const DressUpTheme& theme) const
{
    return dress(source, theme).parts;
}

QString AvatarBuilderController::keptNote(const DressUpTheme& theme, const SlotValues& replaced,
                                          const QString& kept) const
{
    const QString word = kept == kBuilderGele ? kBuilderGele : kBuilderHijab;
    if (replaced.isEmpty()) return QStringLiteral("Your ") + word + QStringLiteral(" stays.");
    QStringList words;
    for (const auto& entry : replaced) {
        const auto put = std::find_if(theme.parts.begin(), theme.parts.end(),
                                      [&entry](const auto& p) { return p.first == entry.first; });
        if (put != theme.parts.end()) words.append(labelOf(entry.first, put->second).toLower());
    }
    return theme.label + QStringLiteral(": ") + builderJoinedWords(words) +
                                        QStringLiteral(". Your ") + word + QStringLiteral(" stays.");
}

void AvatarBuilderController::applyTheme(const DressUpTheme& theme)
{
    if (saving.peek()) return;
    const Dressed dressed = dress(parts.peek(), theme);
    parts.set(dressed.parts);
    _appliedTheme = theme;
    _themeBefore = dressed.replaced;
    themeKey.set(theme.key);
    themeNote.set(dressed.keptHeadwear
                      ? std::optional<QString>(keptNote(theme, dressed.replaced, *dressed.keptHeadwear))
                      : std::nullopt);
    saveError.set(std::nullopt);
}

void AvatarBuilderController::save()
{
    if (saving.peek() || describing.peek()) return;
    saving.set(true); // at once, so a second tap in the same turn is ignored
    launch(saveJob(), lcBuilder(), QStringLiteral("saving the avatar"));
}

Job<> AvatarBuilderController::saveJob()
{
    saveError.set(std::nullopt);
    try {
        auto sending = _deps.setBuilt(PersonAvatar::specOf(knownOnly(parts.peek())));
        co_await std::move(sending);
    } catch (...) {
        saveError.set(builderErrorSentence(std::current_exception()));
        saving.set(false);
        co_return;
    }
    saving.set(false);
    // Last: closing the page closes this controller.
    if (_deps.backWithResult) _deps.backWithResult(QVariant(true));
}

void AvatarBuilderController::describe()
{
    const QString text = describeText.peek().trimmed();
    if (text.isEmpty() || describing.peek() || saving.peek()) return;
    if (text.size() > describeMaxLength) {
        describeNote.set(tooLongNote);
        return;
    }
    describing.set(true);
    describeNote.set(std::nullopt);
    launch(describeJob(text), lcBuilder(), QStringLiteral("describing the avatar"));
}

Job<> AvatarBuilderController::describeJob(QString text)
{
    try {
        auto asking = _deps.describe(text);
        qm::api::DescribeAvatarResultDto result = co_await std::move(asking);
        int polls = 0;
        bool gaveUp = false;
        while (result.status.value_or(QString()) == kBuilderPending) {
            const QString jobId = result.jobId.value_or(QString());
            if (jobId.isEmpty() || polls >= describeMaxPolls) {
                describeNote.set(unworkableNote);
                gaveUp = true;
                break;
            }
            auto pause = wait(describePollEvery);
            co_await std::move(pause); // a closed page stops here for good
            auto polling = _deps.describeResult(jobId);
            result = co_await std::move(polling);
            ++polls;
        }
        if (!gaveUp) take(result);
    } catch (...) {
        describeNote.set(builderErrorSentence(std::current_exception()));
    }
    describing.set(false);
}

void AvatarBuilderController::take(const qm::api::DescribeAvatarResultDto& result)
{
    const QString status = result.status.value_or(QString());
    if (status == kBuilderDone) {
        std::optional<QString> kept;
        if (result.spec) kept = applySpec(*result.spec);
        const std::vector<QString> unmatched = result.unmatched.value_or(std::vector<QString>{});
        QStringList sentences;
        if (!unmatched.empty()) {
            QStringList words(unmatched.begin(), unmatched.end());
            sentences.append(QStringLiteral("I couldn't draw: ") +
                words.join(QStringLiteral(", ")) +
                           QStringLiteral(". Try your hair, face, mood or what you're holding."));
        }
        if (kept) sentences.append(QStringLiteral("Your ") + *kept + QStringLiteral(" stays."));
        describeNote.set(sentences.isEmpty() ? std::nullopt
                                             : std::optional<QString>(sentences.join(QLatin1Char(' '))));
        return;
    }
    if (status == kBuilderDeclined) {
        const QString code = result.declinedCode.value_or(QString());
        if (code == kBuilderUnsafe)
            describeNote.set(unsafeNote);
        else if (code == kBuilderNotAboutAppearance)
            describeNote.set(offTopicNote);
        else
            describeNote.set(result.message.value_or(offTopicNote));
        return;
    }
    describeNote.set(result.message.value_or(unworkableNote));
}

std::optional<QString> AvatarBuilderController::applySpec(const qm::api::AvatarSpecDto& spec)
{
    std::optional<QString> kept;
    AvatarParts current = parts.peek();
    const bool looksOffered = !themes.peek().empty();
    for (const QString& name : AvatarParts::slotNames()) {
        const std::optional<Value> value = builderSpecValue(spec, name);
        if (!usable(name, value)) continue;
        if (isNewPart(name, *value)) {
            const auto listed = options.peek().constFind(name);
            if (listed == options.peek().constEnd() || !listed->contains(*value)) continue;
        }
        if (looksOffered && name == kBuilderHeadwear) {
            const QString wanted = std::get<QString>(*value);
            if (wanted != current.headwear && builderKeepsHeadwear(current.headwear) &&
                !builderKeepsHeadwear(wanted)) {
                kept = current.headwear;
                continue;
            }
        }
        current = current.withSlot(name, *value);
    }
    parts.set(builderRestamped(current));
    themeKey.set(std::nullopt);
    themeNote.set(std::nullopt);
    return kept;
}

} // namespace qm
