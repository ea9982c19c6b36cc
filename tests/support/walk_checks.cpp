#include "walk_checks.h"

#include <QRegularExpression>

#include <cstdio>
#include <set>

namespace qm::test {

namespace {

// An ellipsis standing where a value will be: alone, or apart from the words around it.
const QRegularExpression& placeholderPattern()
{
    static const QRegularExpression pattern(QStringLiteral("(?:^|[\\s:(\\[·])\u2026(?=$|[\\s)\\],.·/])"));
    return pattern;
}

// The names the application shows for a person it was not told the name of, where a name stands:
// a text of its own or its start, after "by " or " · ", and followed by nothing, a separator or
// what the person did ("A student disputed this"). In a sentence ("A student keeps posting…") it
// is what someone wrote.
const QRegularExpression& fallbackPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?:^|\\bby |· )(?:A (?:member|student|coordinator|reviewer|tutor|candidate)|Someone|"
                       "Unnamed(?: tutor)?)(?=$|\\s*[·(:,—–]|\\s+disputed this)"));
    return pattern;
}

const WalkTableGap* openTableGap(WalkRule rule)
{
    for (const WalkTableGap& wide : walkTableGaps())
        if (wide.gap.rule == rule && wide.open()) return &wide;
    return nullptr;
}

QString accountSuffix(std::optional<WalkAccount> account)
{
    return account ? QStringLiteral(" as ") + walkAccountName(*account) : QStringLiteral(" signed out");
}

QString quoted(const QStringList& texts)
{
    QStringList shown;
    for (const QString& text : texts)
        shown << u'"' + text.simplified().left(80) + u'"';
    return shown.join(QStringLiteral(", "));
}

} // namespace

QStringList walkPlaceholders(const QStringList& texts)
{
    QStringList found;
    for (const QString& text : texts)
        if (placeholderPattern().match(text).hasMatch()) found << text;
    return found;
}

QStringList walkFallbackNames(const QStringList& texts)
{
    QStringList found;
    for (const QString& text : texts)
        if (fallbackPattern().match(text).hasMatch()) found << text;
    return found;
}

bool walkNameShown(const QString& name, const QStringList& texts)
{
    const QString wanted = name.simplified();
    if (wanted.isEmpty()) return true;
    for (const QString& text : texts)
        if (text.simplified().contains(wanted)) return true;
    return false;
}

std::vector<WalkFinding> walkFindings(const WalkRoute& row, std::optional<WalkAccount> account,
                                      const WalkPage& page)
{
    std::vector<WalkFinding> findings;
    const QString expected = row.landsOn.isEmpty() ? row.pattern : row.landsOn;
    // A skeleton that stays once every request answered is a placeholder left standing.
    if (page.state == WalkPage::State::loading && page.skeleton && page.requests == 0) {
        findings.push_back(
            {WalkRule::placeholder, QStringLiteral("a skeleton still shows: ") + page.describe()});
        return findings;
    }
    if (page.state != WalkPage::State::finished) {
        findings.push_back({WalkRule::finished, page.describe()});
        return findings;
    }
    if (page.pattern != expected) {
        findings.push_back({WalkRule::finished,
                            QStringLiteral("settled on ") + page.path + QStringLiteral(", not ") + expected});
        return findings;
    }

    if (walkHasNoBackArrow(page.pattern, page.signedIn)) {
        if (page.backArrow)
            findings.push_back(
                {WalkRule::noBackArrow, QStringLiteral("a back arrow on a page that has none")});
    } else if (page.depth > 1 && !page.backArrow) {
        findings.push_back({WalkRule::backArrow, QStringLiteral("no back arrow, pushed over ") +
                                                                QString::number(page.depth - 1) +
                                                                QStringLiteral(" page(s)")});
    }

    if (const QStringList waiting = walkPlaceholders(page.texts); !waiting.isEmpty())
        findings.push_back({WalkRule::placeholder, QStringLiteral("still shows ") + quoted(waiting)});

    const QStringList names = account ? row.namesFor(*account) : row.namesFor(WalkAccount::student);
    QStringList missing;
    for (const QString& name : names)
        if (!walkNameShown(name, page.texts)) missing << name;
    if (!missing.isEmpty())
        findings.push_back({WalkRule::names, QStringLiteral("does not name ") + quoted(missing)});

    if (const QStringList fallbacks = walkFallbackNames(page.texts); !fallbacks.isEmpty())
        findings.push_back(
            {WalkRule::fallbackName, QStringLiteral("a fallback name in ") + quoted(fallbacks)});
    return findings;
}

