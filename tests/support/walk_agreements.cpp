#include "walk_agreements.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace qm::test {

namespace {

QRegularExpression wholeName(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

QString quotedText(const QString& text) { return u'"' + text.simplified().left(80) + u'"'; }

// The first capture of `pattern` in the first text that matches it, with that text.
std::optional<std::pair<qint64, QString>> firstNumber(const QRegularExpression& pattern,
                                                      const QStringList& texts)
{
    for (const QString& text : texts) {
        const QRegularExpressionMatch match = pattern.match(text.simplified());
        if (!match.hasMatch()) continue;
        bool ok = false;
        const qint64 number = match.captured(1).toLongLong(&ok);
        if (ok) return std::pair{number, text};
    }
    return std::nullopt;
}

QString pluralRows(qsizetype n) { return QString::number(n) + (n == 1 ? u" row"_s : u" rows"_s); }

QString readingShown(const WalkCountReading& reading)
{
    if (!reading.read()) return reading.error;
    if (reading.number) return QString::number(*reading.number) + u" (" + reading.shown + u')';
    return reading.shown;
}

} // namespace

WalkCount walkCountText(QString pattern, QString within)
{
    return {.take = WalkCount::Take::text, .pattern = std::move(pattern), .widgets = std::move(within)};
}

WalkCount walkCountRows(QString widgets, QString withText)
{
    return {.take = WalkCount::Take::rows, .widgets = std::move(widgets), .withText = std::move(withText)};
}

WalkCount walkCountSum(QString widgets, QString pattern)
{
    return {.take = WalkCount::Take::sum, .pattern = std::move(pattern), .widgets = std::move(widgets)};
}

WalkCount walkCountNames(QString widgets)
{
    return {.take = WalkCount::Take::names, .widgets = std::move(widgets)};
}

WalkCountReading walkReadCount(const WalkCount& count, const QStringList& texts,
                               const std::vector<WalkShownWidget>& widgets)
{
    WalkCountReading reading;
    const QRegularExpression named = wholeName(count.widgets);
    std::vector<const WalkShownWidget*> matching;
    if (!count.widgets.isEmpty())
        for (const WalkShownWidget& widget : widgets)
            if (named.match(widget.name).hasMatch()) matching.push_back(&widget);
    const QRegularExpression pattern(count.pattern);

    switch (count.take) {
    case WalkCount::Take::text: {
        QStringList where = texts;
        if (!count.widgets.isEmpty()) {
            if (matching.empty()) {
                reading.error = u"no widget named "_s + count.widgets;
                return reading;
            }
            where.clear();
            for (const WalkShownWidget* widget : matching)
                where << widget->texts;
        }
        if (const auto found = firstNumber(pattern, where)) {
            reading.number = found->first;
            reading.shown = quotedText(found->second);
        } else {
            reading.error = u"no text says "_s + count.pattern +
                            (count.widgets.isEmpty() ? QString() : u" in "_s + count.widgets);
        }
        return reading;
    }
    case WalkCount::Take::rows: {
        const QRegularExpression saying(count.withText);
        qint64 rows = 0;
        for (const WalkShownWidget* widget : matching) {
            bool says = count.withText.isEmpty();
            for (const QString& text : widget->texts)
                says = says || saying.match(text.simplified()).hasMatch();
            if (says) ++rows;
        }
        reading.number = rows;
        reading.shown = pluralRows(rows) + u" named "_s + count.widgets +
                        (count.withText.isEmpty() ? QString() : u" saying "_s + count.withText);
        return reading;
    }
    case WalkCount::Take::sum: {
        qint64 sum = 0;
        QStringList parts;
        for (const WalkShownWidget* widget : matching) {
            qint64 number = 0;
            if (count.pattern.isEmpty()) {
                bool ok = false;
                number = widget->texts.isEmpty() ? 0 : widget->texts.front().simplified().toLongLong(&ok);
                if (!ok) number = 0;
            } else if (const auto found = firstNumber(pattern, widget->texts)) {
                number = found->first;
            }
            sum += number;
            parts << QString::number(number);
        }
        reading.number = sum;
        reading.shown =
            (parts.isEmpty() ? u"no widget"_s : parts.join(u" + "_s)) + u" named "_s + count.widgets;
        return reading;
    }
    case WalkCount::Take::names: {
        for (const WalkShownWidget* widget : matching)
            if (!widget->texts.isEmpty()) reading.names << widget->texts.front().simplified();
        reading.shown = reading.names.isEmpty() ? u"nobody"_s : reading.names.join(u", "_s);
        return reading;
    }
    }
    return reading;
}

QString walkCountPagePath(const WalkCountPage& page)
{
    if (!page.path.isEmpty()) return page.path;
    for (const WalkRoute& row : walkRoutes())
        if (row.pattern == page.pattern) return row.path;
    return page.pattern;
}

std::optional<WalkRoute> walkCountPageRow(const WalkCountPage& page)
{
    for (const WalkRoute& row : walkRoutes()) {
        if (row.pattern != page.pattern) continue;
        WalkRoute opened = row;
        opened.path = walkCountPagePath(page);
        // The pair judges counts: the page's own rules are the walk's rows'.
        opened.names.clear();
        opened.gaps.clear();
        return opened;
    }
    return std::nullopt;
}

std::optional<WalkFinding> walkAgreementFinding(const WalkAgreement& pair, const WalkCountReading& stated,
                                                const std::vector<WalkCountReading>& opened)
{
    const QString statedPath = walkCountPagePath(pair.states);
    QStringList unread;
    if (!stated.read()) unread << statedPath + u": "_s + stated.error;
    for (std::size_t i = 0; i < opened.size() && i < pair.opens.size(); ++i)
        if (!opened[i].read()) unread << walkCountPagePath(pair.opens[i]) + u": "_s + opened[i].error;
    if (opened.size() != pair.opens.size()) unread << u"not every page it opens was read"_s;
    if (!unread.isEmpty())
        return WalkFinding{WalkRule::agreement, pair.what + u": could not read "_s + unread.join(u"; "_s)};

    QStringList openedPaths;
    QStringList openedShown;
    for (std::size_t i = 0; i < opened.size(); ++i) {
        openedPaths << walkCountPagePath(pair.opens[i]);
        openedShown << readingShown(opened[i]);
    }
    const QString both = statedPath + u" says "_s + readingShown(stated) + u", "_s +
                         openedPaths.join(u" + "_s) + u" say "_s + openedShown.join(u" + "_s);

    switch (pair.relation) {
    case WalkRelation::same: {
        qint64 total = 0;
        for (const WalkCountReading& reading : opened)
            total += reading.number.value_or(0);
        if (stated.number == total) return std::nullopt;
        QString sum = QString::number(total);
        return WalkFinding{WalkRule::agreement, pair.what + u": "_s +
                                                    QString::number(stated.number.value_or(0)) +
                                                    u" against "_s + sum + u" ("_s + both + u')'};
    }
    case WalkRelation::noneInCommon: {
        QSet<QString> named(stated.names.begin(), stated.names.end());
        QStringList common;
        for (const WalkCountReading& reading : opened)
            for (const QString& name : reading.names)
                if (named.contains(name) && !common.contains(name)) common << name;
        if (common.isEmpty()) return std::nullopt;
        return WalkFinding{WalkRule::agreement,
                           pair.what + u": on both pages: "_s + common.join(u", "_s) + u" ("_s + both + u')'};
    }
    }
    return std::nullopt;
}

WalkRoute walkAgreementRow(const WalkAgreement& pair)
{
    WalkRoute row;
    row.pattern = pair.states.pattern;
    row.path = walkCountPagePath(pair.states);
    row.gaps = pair.gaps;
    return row;
}

QString walkAgreementLine(const WalkAgreement& pair)
{
    const auto side = [](const WalkCountPage& page) {
        QString line = walkAccountName(page.account) + u' ' + walkCountPagePath(page);
        if (!page.says.isEmpty()) line += u" ("_s + page.says + u')';
        return line;
    };
    QStringList opened;
    for (const WalkCountPage& page : pair.opens)
        opened << side(page);
    const QString relation = pair.relation == WalkRelation::same ? u" = "_s : u" shares nobody with "_s;
    return pair.what + u": "_s + side(pair.states) + relation + opened.join(u" + "_s);
}

const std::vector<WalkAgreement>& walkAgreements()
{
    static const std::vector<WalkAgreement> pairs{};
    return pairs;
}

} // namespace qm::test
