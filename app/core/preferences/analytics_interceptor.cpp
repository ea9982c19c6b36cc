#include "app/core/preferences/analytics_interceptor.h"

#include "app/core/preferences/product_analytics_service.h"

#include <array>

namespace qm {

namespace {

struct EventRule
{
    enum class Test { EndsWith, Contains };
    const char* method;
    Test test;
    const char* pattern;
    const char* event;

    bool matches(const QByteArray& upperMethod, const QString& path) const
    {
        if (upperMethod != method) return false;
        const QString text = QString::fromLatin1(pattern);
        return test == Test::EndsWith ? path.endsWith(text) : path.contains(text);
    }
};

using RuleTest = EventRule::Test;
constexpr std::array<EventRule, 7> rules{{
    {"POST", RuleTest::EndsWith, "/auth/register", "signup_completed"},
    {"POST", RuleTest::EndsWith, "/complete-upload", "resource_uploaded"},
    {"POST", RuleTest::Contains, "/bank", "generation_requested"},
    {"POST", RuleTest::EndsWith, "/submit", "test_submitted"},
    {"POST", RuleTest::EndsWith, "/attempts", "test_started"},
    {"POST", RuleTest::EndsWith, "/groups/join", "invite_accepted"},
    {"POST", RuleTest::EndsWith, "/groups", "group_created"},
}};

} // namespace

AnalyticsInterceptor::AnalyticsInterceptor(std::shared_ptr<ProductAnalyticsService> analytics)
    : _analytics(std::move(analytics))
{}

std::optional<QString> AnalyticsInterceptor::eventFor(const QByteArray& method, const QString& path)
{
    const QByteArray upper = method.toUpper();
    for (const EventRule& rule : rules) {
        if (rule.matches(upper, path)) return QString::fromLatin1(rule.event);
    }
    return std::nullopt;
}

QCoro::Task<HttpHookStep> AnalyticsInterceptor::onResponse(qm::api::RawResponse response,
                                                           qm::api::ApiRequest request, HttpHookChain*)
{
    if (response.statusCode >= 200 && response.statusCode <= 299 && _analytics) {
        // The request path never carries the query (that is kept apart in request.query).
        if (auto event = eventFor(request.method, request.path)) _analytics->capture(*event);
    }
    co_return HttpHookStep::next();
}

} // namespace qm