WalkVerdict::Status WalkVerdict::status() const
{
    if (!failures.empty()) return Status::failed;
    return gaps.empty() ? Status::passed : Status::gap;
}

QString WalkVerdict::describe() const
{
    QStringList parts;
    for (const WalkFinding& failure : failures)
        parts << walkRuleName(failure.rule) + QStringLiteral(": ") + failure.detail;
    for (const auto& [finding, mark] : gaps)
        parts << QStringLiteral("known gap, ") + walkRuleName(finding.rule) +
                                QStringLiteral(": ") + finding.detail +
                                               QStringLiteral(" (") + mark.reason + u')';
    for (const WalkGap& mark : mended)
        parts << QStringLiteral("gap mended, ") + walkRuleName(mark.rule) +
                                QStringLiteral(": remove the mark");
    return parts.join(QStringLiteral("; "));
}

WalkVerdict walkVerdict(const WalkRoute& row, std::optional<WalkAccount> account,
                        const std::vector<WalkFinding>& findings)
{
    WalkVerdict verdict;
    bool finished = true;
    for (const WalkFinding& finding : findings) {
        if (finding.rule == WalkRule::finished) finished = false;
        if (const WalkGap* mark = row.gapFor(finding.rule, account))
            verdict.gaps.push_back({finding, *mark});
        else if (const WalkTableGap* wide = openTableGap(finding.rule))
            verdict.gaps.push_back({finding, wide->gap});
        else
            verdict.failures.push_back(finding);
    }
    // A table's mark whose cause went is said once, with the first verdict after it went.
    static std::set<const WalkTableGap*> saidMended;
    for (const WalkTableGap& wide : walkTableGaps())
        if (!wide.open() && saidMended.insert(&wide).second) verdict.mended.push_back(wide.gap);
    // A page that did not finish was read no further: its other marks are neither kept nor mended.
    const unsigned bit = account ? walkBitOf(*account) : walkEveryone;
    for (const WalkGap& mark : row.gaps) {
        if (!(mark.who & bit) || (!finished && mark.rule != WalkRule::finished)) continue;
        bool failing = false;
        for (const WalkFinding& finding : findings)
            failing = failing || finding.rule == mark.rule;
        if (!failing) verdict.mended.push_back(mark);
    }
    return verdict;
}

WalkSheet::Verdict walkSheetVerdict(const WalkVerdict& verdict)
{
    switch (verdict.status()) {
    case WalkVerdict::Status::passed:
        return WalkSheet::Verdict::passed;
    case WalkVerdict::Status::gap:
        return WalkSheet::Verdict::gap;
    case WalkVerdict::Status::failed:
        break;
    }
    return WalkSheet::Verdict::failed;
}

void WalkReport::add(const QString& route, std::optional<WalkAccount> account, const WalkVerdict& verdict)
{
    const QString where = route + accountSuffix(account);
    for (const auto& [finding, mark] : verdict.gaps)
        std::printf("[ GAP      ] %s: %s: %s (%s)\n", qPrintable(where),
                    qPrintable(walkRuleName(finding.rule)), qPrintable(finding.detail),
                    qPrintable(mark.reason));
    for (const WalkGap& mark : verdict.mended)
        std::printf("[ MENDED   ] %s: %s: gap mended: remove the mark (%s)\n", qPrintable(where),
                    qPrintable(walkRuleName(mark.rule)), qPrintable(mark.reason));
    std::fflush(stdout);
    for (const WalkFinding& failure : verdict.failures)
        _failures << where + QStringLiteral(": ") + walkRuleName(failure.rule) +
                                            QStringLiteral(": ") + failure.detail;
}

void WalkReport::addFailure(const QString& route, std::optional<WalkAccount> account, const QString& what)
{
    _failures << route + accountSuffix(account) + QStringLiteral(": ") + what;
}

} // namespace qm::test
