#pragma once
// AnalyticsInterceptor: the hook of the shared HTTP client that turns successful API requests
// into product-analytics events. It sits after the response cache and before the server clock:
//
//   transport->addHook(std::make_shared<qm::AnalyticsInterceptor>(productAnalytics));
//
// Response phase only. For an answer with a status from 200 to 299 it walks the rule table in
// order and captures the event of the first rule whose method (compared in upper case) and
// path test both match; it always passes the answer on unchanged and never fails a request.
//
//   POST  ends with "/auth/register"   signup_completed
//   POST  ends with "/complete-upload" resource_uploaded
//   POST  contains "/bank"             generation_requested
//   POST  ends with "/submit"          test_submitted
//   POST  ends with "/attempts"        test_started
//   POST  ends with "/groups/join"     invite_accepted
//   POST  ends with "/groups"          group_created
#include "app/core/http/http_hook.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ProductAnalyticsService;

class AnalyticsInterceptor : public HttpHook
{
public:
    explicit AnalyticsInterceptor(std::shared_ptr<ProductAnalyticsService> analytics);

    [[nodiscard]] QCoro::Task<HttpHookStep>
    onResponse(qm::api::RawResponse response, qm::api::ApiRequest request, HttpHookChain* chain) override;

    // The event of the first rule matching `method` and `path` (the path without its query);
    // none when no rule matches. The status is not considered here.
    static std::optional<QString> eventFor(const QByteArray& method, const QString& path);

private:
    std::shared_ptr<ProductAnalyticsService> _analytics;
};

} // namespace qm
