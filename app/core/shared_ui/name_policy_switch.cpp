#include "app/core/shared_ui/name_policy_switch.h"

#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "platform/state/registry.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_label.h"

namespace qm {

NamePolicySwitch::Deps NamePolicySwitch::Deps::fromRegistry(ServiceRegistry& registry)
{
    Deps deps;
    deps.switchOn = FeatureSwitch(nameVisibilityEnabled, &registry);
    if (const auto names = registry.findOrNull<NameVisibilityService>()) {
        deps.read = [names](QString space) { return names->namePolicy(std::move(space)); };
        deps.write = [names](QString space, bool required) {
            return names->setNamePolicy(std::move(space), required);
        };
    }
    deps.explain = [](std::exception_ptr failure, std::optional<QString> place) {
        return NameVisibilityService::explainPolicy(std::move(failure), std::move(place));
    };
    return deps;
}

NamePolicySwitch::NamePolicySwitch() : NamePolicySwitch(Deps::fromRegistry(ServiceRegistry::instance())) {}

NamePolicySwitch::NamePolicySwitch(Deps deps) : _deps(std::move(deps)) {}

bool NamePolicySwitch::required() const { return policy() && policy()->realNamesRequired.value_or(false); }
bool NamePolicySwitch::inherited() const { return policy() && policy()->inheritedFrom.has_value(); }
std::optional<qm::api::VaskRefDto> NamePolicySwitch::inheritedFrom() const
{
    return policy() ? policy()->inheritedFrom : std::nullopt;
}
bool NamePolicySwitch::canSet() const { return policy() && policy()->canSet.value_or(false) && !inherited(); }
bool NamePolicySwitch::visible() const
{
    return _deps.switchOn && policy() && policy()->allowed.value_or(false);
}

QString NamePolicySwitch::subtitle() const
{
    if (inherited()) {
        const auto from = inheritedFrom();
        return QStringLiteral("Required by ") + (from && from->name
                                                     ? *from->name
                                                     : QStringLiteral("a class or school above this one")) +
                                                     QStringLiteral(" \u2014 change it there.");
    }
    return QStringLiteral("Students appear under their real name \u2014 their full name, or first name and initial, as "
                          "each chooses. Nicknames, and hiding on the leaderboard, are off. Staff always see full names.");
}

void NamePolicySwitch::load(std::optional<QString> space) { _jobs.launch(loadJob(std::move(space))); }
void NamePolicySwitch::setRequired(bool value) { _jobs.launch(setRequiredJob(value)); }

Job<> NamePolicySwitch::loadJob(std::optional<QString> space)
{
    spaceId = space;
    error.set(std::nullopt);
    const quint64 mine = ++_loads;
    const quint64 changesBefore = _changes;
    if (!space || !_deps.switchOn || !_deps.read) {
        policy.set(std::nullopt);
        co_return;
    }
    std::optional<qm::api::NamePolicyDto> answer;
    try {
        auto reading = _deps.read(*space);
        answer = co_await std::move(reading);
    } catch (...) {
        answer.reset();
    }
    // A newer load, or a change answered meanwhile, has the later word.
    if (mine != _loads || changesBefore != _changes) co_return;
    policy.set(answer);
}

Job<> NamePolicySwitch::setRequiredJob(bool value)
{
    if (!spaceId || saving.peek() || !canSet() || !_deps.write) co_return;
    saving.set(true);
    error.set(std::nullopt);
    const std::optional<QString> place =
        policy.peek() && policy.peek()->inheritedFrom ? policy.peek()->inheritedFrom->name : std::nullopt;
    try {
        auto writing = _deps.write(*spaceId, value);
        qm::api::NamePolicyDto answer = co_await std::move(writing);
        ++_changes;
        policy.set(answer);
    } catch (...) {
        error.set(_deps.explain ? _deps.explain(std::current_exception(), place) : QString());
    }
    saving.set(false);
}

NamePolicySection::NamePolicySection(NamePolicySwitch* s, const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("name-policy-section"));
    QWidget* divider = layout::divider();
    auto* heading = spacesText(QStringLiteral("Names"), spacesStyle::titleSmall());
    auto* note =
        spacesText(QStringLiteral("Changes here apply straight away."), spacesStyle::bodySmallSecondary());
    auto* toggle = new QMSwitchRow(title, s->subtitle());
    toggle->setObjectName(QStringLiteral("name-policy-switch"));
    toggle->secondaryLabel()->setObjectName(QStringLiteral("name-policy-subtitle"));
    autorun(toggle, [s, toggle] {
        toggle->setSecondary(s->subtitle());
        const bool on = s->required();
        const bool enabled = !s->saving() && s->canSet();
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(on);
        toggle->setEnabled(enabled);
    });
    QObject::connect(toggle, &QAbstractButton::toggled, toggle, [s, toggle](bool value) {
        // The switch shows the stored value until the server answers.
        {
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(s->required());
        }
        s->setRequired(value);
    });
    auto* error = spacesText(QString(), spacesStyle::errorSmall());
    error->setObjectName(QStringLiteral("name-policy-error"));
    bindText(error, [s] { return s->error().value_or(QString()); });
    bindVisible(error, [s] { return s->error().has_value(); });
    layout::Column{divider, heading, note, toggle, error}.spacing(Space::s).attachTo(this);
    bindVisible(this, [s] { return s->visible(); });
    // A switch changed while the section stands reads the policy again (none while it is off).
    followSwitches(
        this, [s] { return std::vector<bool>{s->switchOn()}; },
        [s] {
            if (s->spaceId) s->load(s->spaceId);
        });
}

} // namespace qm
