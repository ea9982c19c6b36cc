#include "app/routes/app_routes.h"

namespace qm {

bool Routes::isSignedOutRoute(const QString& path)
{
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    const QString bare = query < 0 ? path : path.left(query);
    return bare == login || bare == review || bare.startsWith(review + QLatin1Char('/'));
}

} // namespace qm
