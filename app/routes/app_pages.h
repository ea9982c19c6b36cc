#pragma once
// The route table of the application and the entry that takes every path no route matches.
//
//   auto table = qm::AppPages::table();           // the 174 routes, then the unknown-link entry
//   navigator->replaceAll(qm::AppPages::initialRoute);
//
// Every route of Routes::patterns() is in the table, in that order, with its guards:
// - no sign-in guard on the start, lock, sign-in, registration, e-mail, password, review and
//   invite routes and on eleven routes under "/home" (account, privacy, wallet, the five
//   study-plan pages, the two provider pages, enrolments);
// - the chat-policy guard after the sign-in guard on the four chat routes other than the
//   policy and storage pages;
// - a feature gate on seven routes (after the sign-in guard, alone on "/home/wallet").
// An entry whose screen has not been built yet has no view: matching skips it and its path
// opens the unknown-link page. The unknown-link entry itself never runs guards.
#include "platform/state/router.h"

#include <QString>

#include <memory>
#include <vector>

namespace qm {

class ServiceRegistry;

struct AppPages
{
    static constexpr const char* initialRoute = "/splash";

    // The kinds of guard lists the table uses, for tests and diagnostics.
    enum class GuardKind { signIn, chatPolicy, featureGate };

    // `switches`: where the feature gates read their switches (null: the process registry).
    static std::vector<RouteEntry> routes(ServiceRegistry* switches = nullptr);
    static RouteEntry unknownLink();
    static std::shared_ptr<const RouteTable> table();

    // The kinds of an entry's guards, in list order.
    static std::vector<GuardKind> guardKinds(const RouteEntry& entry);
};

} // namespace qm
