#include "platform/state/binding.h"
#include "platform/state/controller.h"
#include "platform/state/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qm {
namespace {

std::vector<std::string> gRegistryEvents;

class Greeter
{
public:
    virtual ~Greeter() = default;
    virtual QString greet() const { return QStringLiteral("real"); }
};

class FakeGreeter : public Greeter, public Lifecycle
{
public:
    QString greet() const override { return QStringLiteral("fake"); }
    void onInit() override { gRegistryEvents.push_back("fake:init"); }
    void onClose() override { gRegistryEvents.push_back("fake:close"); }
};

struct PlainValue
{
    int value = 0;
};

class NamedController : public Controller
{
public:
    explicit NamedController(std::string name) : name(std::move(name)) {}
    void onInit() override { gRegistryEvents.push_back(name + ":init"); }
    void onClose() override { gRegistryEvents.push_back(name + ":close"); }
    std::string name;
};

class OtherController : public NamedController
{
public:
    using NamedController::NamedController;
};

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { gRegistryEvents.clear(); }
    ServiceRegistry registry;
};

TEST_F(RegistryTest, FindByTypeAndTagAndFakesUnderTheBaseType)
{
    auto plain = registry.put(std::make_shared<PlainValue>(PlainValue{1}));
    auto tagged = registry.put(std::make_shared<PlainValue>(PlainValue{2}), QStringLiteral("t2"));
    registry.put<Greeter>(std::make_shared<FakeGreeter>());

    EXPECT_EQ(registry.find<PlainValue>()->value, 1);
    EXPECT_EQ(registry.find<PlainValue>(QStringLiteral("t2"))->value, 2);
    EXPECT_EQ(registry.find<Greeter>()->greet(), QStringLiteral("fake"));
    EXPECT_EQ(gRegistryEvents, (std::vector<std::string>{"fake:init"})); // hooks found through the fake
    EXPECT_EQ(registry.findOrNull<PlainValue>(QStringLiteral("nope")), nullptr);
    EXPECT_FALSE(registry.isRegistered<FakeGreeter>()); // registered as Greeter only

    try {
        registry.find<PlainValue>(QStringLiteral("missing-tag"));
        FAIL() << "find of a missing registration must throw";
    } catch (const RegistryError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("PlainValue"), std::string::npos) << text;
        EXPECT_NE(text.find("missing-tag"), std::string::npos) << text;
    }
    EXPECT_THROW(registry.put<PlainValue>(nullptr), RegistryError);
}

TEST_F(RegistryTest, ARegistrationNeverReplacesALiveInstance)
{
    auto first = registry.put(std::make_shared<NamedController>("first"));
    auto second = registry.put(std::make_shared<NamedController>("second"));
    EXPECT_EQ(second, first);
    EXPECT_FALSE(registry.lazyPut<NamedController>([] { return std::make_shared<NamedController>("lazy"); }));
    EXPECT_EQ(registry.find<NamedController>()->name, "first");
    EXPECT_EQ(gRegistryEvents, (std::vector<std::string>{"first:init"}));
}

TEST_F(RegistryTest, LazyRegistrationIsBuiltOnFirstFindOnce)
{
    int built = 0;
    registry.lazyPut<NamedController>([&built] {
        ++built;
        return std::make_shared<NamedController>("lazy");
    });
    EXPECT_TRUE(registry.isRegistered<NamedController>());
    EXPECT_FALSE(registry.isConstructed<NamedController>());
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(gRegistryEvents.empty());

    auto a = registry.find<NamedController>();
    auto b = registry.find<NamedController>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(registry.isConstructed<NamedController>());
    EXPECT_EQ(gRegistryEvents, (std::vector<std::string>{"lazy:init"}));

    // put over a lazy registration builds and returns that one.
    registry.lazyPut<OtherController>([] { return std::make_shared<OtherController>("other-lazy"); });
    EXPECT_EQ(registry.put(std::make_shared<OtherController>("other-put"))->name, "other-lazy");
}

TEST_F(RegistryTest, LazyFactoryFailuresAreClear)
{
    registry.lazyPut<PlainValue>([] { return std::shared_ptr<PlainValue>(); });
    EXPECT_THROW(registry.find<PlainValue>(), RegistryError);

    registry.lazyPut<NamedController>([this] {
        registry.find<NamedController>(); // cycle
        return std::make_shared<NamedController>("never");
    });
    EXPECT_THROW(registry.find<NamedController>(), RegistryError);
    EXPECT_FALSE(registry.isConstructed<NamedController>());

    int attempts = 0;
    registry.lazyPut<OtherController>([&attempts]() -> std::shared_ptr<OtherController> {
        if (++attempts == 1) throw std::runtime_error("first build fails");
        return std::make_shared<OtherController>("retry");
    });
    EXPECT_THROW(registry.find<OtherController>(), std::runtime_error);
    EXPECT_EQ(registry.find<OtherController>()->name, "retry"); // a failed build can be retried
}

