#pragma once
// NamePolicySwitch: loads and changes whether one space requires real names, for the settings
// pages of a group, a class and an institution; NamePolicySection shows it as a switch with the
// owner's label ("Real names in this class"). The section takes no space without a policy or
// when the policy does not apply to the space.
//
//   NamePolicySwitch names;                 // in the owner's controller
//   names.load(spaceId);                    // after the owner's own load; not waited for
//   new NamePolicySection(&names, u"Real names in this class"_s);
//
// One change at a time (`saving`). A load never overwrites the answer of a change made after
// it started, and an older load's late answer never overwrites a newer one's.
#include "app/core/preferences/feature_switches.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/name_policy_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qm {

class ServiceRegistry;

class NamePolicySwitch
{
public:
    struct Deps
    {
        FeatureSwitch switchOn; // "name_visibility", read on every ask
        std::function<QCoro::Task<qm::api::NamePolicyDto>(QString spaceId)> read;
        std::function<QCoro::Task<qm::api::NamePolicyDto>(QString spaceId, bool required)> write;
        // The sentence for a refused change, given the name of the space above.
        std::function<QString(std::exception_ptr, std::optional<QString>)> explain;

        static Deps fromRegistry(ServiceRegistry& registry);
    };

    // The registered name-visibility service and switch.
    NamePolicySwitch();
    explicit NamePolicySwitch(Deps deps);

    Rx<std::optional<qm::api::NamePolicyDto>> policy;
    Rx<bool> saving{false};
    Rx<std::optional<QString>> error;
    std::optional<QString> spaceId;

    bool required() const;
    bool inherited() const;
    std::optional<qm::api::VaskRefDto> inheritedFrom() const;
    bool canSet() const;
    // While "name_visibility" is on and the loaded policy allows it.
    bool visible() const;
    bool switchOn() const { return bool(_deps.switchOn); }
    // The switch's second line.
    QString subtitle() const;

    void load(std::optional<QString> space);
    void setRequired(bool value);
    [[nodiscard]] Job<> loadJob(std::optional<QString> space);
    [[nodiscard]] Job<> setRequiredJob(bool value);

private:
    Deps _deps;
    quint64 _changes = 0; // answers of a change, counted
    quint64 _loads = 0;
    JobScope _jobs;
};

class NamePolicySection : public QWidget
{
    Q_OBJECT
public:
    NamePolicySection(NamePolicySwitch* policySwitch, const QString& title, QWidget* parent = nullptr);
};

} // namespace qm
