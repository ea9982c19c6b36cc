// The real-names switch of a space: nothing read while "name_visibility" is off, hidden when the
// policy does not apply, an inherited policy shown locked with the space above named, a refused
// change explained, one change at a time, and a load never overwriting a later change's answer.
#include "app/core/shared_ui/name_policy_switch.h"
#include "pending_answer.h"
#include "spaces_rig.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>

namespace {

using qm::NamePolicySwitch;
using qm::api::NamePolicyDto;

NamePolicyDto policyOf(bool required, bool canSet, bool allowed,
                       std::optional<QString> inheritedName = std::nullopt, bool inherited = false)
{
    NamePolicyDto p;
    p.realNamesRequired = required;
    p.canSet = canSet;
    p.allowed = allowed;
    if (inherited) {
        qm::api::VaskRefDto ref;
        ref.spaceId = QStringLiteral("above");
        ref.name = std::move(inheritedName);
        p.inheritedFrom = ref;
    }
    return p;
}

QCoro::Task<NamePolicyDto> waitPolicy(QCoro::Task<NamePolicyDto> inner)
{
    co_return co_await std::move(inner);
}

class NamePolicyRig : public qm::test::SpacesScreens
{
protected:
    NamePolicySwitch::Deps deps(bool on = true)
    {
        NamePolicySwitch::Deps d;
        d.switchOn = on;
        d.read = [this](QString id) { return waitPolicy(reads.ask(id)); };
        d.write = [this](QString id, bool value) {
            return waitPolicy(writes.ask(id + (value ? QStringLiteral("=on") : QStringLiteral("=off"))));
        };
        d.explain = [this](std::exception_ptr, std::optional<QString> place) {
            explainedFor = place;
            return QStringLiteral("Only the school or provider that runs this class can change this.");
        };
        return d;
    }
    qm::test::PendingAnswers<NamePolicyDto> reads;
    qm::test::PendingAnswers<NamePolicyDto> writes;
    std::optional<QString> explainedFor;
};

TEST_F(NamePolicyRig, WithTheSwitchOffNothingIsRead)
{
    NamePolicySwitch names(deps(false));
    names.load(QStringLiteral("s-1"));
    screen.settle();
    EXPECT_EQ(reads.count(), 0u);
    EXPECT_FALSE(names.visible());
}

TEST_F(NamePolicyRig, APolicyThatDoesNotApplyIsHidden)
{
    NamePolicySwitch names(deps());
    names.load(QStringLiteral("s-1"));
    reads.answer(0, policyOf(false, true, false));
    ASSERT_TRUE(screen.waitUntil([&] { return names.policy().has_value(); }));
    EXPECT_FALSE(names.visible());
    EXPECT_TRUE(names.canSet());
}

TEST_F(NamePolicyRig, AnInheritedPolicyIsLockedAndNamesTheSpaceAbove)
{
    NamePolicySwitch names(deps());
    names.load(QStringLiteral("s-1"));
    reads.answer(0, policyOf(true, true, true, QStringLiteral("Lagos Model College"), true));
    ASSERT_TRUE(screen.waitUntil([&] { return names.policy().has_value(); }));
    EXPECT_FALSE(names.canSet());
    EXPECT_EQ(names.subtitle(), QStringLiteral("Required by Lagos Model College \u2014 change it there."));
    NamePolicySwitch unnamed(deps());
    unnamed.load(QStringLiteral("s-2"));
    reads.answer(1, policyOf(true, true, true, std::nullopt, true));
    ASSERT_TRUE(screen.waitUntil([&] { return unnamed.policy().has_value(); }));
    EXPECT_EQ(unnamed.subtitle(),
              QStringLiteral("Required by a class or school above this one \u2014 change it there."));
}

TEST_F(NamePolicyRig, ARefusedChangeIsExplainedAndOneChangeRunsAtATime)
{
    NamePolicySwitch names(deps());
    names.load(QStringLiteral("s-1"));
    reads.answer(0, policyOf(false, true, true));
    ASSERT_TRUE(screen.waitUntil([&] { return names.policy().has_value(); }));
    names.setRequired(true);
    names.setRequired(true);
    screen.settle();
    EXPECT_EQ(writes.count(), 1u);
    EXPECT_EQ(writes.asked(0), QStringLiteral("s-1=on"));
    writes.fail(0);
    ASSERT_TRUE(screen.waitUntil([&] { return !names.saving(); }));
    EXPECT_EQ(names.error(),
              QStringLiteral("Only the school or provider that runs this class can change this."));
    EXPECT_FALSE(names.required());
}

TEST_F(NamePolicyRig, ALoadNeverOverwritesALaterChange)
{
    NamePolicySwitch names(deps());
    names.load(QStringLiteral("s-1"));
    reads.answer(0, policyOf(false, true, true));
    ASSERT_TRUE(screen.waitUntil([&] { return names.policy().has_value(); }));
    names.load(QStringLiteral("s-1")); // a reload, still waiting
    names.setRequired(true);
    screen.settle();
    writes.answer(0, policyOf(true, true, true));
    ASSERT_TRUE(screen.waitUntil([&] { return names.required(); }));
    reads.answer(1, policyOf(false, true, true)); // the reload's late answer
    screen.settle();
    EXPECT_TRUE(names.required());
}

TEST_F(NamePolicyRig, TheSectionShowsTheSwitch)
{
    signIn();
    NamePolicySwitch names(deps());
    names.load(QStringLiteral("s-1"));
    reads.answer(0, policyOf(true, true, true));
    ASSERT_TRUE(screen.waitUntil([&] { return names.policy().has_value(); }));
    auto* section = new qm::NamePolicySection(&names, QStringLiteral("Real names in this class"));
    section->resize(560, 200);
    section->show();
    screen.settle();
    EXPECT_TRUE(section->isVisible());
    auto* toggle = section->findChild<QAbstractButton*>(QStringLiteral("name-policy-switch"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(toggle->isEnabled());
    delete section;
}

} // namespace
