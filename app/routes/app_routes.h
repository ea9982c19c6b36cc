#pragma once
// Routes: how the application's paths are spelled. Path constants for the routes, builders for
// parameterised paths (added with the screens that open them), and isSignedOutRoute.
#include <QString>

namespace qm {

class Routes
{
public:
    static inline const QString login = QStringLiteral("/login");
    static inline const QString review = QStringLiteral("/review");
    static inline const QString reviewSession = QStringLiteral("/review/session");
    static inline const QString home = QStringLiteral("/home");
    static inline const QString homeFeed = QStringLiteral("/home/feed");
    static inline const QString unknownLink = QStringLiteral("/unknown-link");

    // Whether a signed-out device may stay on `path` (a query is ignored): "/login",
    // "/review" and everything under "/review/".
    static bool isSignedOutRoute(const QString& path);
};

} // namespace qm