TEST_F(RegistryTest, RemovalRunsCloseHookAndPermanentNeedsForce)
{
    auto keep = registry.put(std::make_shared<NamedController>("keep"), {}, true);
    auto temp = registry.put(std::make_shared<OtherController>("temp"));
    Lifetime::Token token = keep->token();

    EXPECT_FALSE(registry.remove<NamedController>());
    EXPECT_TRUE(registry.isRegistered<NamedController>());
    EXPECT_TRUE(registry.remove<OtherController>());
    EXPECT_FALSE(registry.remove<OtherController>());
    EXPECT_TRUE(temp->isClosed());

    EXPECT_TRUE(token.alive());
    EXPECT_TRUE(registry.remove<NamedController>({}, true));
    EXPECT_FALSE(token.alive());
    EXPECT_TRUE(keep->isClosed());
    EXPECT_EQ(gRegistryEvents,
              (std::vector<std::string>{"keep:init", "temp:init", "temp:close", "keep:close"}));

    // A lazy registration never built is removed without hooks.
    registry.lazyPut<NamedController>([] { return std::make_shared<NamedController>("unbuilt"); });
    EXPECT_TRUE(registry.remove<NamedController>());
    EXPECT_EQ(gRegistryEvents.size(), 4u);
}

TEST_F(RegistryTest, ScopeRemovalTakesItsNonPermanentRegistrationsNewestFirst)
{
    registry.put(std::make_shared<NamedController>("global"));
    const auto scope = registry.newScopeId();
    const auto otherScope = registry.newScopeId();
    {
        ScopeGuard guard(registry, scope);
        registry.put(std::make_shared<NamedController>("a"), QStringLiteral("a"));
        registry.lazyPut<NamedController>([] { return std::make_shared<NamedController>("b"); },
                                          QStringLiteral("b"));
        registry.put(std::make_shared<NamedController>("kept"), QStringLiteral("kept"), true);
        registry.put(std::make_shared<NamedController>("c"), QStringLiteral("c"));
        {
            ScopeGuard nested(registry, otherScope);
            registry.put(std::make_shared<NamedController>("other"), QStringLiteral("other"));
        }
        EXPECT_EQ(registry.currentScope(), scope);
    }
    EXPECT_EQ(registry.currentScope(), ServiceRegistry::kNoScope);
    registry.find<NamedController>(QStringLiteral("b")); // built later, still owned by the scope
    gRegistryEvents.clear();

    EXPECT_EQ(registry.constructedInScope(scope).size(), 4u);
    registry.removeScope(scope);
    EXPECT_EQ(gRegistryEvents, (std::vector<std::string>{"c:close", "b:close", "a:close"}));
    EXPECT_TRUE(registry.isRegistered<NamedController>(QStringLiteral("kept")));
    EXPECT_TRUE(registry.isRegistered<NamedController>(QStringLiteral("other")));
    EXPECT_TRUE(registry.isRegistered<NamedController>());
    EXPECT_FALSE(registry.isRegistered<NamedController>(QStringLiteral("a")));

    gRegistryEvents.clear();
    registry.clear();
    EXPECT_EQ(registry.size(), 0);
    EXPECT_EQ(gRegistryEvents, (std::vector<std::string>{"other:close", "kept:close", "global:close"}));
}

TEST_F(RegistryTest, ControllerReadyOnceAndNeverAfterClose)
{
    struct ReadyCounter : Controller
    {
        int ready = 0;
        void onReady() override { ++ready; }
    };
    auto controller = registry.put(std::make_shared<ReadyCounter>());
    controller->markReady();
    controller->markReady();
    EXPECT_EQ(controller->ready, 1);

    auto late = std::make_shared<ReadyCounter>();
    registry.put(late, QStringLiteral("late"));
    bool closedSignal = false;
    QObject::connect(late.get(), &Controller::closed, [&closedSignal] { closedSignal = true; });
    registry.remove<ReadyCounter>(QStringLiteral("late"));
    late->markReady();
    EXPECT_EQ(late->ready, 0);
    EXPECT_TRUE(closedSignal);
    EXPECT_FALSE(late->token().alive());
}

TEST(RegistryInstanceTest, FindControllerUsesTheProcessRegistry)
{
    auto& registry = ServiceRegistry::instance();
    registry.put(std::make_shared<PlainValue>(PlainValue{42}), QStringLiteral("find-controller-test"));
    EXPECT_EQ(findController<PlainValue>(QStringLiteral("find-controller-test"))->value, 42);
    EXPECT_TRUE(registry.remove<PlainValue>(QStringLiteral("find-controller-test")));
    EXPECT_THROW(findController<PlainValue>(QStringLiteral("find-controller-test")), RegistryError);
}

} // namespace
} // namespace qm
