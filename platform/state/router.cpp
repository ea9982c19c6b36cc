#include "platform/state/router.h"

#include "platform/state/clock.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QUrl>

namespace qm {

Clock& RouteContext::clock() const { return clockSource ? *clockSource : Clock::instance(); }

namespace {
Q_LOGGING_CATEGORY(lcQmRouter, "qm.router", QtWarningMsg)

QString routerPercentDecode(const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); }

QStringList routerSegments(const QString& path)
{
    QString trimmed = path;
    if (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    return trimmed.split(QLatin1Char('/'));
}
} // namespace

RouteTable::RouteTable() = default;

RouteTable::RouteTable(std::vector<RouteEntry> entries, RouteEntry unknown) : _unknown(std::move(unknown))
{
    for (auto& entry : entries)
        _entries.push_back(std::move(entry));
}

void RouteTable::add(RouteEntry entry) { _entries.push_back(std::move(entry)); }

void RouteTable::setUnknown(RouteEntry entry) { _unknown = std::move(entry); }

QString RouteTable::pathPart(const QString& path)
{
    qsizetype end = path.size();
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query >= 0) end = query;
    const qsizetype fragment = path.indexOf(QLatin1Char('#'));
    if (fragment >= 0 && fragment < end) end = fragment;
    return path.left(end);
}

RouteParams RouteTable::queryParams(const QString& path)
{
    RouteParams params;
    const qsizetype start = path.indexOf(QLatin1Char('?'));
    if (start < 0) return params;
    QString query = path.mid(start + 1);
    const qsizetype fragment = query.indexOf(QLatin1Char('#'));
    if (fragment >= 0) query.truncate(fragment);
    const QStringList pairs = query.split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        QString name = eq < 0 ? pair : pair.left(eq);
        QString value = eq < 0 ? QString() : pair.mid(eq + 1);
        name.replace(QLatin1Char('+'), QLatin1Char(' '));
        value.replace(QLatin1Char('+'), QLatin1Char(' '));
        name = routerPercentDecode(name);
        if (name.isEmpty()) continue;
        params.insert(name, routerPercentDecode(value));
    }
    return params;
}

bool RouteTable::patternMatches(const QString& pattern, const QString& path, RouteParams* pathParams)
{
    const QStringList want = routerSegments(pattern);
    const QStringList have = routerSegments(pathPart(path));
    if (want.size() != have.size()) return false;
    RouteParams captured;
    for (qsizetype i = 0; i < want.size(); ++i) {
        const QString& w = want.at(i);
        const QString& h = have.at(i);
        if (w.startsWith(QLatin1Char(':')) && w.size() > 1) {
            if (h.isEmpty()) return false;
            captured.insert(w.mid(1), routerPercentDecode(h));
        } else if (w != h) {
            return false;
        }
    }
    if (pathParams) *pathParams = std::move(captured);
    return true;
}

std::optional<RouteMatch> RouteTable::match(const QString& path) const
{
    for (const RouteEntry& entry : _entries) {
        if (!entry.isBuilt()) continue;
        RouteParams pathParams;
        if (!patternMatches(entry.pattern, path, &pathParams)) continue;
        RouteMatch found;
        found.entry = &entry;
        found.params = queryParams(path);
        for (auto it = pathParams.cbegin(); it != pathParams.cend(); ++it)
            found.params.insert(it.key(), it.value());
        return found;
    }
    return std::nullopt;
}

ResolvedRoute RouteTable::resolve(const QString& path, const QVariant& arguments) const
{
    ResolvedRoute result;
    result.path = path;
    result.arguments = arguments;
    QStringList chain{path};
    auto openUnknown = [&]() {
        result.entry = &_unknown;
        result.unknown = true;
        result.arguments = QVariant();
        result.params = queryParams(result.path);
        return result;
    };
    for (;;) {
        auto found = match(result.path);
        if (!found) return openUnknown();
        const RouteEntry* entry = found->entry;
        for (const auto& guard : entry->guards) {
            if (!guard) continue;
            const RouteEntry* chosen = guard->onPageCalled(entry);
            if (!chosen) return openUnknown();
            entry = chosen;
        }
        std::optional<QString> next;
        for (const auto& guard : entry->guards) {
            if (!guard) continue;
            next = guard->redirect(result.path);
            if (next) break;
        }
        if (!next) {
            result.entry = entry;
            result.params = std::move(found->params);
            return result;
        }
        chain << *next;
        if (result.redirects >= kMaxRedirects) {
            QStringList logged;
            for (const QString& step : chain)
                logged << loggablePath(step);
            qCWarning(lcQmRouter).noquote() << "redirect loop stopped after" << kMaxRedirects
                                            << "redirects:" << logged.join(QStringLiteral(" -> "));
            return openUnknown();
        }
        ++result.redirects;
        result.path = *next;
        result.arguments = QVariant();
    }
}

QString RouteTable::loggablePath(const QString& path)
{
    static const QStringList secret{QStringLiteral("inviteToken")};
    static const QString invitePrefix = QStringLiteral("/invite/");
    if (path.startsWith(invitePrefix)) {
        // An invite page's own segment is its token: none of it is written down.
        const qsizetype end = path.indexOf(QLatin1Char('?'), invitePrefix.size());
        const QString rest = end < 0 ? QString() : loggablePath(QStringLiteral("/") + path.mid(end)).mid(1);
        return invitePrefix + QStringLiteral("<redacted>") + rest;
    }
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query < 0) return path;
    QStringList pairs = path.mid(query + 1).split(QLatin1Char('&'));
    for (QString& pair : pairs) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        if (secret.contains(name)) pair = name + QStringLiteral("=<redacted>");
    }
    return path.left(query + 1) + pairs.join(QLatin1Char('&'));
}

} // namespace qm
