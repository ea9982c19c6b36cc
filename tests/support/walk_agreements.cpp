#include "walk_agreements.h"

#include "app/core/navigation/routes.h"
#include "demo_entities.h"

#include <QRegularExpression>
#include <QSet>

#include <tuple>
#include <utility>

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
        const QString captured = match.captured(1);
        if (captured.compare(u"no"_s, Qt::CaseInsensitive) == 0) return std::pair{qint64(0), text};
        bool ok = false;
        // A count grouped in thousands ("2,380") reads as its digits.
        const qint64 number = QString(captured).remove(u',').toLongLong(&ok);
        if (ok) return std::pair{number, text};
    }
    return std::nullopt;
}

// The first capture of `pattern` in the first text that matches it, with that text.
std::optional<std::pair<QString, QString>> firstCapture(const QRegularExpression& pattern,
                                                        const QStringList& texts)
{
    for (const QString& text : texts) {
        const QRegularExpressionMatch match = pattern.match(text.simplified());
        if (match.hasMatch() && !match.captured(1).isEmpty()) return std::pair{match.captured(1), text};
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

WalkCount walkCountTextOrZero(QString pattern, QString within)
{
    WalkCount count = walkCountText(std::move(pattern), std::move(within));
    count.zeroWhenAbsent = true;
    return count;
}

WalkCount walkCountRows(QString widgets, QString withText)
{
    return {.take = WalkCount::Take::rows, .widgets = std::move(widgets), .withText = std::move(withText)};
}

WalkCount walkCountRowsUnder(QString widgets, QString heading)
{
    WalkCount count = walkCountRows(std::move(widgets));
    count.after = std::move(heading);
    return count;
}

WalkCount walkCountSum(QString widgets, QString pattern)
{
    return {.take = WalkCount::Take::sum, .pattern = std::move(pattern), .widgets = std::move(widgets)};
}

WalkCount walkCountNames(QString widgets)
{
    return {.take = WalkCount::Take::names, .widgets = std::move(widgets)};
}

WalkCount walkCountNamesAbove(QString widgets, QString heading)
{
    WalkCount count = walkCountNames(std::move(widgets));
    count.before = std::move(heading);
    return count;
}

WalkCount walkCountWords(QString pattern, QString widgets)
{
    return {.take = WalkCount::Take::words, .pattern = std::move(pattern), .widgets = std::move(widgets)};
}

WalkCount walkCountLargest(QString pattern, QString within)
{
    return {.take = WalkCount::Take::largest, .pattern = std::move(pattern), .widgets = std::move(within)};
}

WalkCountReading walkReadCount(const WalkCount& count, const QStringList& texts,
                               const std::vector<WalkShownWidget>& widgets)
{
    WalkCountReading reading;
    const QRegularExpression named = wholeName(count.widgets);
    const QRegularExpression heading = wholeName(count.after);
    const QRegularExpression nextHeading = wholeName(count.before);
    std::vector<const WalkShownWidget*> matching;
    bool under = count.after.isEmpty();
    if (!count.widgets.isEmpty()) {
        for (const WalkShownWidget& widget : widgets) {
            if (!count.before.isEmpty() && nextHeading.match(widget.name).hasMatch()) break;
            under = under || heading.match(widget.name).hasMatch();
            if (under && named.match(widget.name).hasMatch()) matching.push_back(&widget);
        }
    }
    const QRegularExpression pattern(count.pattern);

    switch (count.take) {
    case WalkCount::Take::text:
    case WalkCount::Take::largest: {
        QStringList where = texts;
        if (!count.widgets.isEmpty()) {
            if (matching.empty() && count.zeroWhenAbsent) {
                reading.number = 0;
                reading.shown = u"no "_s + count.widgets;
                return reading;
            }
            if (matching.empty()) {
                reading.error = u"no widget named "_s + count.widgets;
                return reading;
            }
            where.clear();
            for (const WalkShownWidget* widget : matching)
                where << widget->texts;
        }
        const QString whereNamed = count.widgets.isEmpty() ? QString() : u" in "_s + count.widgets;
        if (count.take == WalkCount::Take::largest) {
            for (const QString& text : where)
                if (const auto found = firstNumber(pattern, {text});
                    found && (!reading.number || found->first > *reading.number)) {
                    reading.number = found->first;
                    reading.shown = u"the largest: "_s + quotedText(found->second);
                }
            if (!reading.number) reading.error = u"no text says "_s + count.pattern + whereNamed;
            return reading;
        }
        auto found = firstNumber(pattern, where);
        if (!found) found = firstNumber(pattern, {where.join(u" | "_s)});
        if (found) {
            reading.number = found->first;
            reading.shown = quotedText(found->second);
        } else if (count.zeroWhenAbsent) {
            reading.number = 0;
            reading.shown = u"nothing says "_s + count.pattern;
        } else {
            reading.error = u"no text says "_s + count.pattern + whereNamed;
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
                        (count.withText.isEmpty() ? QString() : u" saying "_s + count.withText) +
                        (count.after.isEmpty() ? QString() : u" under "_s + count.after) +
                        (count.before.isEmpty() ? QString() : u" above "_s + count.before);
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
            } else if (const auto joined = firstNumber(pattern, {widget->texts.join(u" | "_s)})) {
                number = joined->first; // a row of cells: "Friction | 1 | 1 | 0 | 2"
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
            if (!widget->texts.isEmpty())
                reading.names << widget->texts.front().section(u" · "_s, 0, 0).simplified();
        reading.shown = reading.names.isEmpty() ? u"nobody"_s : reading.names.join(u", "_s);
        return reading;
    }
    case WalkCount::Take::words: {
        // The first capture of the first text that says it, or of the texts read as one line
        // ("B. | key | Ribosome").
        const auto firstWord = [&](const QStringList& from) -> std::optional<std::pair<QString, QString>> {
            if (auto word = firstCapture(pattern, from)) return word;
            return firstCapture(pattern, {from.join(u" | "_s)});
        };
        QStringList shown;
        const auto take = [&](const QStringList& from) {
            const auto word = firstWord(from);
            if (!word || reading.names.contains(word->first)) return;
            reading.names << word->first;
            shown << word->first + u" ("_s + quotedText(word->second) + u')';
        };
        if (count.widgets.isEmpty()) {
            take(texts);
        } else {
            for (const WalkShownWidget* widget : matching)
                take(widget->texts);
        }
        if (reading.names.isEmpty())
            reading.error = u"no text says "_s + count.pattern +
                            (count.widgets.isEmpty() ? QString() : u" in "_s + count.widgets);
        reading.shown = shown.join(u", "_s);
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
        if (!page.switchOff.isEmpty()) opened.switchOff = page.switchOff;
        if (page.arguments) opened.arguments = page.arguments;
        // The pair judges counts: the page's own rules are the walk's rows'.
        opened.names.clear();
        opened.gaps.clear();
        return opened;
    }
    return std::nullopt;
}

QString walkAgreementShown(const WalkAgreement& pair, const WalkCountReading& stated,
                           const std::vector<WalkCountReading>& opened)
{
    QStringList openedPaths;
    QStringList openedShown;
    for (std::size_t i = 0; i < opened.size() && i < pair.opens.size(); ++i) {
        openedPaths << walkCountPagePath(pair.opens[i]);
        openedShown << readingShown(opened[i]);
    }
    return walkCountPagePath(pair.states) + u" says "_s + readingShown(stated) + u", "_s +
           openedPaths.join(u" + "_s) + u" say "_s + openedShown.join(u" + "_s);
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

    const QString both = walkAgreementShown(pair, stated, opened);

    switch (pair.relation) {
    case WalkRelation::same:
    case WalkRelation::atMost: {
        qint64 total = 0;
        for (const WalkCountReading& reading : opened)
            total += reading.number.value_or(0);
        const qint64 number = stated.number.value_or(0);
        if (pair.relation == WalkRelation::same ? number == total : number <= total) return std::nullopt;
        QString sum = QString::number(total);
        return WalkFinding{WalkRule::agreement,
                           pair.what + u": "_s + QString::number(number) +
                               (pair.relation == WalkRelation::same ? u" against "_s : u" over "_s) + sum +
                               u" ("_s + both + u')'};
    }
    case WalkRelation::sameNames: {
        // Each page it opens against the stating page: what only one of the two names.
        const auto only = [](const QStringList& names, const QSet<QString>& other) {
            QStringList missing;
            for (const QString& name : names)
                if (!other.contains(name) && !missing.contains(name)) missing << name;
            return missing;
        };
        const QSet<QString> named(stated.names.begin(), stated.names.end());
        QStringList sides;
        for (std::size_t i = 0; i < opened.size(); ++i) {
            const QSet<QString> theirs(opened[i].names.begin(), opened[i].names.end());
            if (const QStringList mine = only(stated.names, theirs); !mine.isEmpty())
                sides << u"only on "_s + statedPath + u": "_s + mine.join(u", "_s);
            if (const QStringList others = only(opened[i].names, named); !others.isEmpty())
                sides << u"only on "_s + walkCountPagePath(pair.opens[i]) + u": "_s + others.join(u", "_s);
        }
        sides.removeDuplicates();
        if (sides.isEmpty()) return std::nullopt;
        return WalkFinding{WalkRule::agreement,
                           pair.what + u": "_s + sides.join(u"; "_s) + u" ("_s + both + u')'};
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
    case WalkRelation::allAmong: {
        QSet<QString> among;
        for (const WalkCountReading& reading : opened)
            among.unite(QSet<QString>(reading.names.begin(), reading.names.end()));
        QStringList missing;
        for (const QString& name : stated.names)
            if (!among.contains(name) && !missing.contains(name)) missing << name;
        if (missing.isEmpty()) return std::nullopt;
        return WalkFinding{WalkRule::agreement, pair.what + u": not on the pages it opens: "_s +
                                                    missing.join(u", "_s) + u" ("_s + both + u')'};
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
        if (!page.switchOff.isEmpty()) line += u" with "_s + page.switchOff + u" off"_s;
        if (!page.says.isEmpty()) line += u" ("_s + page.says + u')';
        return line;
    };
    QStringList opened;
    for (const WalkCountPage& page : pair.opens)
        opened << side(page);
    QString relation;
    switch (pair.relation) {
    case WalkRelation::same:
        relation = u" = "_s;
        break;
    case WalkRelation::noneInCommon:
        relation = u" shares nobody with "_s;
        break;
    case WalkRelation::allAmong:
        relation = u" names only people of "_s;
        break;
    case WalkRelation::sameNames:
        relation = u" names the same as "_s;
        break;
    case WalkRelation::atMost:
        relation = u" ≤ "_s;
        break;
    }
    // A word is the same on each page; numbers add up.
    return pair.what + u": "_s + side(pair.states) + relation +
           opened.join(pair.relation == WalkRelation::sameNames ? u" and "_s : u" + "_s);
}

namespace {

using R = Routes;

WalkCountPage page(WalkAccount account, const QString& pattern, const QString& path, WalkCount count,
                   const QString& says)
{
    return {account, pattern, path, std::move(count), says};
}

WalkCountPage page(WalkAccount account, const QString& pattern, WalkCount count, const QString& says)
{
    return page(account, pattern, QString(), std::move(count), says);
}

// The pair's disagreement is the demo's, which the demo's developers are mending.
[[maybe_unused]] std::vector<WalkGap> demoData(unsigned who, const QString& what)
{
    return {{WalkRule::agreement, who, u"demo data: "_s + what}};
}

const QString kMechanicsQuestions = u"/home/space/space-phy-ss2/course/course-mech/questions"_s;
const QString kWavesQuestions = u"/home/space/space-phy-ss2/course/course-waves/questions"_s;
const QString kBiologyMembers = u"/home/class/demo-vask-1/members"_s;
// A course's question header: "73 questions · 53 vetted (73%) · …", "No questions yet".
const QString kQuestionsLine = u"^(\\d+|No) questions?"_s;
// A class's card in My Space's My Programmes section (named by its space), not the section's
// other parts.
const QString kProgrammesEntryCard = u"programmes-entry-(?!(join|loading|all|none)$).+"_s;
// The disputes still running, by the status each card shows.
const QString kOpenDispute = u"^(With your tutor|Tutor has ruled|Awaiting approval|Open|With an expert)$"_s;

} // namespace

const std::vector<WalkAgreement>& walkAgreements()
{
    static const std::vector<WalkAgreement> pairs = [] {
        std::vector<WalkAgreement> pairs;
        const WalkAccount student = WalkAccount::student;
        const WalkAccount tutor = WalkAccount::tutor;
        const WalkAccount staff = WalkAccount::staff;

        // --- Who holds what: disputes, courses, a coordinator's address, a pool's room, a course's
        // measured questions ---
        {
            // Every open dispute of Physics SS2 waits in the queue of its course's lead: the class's
            // disputes marked "Open" are those the tutor account (Mechanics' lead) and the staff
            // account (Waves and optics') have to rule on.
            pairs.push_back({
                .what = u"Physics SS2's open disputes and its courses' leads' queues"_s,
                .states =
                    page(staff, R::classDisputes,
                         walkCountRows(u"class-dispute-(?!status$|name$|line$|messages$).+"_s, u"^Open$"_s),
                         u"the disputes marked \"Open\""_s),
                .opens = {page(tutor, R::tutorDisputes, walkCountRows(u"tutor-dispute-tut-\\d+"_s),
                               u"the tutor account's disputes to rule on"_s),
                          page(staff, R::tutorDisputes, walkCountRows(u"tutor-dispute-tut-\\d+"_s),
                               u"the staff account's"_s)},
            });
            // Biology 101's coordinator is one of its students: each of its courses has a
            // coordinator of its own, a tutor of the class, and none is "Run by the class
            // coordinator".
            const WalkCountPage biologyTutors =
                page(staff, R::classMembers, kBiologyMembers,
                     walkCountNamesAbove(u"member-name-.+"_s, u"members-students-heading"_s),
                     u"the class's tutors"_s);
            for (WalkAccount who : {student, tutor, staff})
                pairs.push_back({
                    .what = u"Biology 101's course coordinators and its tutors"_s,
                    .states = page(who, R::classCourses,
                                   walkCountWords(u"^(?:Coordinator: )?(.+)$"_s, u"course-coordinator-.+"_s),
                                   u"each course's \"Coordinator: X\""_s),
                    .opens = {biologyTutors},
                    .relation = WalkRelation::allAmong,
                });
            // A coordinator's address is on a classmate's class page only when a tutor of the class
            // coordinates it: Biology 101's coordinator is a student, so the student's page gives
            // none.
            WalkCount tutorsCoordinating =
                walkCountRows(u"member-(?!name-|menu-).+"_s, u"(?i)class coordinator"_s);
            tutorsCoordinating.before = u"members-students-heading"_s;
            pairs.push_back({
                .what = u"Biology 101's coordinator's address on a classmate's class page"_s,
                .states = page(student, R::myClass, walkCountRows(u"class-coordinator-name"_s, u"@"_s),
                               u"the coordinator's line with an address"_s),
                .opens = {page(staff, R::classMembers, kBiologyMembers, tutorsCoordinating,
                               u"the tutors marked \"Class coordinator\""_s)},
            });
            // Tutor gaps says nobody may lead one of Mechanics' classes and that the primary leads
            // another, the tutors being over capacity: so every tutor of its pool leads all the
            // classes they may, or takes no new classes.
            const QString mechanicsTutor = u"library-tutor-lt-.+"_s;
            pairs.push_back({
                .what = u"Mechanics' tutors, none with room for the class nobody may lead"_s,
                .states =
                    page(staff, R::adminLibraryTutors, walkCountRows(mechanicsTutor), u"its pool's tutors"_s),
                .opens = {page(
                    staff, R::adminLibraryTutors,
                    walkCountRows(mechanicsTutor,
                                  u"^(Not taking new classes|Leads (\\d+) of \\2 classes( · .*)?)$"_s),
                    u"those who lead \"N of N classes\" or take no new classes"_s)},
            });
            // A question is measured once 30 students or more have answered it ("30+ students
            // each"): Waves and optics, taught in Physics SS2 alone, measures none while that
            // class has fewer.
            pairs.push_back({
                .what = u"Waves and optics' questions measured and Physics SS2's students"_s,
                .states = page(
                    staff, R::adminDifficulty,
                    walkCountTextOrZero(u"^(\\d+) questions measured"_s, u"difficulty-course-course-waves"_s),
                    u"its card's \"N questions measured\""_s),
                .opens = {page(
                    staff, R::tutoring,
                    walkCountTextOrZero(u"· ([3-9]\\d|\\d{3,}) students?"_s, u"my-tutoring-class-1-0"_s),
                    u"Physics SS2's row's \"N students\", if 30 or more"_s)},
                .relation = WalkRelation::atMost,
            });
        }

        for (WalkAccount who : {tutor, staff}) {
            // A course's header and its list under the "All" filter.
            pairs.push_back({
                .what = u"Mechanics' questions"_s,
                .states = page(who, R::questionBrowse, kMechanicsQuestions,
                               walkCountText(kQuestionsLine, u"browse-current-line"_s), u"the header"_s),
                .opens = {page(who, R::questionBrowse, kMechanicsQuestions,
                               walkCountText(u"^(\\d+|No) questions?"_s, u"browse-count"_s),
                               u"the \"All\" list's count"_s)},
            });
            // The class's card on the Vasks page counts the questions of its two courses.
            pairs.push_back({
                .what = u"Physics SS2's questions"_s,
                .states = page(who, R::groups, walkCountText(kQuestionsLine, u"vask-info-space-phy-ss2"_s),
                               u"its card's \"N questions\""_s),
                .opens = {page(who, R::questionBrowse, kMechanicsQuestions,
                               walkCountText(kQuestionsLine, u"browse-current-line"_s),
                               u"the Mechanics header"_s),
                          page(who, R::questionBrowse, kWavesQuestions,
                               walkCountText(kQuestionsLine, u"browse-current-line"_s),
                               u"the Waves and optics header"_s)},
            });
        }

        // The home feed's unread messages and the Messages list's (a conversation read since
        // counts on neither).
        pairs.push_back({
            .what = u"the student's unread messages"_s,
            .states =
                page(student, R::homeFeed, walkCountText(u"^(\\d+) unread messages?$"_s, u"home-unread"_s),
                     u"\"N unread messages\""_s),
            .opens = {page(student, R::chat, walkCountSum(u"conversationUnread"_s, u"^(\\d+) unread"_s),
                           u"each conversation's unread messages added up"_s)},
        });

        // Flash's Mechanics card and the course's topics page.
        pairs.push_back({
            .what = u"Mechanics' topics ready for their test"_s,
            .states =
                page(student, R::flash, walkCountText(u"^(\\d+) ready$"_s, u"flash-subject-course-mech"_s),
                     u"the PHY 201 card's \"N ready\""_s),
            .opens = {page(
                student, R::flashTopics,
                walkCountTextOrZero(u"(?i)^ready for the test · (\\d+)$"_s, u"flash-topics-section-ready"_s),
                u"\"Ready for the test · N\""_s)},
        });
        pairs.push_back({
            .what = u"Mechanics' topics preparing"_s,
            .states = page(student, R::flash,
                           walkCountText(u"^(\\d+) preparing$"_s, u"flash-subject-course-mech"_s),
                           u"the PHY 201 card's \"M preparing\""_s),
            .opens = {page(
                student, R::flashTopics,
                walkCountTextOrZero(u"(?i)^preparing · (\\d+)$"_s, u"flash-topics-section-preparing"_s),
                u"\"Preparing · M\""_s)},
        });

        // The student's disputes and her list of them.
        pairs.push_back({
            .what = u"the student's disputes waiting for her"_s,
            .states =
                page(student, R::homeFeed, walkCountText(u"^(\\d+) disputes?$"_s, u"attention-disputes"_s),
                     u"Needs your attention's \"N dispute\""_s),
            .opens = {page(student, R::disputes,
                           walkCountRows(u"dispute-demo-dispute-\\d+"_s, u"^Tutor has ruled$"_s),
                           u"the disputes whose tutor has ruled"_s)},
        });
        pairs.push_back({
            .what = u"the student's disputes in progress"_s,
            .states = page(student, R::tests,
                           walkCountText(u"^(\\d+) disputes? in progress$"_s, u"tests-disputes"_s),
                           u"the gavel's \"N disputes in progress\""_s),
            .opens = {page(student, R::disputes, walkCountRows(u"dispute-demo-dispute-\\d+"_s, kOpenDispute),
                           u"the disputes still running"_s)},
        });
        pairs.push_back({
            .what = u"the student's open disputes"_s,
            .states = page(
                student, R::analytics,
                walkCountText(u"Questions you challenged · (\\d+) open"_s, u"progress-challenged-title"_s),
                u"\"Questions you challenged · N open\""_s),
            .opens = {page(student, R::disputes, walkCountRows(u"dispute-demo-dispute-\\d+"_s, kOpenDispute),
                           u"the disputes still running"_s)},
        });

        // The home feed's pending tests and the tests list, which opens on the tests to do.
        for (WalkAccount who : {student, tutor, staff})
            pairs.push_back({
                .what = u"the pending tests"_s,
                // Home leaves the section out when there is none to sit (the tutors, who sit
                // none of the tests of the classes they teach).
                .states =
                    page(who, R::homeFeed, walkCountTextOrZero(u"^(\\d+) tests?$"_s, u"section-count"_s),
                         u"\"Pending tests · N tests\""_s),
                .opens = {page(who, R::tests, walkCountRows(u"tests-row-.*"_s), u"the tests to do"_s)},
            });

        // SS1 Chemistry's join requests: counted on the tutor's home, none of them a member yet.
        pairs.push_back({
            .what = u"SS1 Chemistry's join requests"_s,
            .states = page(tutor, R::homeFeed,
                           walkCountText(u"^(\\d+) join requests?$"_s, u"attention-classJoinRequests"_s),
                           u"Needs your attention's \"N join requests\""_s),
            .opens = {page(tutor, R::classRequests, walkCountRows(u"request-enr-.*"_s),
                           u"the requests listed"_s)},
        });
        pairs.push_back({
            .what = u"SS1 Chemistry's members and its join requests"_s,
            .states = page(tutor, R::classMembers, walkCountNames(u"member-name-.*"_s), u"the members"_s),
            .opens = {page(tutor, R::classRequests, walkCountNames(u"request-name"_s), u"the applicants"_s)},
            .relation = WalkRelation::noneInCommon,
        });

        // A file's pages on its page and in its reader.
        for (WalkAccount who : {tutor, staff})
            pairs.push_back({
                .what = u"Newton's laws notes' pages"_s,
                .states = page(who, R::resourceDetail,
                               walkCountText(u"Pages \\| (\\d+)"_s, u"parse-summary-card"_s),
                               u"the parse summary's \"Pages N\""_s),
                .opens = {page(who, R::materialViewer,
                               walkCountText(u"^Page \\d+ of (\\d+)$"_s, u"material-viewer-position"_s),
                               u"the reader's \"Page 1 of N\""_s)},
            });

        // An outline's undecided lines: the review's button and the import's decision line (the
        // suggestions waiting and the lines still to place, as the import counts them apart).
        pairs.push_back({
            .what = u"CHM 210's undecided outline lines"_s,
            .states = page(staff, R::outlineProposal,
                           walkCountText(u"^(\\d+) to decide$"_s, u"proposal-apply"_s), u"\"N to decide\""_s),
            .opens = {page(staff, R::adminOutlineImport,
                           walkCountTextOrZero(u"(\\d+) suggestions? waits?"_s, u"import-decision-line"_s),
                           u"\"W suggestions wait\""_s),
                      page(staff, R::adminOutlineImport,
                           walkCountTextOrZero(u"(\\d+) items? needs? a place"_s, u"import-decision-line"_s),
                           u"\"P items need a place\""_s)},
        });

        // Biology 101's class size: its page, its members, and who sat its class test.
        for (WalkAccount who : {tutor, staff}) {
            pairs.push_back({
                .what = u"Biology 101's students and its members"_s,
                .states =
                    page(who, R::myClass, walkCountText(u"^(\\d+) students?"_s, u"class-members-subtitle"_s),
                         u"\"N students\""_s),
                .opens = {page(who, R::classMembers, kBiologyMembers,
                               walkCountRowsUnder(u"member-name-.*"_s, u"members-students-heading"_s),
                               u"the students listed"_s),
                          page(
                              who, R::classMembers, kBiologyMembers,
                              walkCountTextOrZero(u"^Show more \\((\\d+) more\\)$"_s, u"members-show-more"_s),
                              u"the students still to show"_s)},
            });
            pairs.push_back({
                .what = u"Biology 101's students and its class test"_s,
                .states =
                    page(who, R::myClass, walkCountText(u"^(\\d+) students?"_s, u"class-members-subtitle"_s),
                         u"\"N students\""_s),
                .opens = {page(who, R::classTestResults,
                               walkCountText(u" of (\\d+) sat"_s, u"class-test-summary"_s),
                               u"\"M of N sat\""_s)},
            });
        }

        // Progress's first course and the same course on its coverage page: one count of answers
        // for the class it is filtered to (the student's own, the tutor's SS1 Chemistry, the staff
        // account's Biology 101 as a whole).
        for (WalkAccount who : {student, tutor, staff})
            pairs.push_back({
                .what = u"the right answers of Progress's first course"_s,
                .states = page(who, R::analytics, walkCountText(u"^([\\d,]+) of [\\d,]+ correct$"_s),
                               u"its first course's \"N of M correct\""_s),
                .opens = {page(who, R::analyticsCoverage,
                               walkCountText(u"^Course · ([\\d,]+) of [\\d,]+ correct$"_s),
                               u"the coverage's first \"Course · N of M correct\""_s)},
            });

        // The tutoring card on Home and My tutoring: the classes the account leads.
        for (WalkAccount who : {tutor, staff})
            pairs.push_back({
                .what = u"the classes the account leads"_s,
                .states = page(who, R::homeFeed,
                               walkCountText(u"^You lead (\\d+) class(es)?"_s, u"home-tutoring"_s),
                               u"the tutoring card's \"You lead N classes\""_s),
                .opens = {page(who, R::tutoring,
                               walkCountRows(u"my-tutoring-class-\\d+-\\d+"_s, u"^You lead"_s),
                               u"the classes marked \"You lead\""_s)},
            });

        // The questions to vet on My tutoring and the vetters' courses: Physics SS2's questions
        // waiting in its courses' banks, the only ones its Library courses' classes have, each
        // course's for the lead of its Physics SS2 (the tutor account Mechanics', the staff
        // account Waves and optics').
        const auto waitingToVet = [](const QString& courseId, const QString& code) {
            return page(
                WalkAccount::staff, R::vettingCourses,
                walkCountTextOrZero(u"^(\\d+) waiting$"_s, u"vetting-course-"_s + courseId + u"-waiting"_s),
                code + u"'s row's \"N waiting\""_s);
        };
        for (const auto& [who, index, course, id, code] :
             {std::tuple{tutor, 0, u"Mechanics"_s, u"course-mech"_s, u"PHY 201"_s},
              std::tuple{staff, 1, u"Waves and optics"_s, u"course-waves"_s, u"PHY 202"_s}}) {
            pairs.push_back({
                .what = course + u"' questions to vet"_s,
                .states = page(who, R::tutoring,
                               walkCountText(u"^(\\d+) to vet"_s, u"my-tutoring-waiting-%1"_s.arg(index)),
                               u"the course's \"N to vet\""_s),
                .opens = {waitingToVet(id, code)},
            });
            pairs.push_back({
                .what = course + u"' questions to vet in Physics SS2"_s,
                .states = page(who, R::tutoring,
                               walkCountText(u"· (\\d+) to vet"_s, u"my-tutoring-class-%1-0"_s.arg(index)),
                               u"Physics SS2's row's \"N to vet\""_s),
                .opens = {waitingToVet(id, code)},
            });
        }
        pairs.push_back({
            .what = u"the questions to vet in the staff account's classes"_s,
            .states = page(staff, R::homeFeed, walkCountText(u"· (\\d+) to vet"_s, u"home-tutoring"_s),
                           u"the tutoring card's \"N to vet\""_s),
            .opens = {waitingToVet(u"course-waves"_s, u"PHY 202"_s)},
        });
        pairs.push_back({
            .what = u"the questions to vet in the tutor account's classes"_s,
            .states = page(tutor, R::homeFeed, walkCountText(u"· (\\d+) to vet"_s, u"home-tutoring"_s),
                           u"the tutoring card's \"N to vet\""_s),
            .opens = {waitingToVet(u"course-mech"_s, u"PHY 201"_s)},
        });

        // The generation requests waiting for approval, and the sessions awaiting it.
        pairs.push_back({
            .what = u"the generation requests waiting for approval"_s,
            .states = page(staff, R::adminGenerationApprovals,
                           walkCountRows(u"request-(?!chips-|deny-|approve-).+"_s), u"the requests listed"_s),
            .opens = {page(staff, R::adminGenerationInsightsSessions,
                           walkCountRows(u"session-status-text-.*"_s, u"^Awaiting approval$"_s),
                           u"the sessions marked \"Awaiting approval\""_s)},
        });

        // Physics SS2's size: its row on the tutor's My tutoring, and the class its Forces topic
        // test, just opened and sat by nobody yet, waits for.
        pairs.push_back({
            .what = u"Physics SS2's students"_s,
            .states =
                page(tutor, R::tutoring, walkCountText(u"· (\\d+) students?"_s, u"my-tutoring-class-0-0"_s),
                     u"its row's \"N students\""_s),
            .opens = {page(tutor, R::flashTaught,
                           walkCountText(u"^(\\d+) not sat$"_s, u"taught-counts-topic-forces"_s),
                           u"the Forces test's \"N not sat\""_s)},
        });

        // A tutor's acts on the tutors overview and on the tutor's activity page.
        pairs.push_back({
            .what = u"Mrs Okafor's acts in the last 30 days"_s,
            .states = page(staff, R::adminTutors,
                           walkCountText(u"^(\\d+) acts? in the last 30 days$"_s, u"tutor-acts-user-tutor"_s),
                           u"her card's \"N acts in the last 30 days\""_s),
            .opens = {page(staff, R::adminTutorActivity, walkCountSum(u"activity-count-\\d+"_s),
                           u"her activity's counts added up"_s)},
        });

        // A topic test as the student sees it and as the tutor checks it.
        pairs.push_back({
            .what = u"the Forces topic test's questions"_s,
            .states =
                page(student, R::flashTopics,
                     walkCountText(u"^Topic test · (\\d+) questions?"_s, u"flash-topic-line-topic-forces"_s),
                     u"\"Topic test · N questions\""_s),
            .opens = {page(tutor, R::topicTestReview,
                           walkCountText(u"^Question 1 of (\\d+)"_s, u"review-question-0"_s),
                           u"the tutor's \"Question 1 of N\""_s)},
        });

        // The disputes waiting for the account's ruling: counted on Home, listed to rule on.
        for (WalkAccount who : {tutor, staff})
            pairs.push_back({
                .what = u"the disputes to rule on"_s,
                .states = page(who, R::homeFeed,
                               walkCountText(u"^(\\d+) disputes? from your classes to rule on$"_s,
                                             u"attention-tutorDisputes"_s),
                               u"Needs your attention's \"N disputes from your classes to rule on\""_s),
                .opens = {page(who, R::tutorDisputes, walkCountRows(u"tutor-dispute-tut-\\d+"_s),
                               u"the disputes listed to rule on"_s)},
            });

        // Waves and optics' questions: the sufficiency page's "Questions" figure and its bank.
        pairs.push_back({
            .what = u"Waves and optics' questions on its sufficiency page"_s,
            .states = page(staff, R::adminSufficiencyCourse,
                           walkCountText(u"^([\\d,]+)$"_s, u"sufficiency-kpi-questions"_s),
                           u"the \"Questions\" figure's \"N / M\""_s),
            .opens = {page(staff, R::questionBrowse, kWavesQuestions,
                           walkCountText(kQuestionsLine, u"browse-current-line"_s),
                           u"the course's header"_s)},
        });

        // --- The question bank's checks: held back, difficulty checks, topic tests, removals ---
        for (const auto& [course, id] : {std::pair{u"Mechanics"_s, u"course-mech"_s},
                                         std::pair{u"Waves and optics"_s, u"course-waves"_s}})
            pairs.push_back({
                .what = course + u"' questions held back for exams"_s,
                .states = page(staff, R::adminDifficulty,
                               walkCountTextOrZero(u"^(\\d+) hard questions? held back for exams"_s,
                                                   u"difficulty-course-"_s + id),
                               u"its card's \"N hard questions held back for exams\""_s),
                .opens = {page(staff, R::questionCoverage,
                               u"/home/space/space-phy-ss2/course/"_s + id + u"/questions/coverage"_s,
                               walkCountTextOrZero(u"^(\\d+) held back for exams$"_s, u"coverage-reserve"_s),
                               u"\"N held back for exams\""_s)},
            });
        pairs.push_back({
            .what = u"Mechanics' questions held back for exams, in its list"_s,
            .states = page(staff, R::questionCoverage,
                           walkCountTextOrZero(u"^(\\d+) held back for exams$"_s, u"coverage-reserve"_s),
                           u"\"N held back for exams\""_s),
            .opens = {page(staff, R::questionBrowse, kMechanicsQuestions,
                           walkCountRows(u"browse-question-.*"_s, u"^Exam only$"_s),
                           u"the questions marked \"Exam only\""_s)},
        });
        const WalkCountPage checksWaiting =
            page(staff, R::adminDifficulty,
                 walkCountText(u"(\\d+) \\| Checks waiting"_s, u"difficulty-summary-card"_s),
                 u"\"N Checks waiting\""_s);
        pairs.push_back({
            .what = u"the difficulty checks waiting"_s,
            .states = page(staff, R::vettingCourses,
                           walkCountTextOrZero(u"^(\\d+) difficulty checks?"_s, u"vetting-courses-checks"_s),
                           u"\"N difficulty checks, counted apart\""_s),
            .opens = {checksWaiting},
        });
        pairs.push_back({
            .what = u"the difficulty checks waiting, on Manage"_s,
            // The card's badge adds up its pages' work; sufficiency has none waiting.
            .states = page(staff, R::manage,
                           walkCountTextOrZero(u"^(\\d+) waiting$"_s, u"manage-badge-questionSufficiency"_s),
                           u"Question checks' badge"_s),
            .opens = {checksWaiting},
        });
        pairs.push_back({
            .what = u"the difficulty checks waiting, on the page's tab"_s,
            .states = page(staff, R::adminDifficulty,
                           walkCountTextOrZero(u"^Difficulty \\((\\d+)\\)$"_s, u"difficulty-fold-tabs-1"_s),
                           u"the tab \"Difficulty (N)\""_s),
            .opens = {checksWaiting},
        });
        // Each checked topic test was checked by one person: "by you" on that person's page only.
        pairs.push_back({
            .what = u"Physics SS2's checked topic tests"_s,
            .states = page(tutor, R::flashTaught, walkCountRows(u"taught-topic-test-.*"_s, u"^Checked$"_s),
                           u"the tests marked \"Checked\""_s),
            .opens = {page(tutor, R::flashTaught, walkCountRows(u"taught-topic-test-.*"_s, u"^by you\\b"_s),
                           u"the tutor's \"by you\""_s),
                      page(staff, R::flashTaught, walkCountRows(u"taught-topic-test-.*"_s, u"^by you\\b"_s),
                           u"the staff account's \"by you\""_s)},
        });
        // A paper's questions: its count, and where each is filed (under a subtopic, on the topic
        // itself or outside the topic), each question once.
        pairs.push_back({
            .what = u"the Forces topic test's questions by where they are filed"_s,
            .states =
                page(tutor, R::topicTestReview,
                     walkCountText(u"^(\\d+) questions?"_s, u"review-state-line"_s), u"\"N questions\""_s),
            .opens = {page(tutor, R::topicTestReview, walkCountSum(u"review-subtopic-.*"_s, u"\\| (\\d+)$"_s),
                           u"the subtopics' totals added up"_s),
                      page(tutor, R::topicTestReview,
                           walkCountTextOrZero(u"^(\\d+) questions? (is|are) filed on the topic itself"_s),
                           u"\"N questions are filed on the topic itself\""_s),
                      page(tutor, R::topicTestReview,
                           walkCountTextOrZero(u"^(\\d+) questions? (is|are) filed outside this topic"_s),
                           u"\"N questions are filed outside this topic\""_s)},
        });
        pairs.push_back({
            .what = u"who asks for a Mechanics question's removal"_s,
            .states = page(staff, R::adminQuestionRemovals, walkCountNames(u"removal-rr-.*"_s),
                           u"the requests' askers"_s),
            .opens = {page(staff, R::adminLibraryTutors, walkCountNames(u"library-tutor-lt-.*"_s),
                           u"Mechanics' tutors"_s)},
            .relation = WalkRelation::allAmong,
        });

        // Class chat, study groups, institutions waiting for verification, nicknames and alerts:
        // who reads and writes where, told one way on every page.
        {
            // A poll in Biology 101's chat is put to the class's students.
            pairs.push_back({
                .what = u"the students a Biology 101 poll is put to"_s,
                .states = page(student, R::chatConversation,
                               walkCountText(u" of (\\d+) have voted"_s, u"pollFooter"_s),
                               u"a poll's \"N of M have voted\""_s),
                .opens = {page(student, R::myClass,
                               walkCountText(u"^(\\d+) students?"_s, u"class-members-subtitle"_s),
                               u"the class's \"M students\""_s)},
            });
            // The study groups the account is in: its Vasks and the Saturday circle's page.
            for (WalkAccount who : {tutor, staff})
                pairs.push_back({
                    .what = u"the study groups the account is a member of"_s,
                    .states =
                        page(who, R::groups, walkCountRows(u"vask-info-.*"_s, u"^Study group · Member$"_s),
                             u"the cards \"Study group · Member\""_s),
                    .opens = {page(who, R::groupDetail, walkCountRows(u"group-role"_s, u"^Member$"_s),
                                   u"the Saturday circle's \"Member\""_s)},
                });
            // What waits for verification: the staff's notification, the queue and the directory.
            const QString queueRow = u"queue-row-(?!menu-).+"_s;
            pairs.push_back({
                .what = u"the institutions waiting for verification"_s,
                .states =
                    page(staff, R::notifications,
                         walkCountText(u"^(\\d+) institutions? (and|waits?)"_s, u"notification-staff-n1"_s),
                         u"\"N institutions … wait for verification\""_s),
                .opens = {page(staff, R::adminVerificationQueue, walkCountRows(queueRow, u"^Institution$"_s),
                               u"the queue's institutions"_s)},
            });
            pairs.push_back({
                .what = u"the other entries waiting for verification"_s,
                .states = page(staff, R::notifications,
                               walkCountTextOrZero(u"and (\\d+) other entr"_s, u"notification-staff-n1"_s),
                               u"\"… and M other entries\""_s),
                .opens = {page(staff, R::adminVerificationQueue,
                               walkCountRows(queueRow, u"^(Faculty|Department|Programme)$"_s),
                               u"the queue's faculties, departments and programmes"_s)},
            });
            pairs.push_back({
                .what = u"the directory's unverified institutions"_s,
                .states = page(staff, R::browseInstitutions,
                               walkCountRows(u"institution-row-.*"_s, u"^Unverified$"_s),
                               u"the rows marked \"Unverified\""_s),
                .opens = {page(staff, R::adminVerificationQueue, walkCountRows(queueRow, u"^Institution$"_s),
                               u"the queue's institutions"_s)},
            });
            // The asks: "N of 10 asked" (none: "Nobody has asked") in the directory and the queue.
            const QString asks = u"^(\\d+|No)(?: of|body)"_s;
            pairs.push_back({
                .what = u"the asks for the institutions waiting for verification"_s,
                .states = page(student, R::browseInstitutions, walkCountSum(u"institution-support"_s, asks),
                               u"the directory's asks added up"_s),
                .opens = {page(staff, R::adminVerificationQueue, walkCountSum(u"support-inst-.*"_s, asks),
                               u"the queue's asks for institutions added up"_s)},
            });
            pairs.push_back({
                .what = u"the asks for Harbour Tutorial Centre, which the tutor's list has being reviewed"_s,
                .states =
                    page(tutor, R::browseInstitutions, walkCountText(asks, u"institution-row-inst-harbour"_s),
                         u"its row's \"N of 10 asked\""_s),
                .opens = {page(staff, R::adminVerificationQueue,
                               walkCountText(asks, u"support-inst-harbour"_s),
                               u"the queue's \"N of 10 asked for this\""_s)},
            });
            // One nickname for Bola Ade, from the demo's people.
            pairs.push_back({
                .what = u"Bola Ade's nickname"_s,
                .states = page(staff, R::groupMembers,
                               walkCountWords(u"^Bola Ade · (.+)$"_s, u"member-user-bola"_s),
                               u"her row's \"Bola Ade · nickname\""_s),
                .opens = {page(staff, R::chatModeration,
                               walkCountWords(u"about Bola Ade · (.+)$"_s, u"chat-report-about"_s),
                               u"the report's \"about Bola Ade · nickname\""_s)},
                .relation = WalkRelation::sameNames,
            });
            // Both of Chemistry SS2's chat alerts come from its coordinator.
            pairs.push_back({
                .what = u"the coordinator Chemistry SS2's chat alerts name"_s,
                .states = page(staff, R::adminInbox,
                               walkCountWords(u"^(.+) \\(coordinator\\):$"_s, u"admin-alert-row-alert-3"_s),
                               u"one alert's \"name (coordinator):\""_s),
                .opens = {page(staff, R::adminInbox,
                               walkCountWords(u"^(.+) \\(coordinator\\):$"_s, u"admin-alert-row-alert-4"_s),
                               u"the other's"_s)},
                .relation = WalkRelation::sameNames,
            });
        }

        // Tests and disputes: one key a question, one answer a student, on each page that shows it.
        {
            const QString quiz = u"/home/analytics/class-test/demo-class-test-1"_s;
            const QString disputed = quiz + u"/question/q-9"_s;
            const QString expertCard = u"expert-dispute-sme-1"_s;
            // A paper's answer to the disputed question, as "Chose B: A virus".
            const auto chose = [&](const QString& paper, const QString& says) {
                return page(staff, R::studentPaper, quiz + u"/paper/"_s + paper,
                            walkCountWords(u"^Chose ([A-D]):"_s, u"paper-given-9"_s), says);
            };
            const auto onChoices = [&](const QString& user, const QString& says) {
                return page(staff, R::questionChoices, disputed,
                            walkCountWords(u"· ([A-D])$"_s, u"choice-"_s + user), says);
            };
            pairs.push_back({
                .what = u"the key of the Cells quiz question the expert rules on"_s,
                .states = page(staff, R::smeQueue, walkCountWords(u"([A-D])\\. \\| key \\|"_s, expertCard),
                               u"the option marked \"key\""_s),
                .opens = {page(staff, R::questionChoices, disputed, walkCountWords(u"^Right · ([A-D])$"_s),
                               u"the letter of a right answer"_s),
                          page(staff, R::studentPaper, quiz + u"/paper/demo-paper-1b"_s,
                               walkCountWords(u"^Q9 \\| Right \\| .* \\| Chose ([A-D]):"_s,
                                              u"paper-answer-9"_s),
                               u"the student's right answer"_s)},
                .relation = WalkRelation::sameNames,
            });
            pairs.push_back({
                .what = u"Bola's answer to the question the expert rules on"_s,
                .states = page(staff, R::smeQueue, walkCountWords(u"([A-D])\\. \\| chose \\|"_s, expertCard),
                               u"the option marked \"chose\""_s),
                .opens = {onChoices(u"user-bola"_s, u"his row's letter"_s),
                          chose(u"demo-paper-2"_s, u"his paper's \"Chose X\""_s)},
                .relation = WalkRelation::sameNames,
            });
            pairs.push_back({
                .what = u"Chidi's answer to the question the expert rules on"_s,
                .states = page(staff, R::smeQueue, walkCountWords(u"^Chidi: chose ([A-D])"_s, expertCard),
                               u"\"Chidi: chose X\""_s),
                .opens = {onChoices(u"user-chidi"_s, u"his row's letter"_s),
                          chose(u"demo-paper-3"_s, u"his paper's \"Chose X\""_s)},
                .relation = WalkRelation::sameNames,
            });
            // The question whose key the student's dispute changed, as the class sat it since.
            pairs.push_back({
                .what = u"the key of the question on aerobic respiration"_s,
                .states = page(student, R::disputes,
                               walkCountWords(u"the answer is now ([A-D])\\."_s, u"dispute-demo-dispute-2"_s),
                               u"her settled dispute's \"the answer is now X\""_s),
                .opens = {page(staff, R::questionChoices, quiz + u"/question/q-1"_s,
                               walkCountWords(u"^Right · ([A-D])$"_s), u"the Cells quiz's right answers"_s)},
                .relation = WalkRelation::sameNames,
            });
            // A question's first tries come from the class's students.
            for (WalkAccount who : {tutor, staff})
                pairs.push_back({
                    .what = u"Biology 101's first tries and its students"_s,
                    .states = page(who, R::chooseTestQuestions,
                                   walkCountLargest(u"\\((\\d+) students?\\)$"_s, u"choose-stats-\\d+"_s),
                                   u"the most \"(N students)\" of a question"_s),
                    .opens = {page(who, R::classTestResults, quiz,
                                   walkCountText(u" of (\\d+) sat"_s, u"class-test-summary"_s),
                                   u"\"M of N sat\""_s)},
                    .relation = WalkRelation::atMost,
                });
        }

        // Tutoring, enrolments, programmes and each account's own space.
        // A course's line on My tutoring counts the students of the classes the account leads: its
        // class rows marked "You lead", and, for Mechanics, Sam Staff's row on its tutor pool.
        for (WalkAccount who : {tutor, staff})
            pairs.push_back({
                .what = u"the students of the first course's classes the account leads"_s,
                .states =
                    page(who, R::tutoring, walkCountText(u"· (\\d+) students$"_s, u"my-tutoring-role-0"_s),
                         u"the course's \"leads N classes · M students\""_s),
                .opens = {page(who, R::tutoring,
                               walkCountSum(u"my-tutoring-class-0-\\d+"_s, u"^You lead · (\\d+) students"_s),
                               u"its rows' \"You lead · M students\" added up"_s)},
            });
        pairs.push_back({
            .what = u"the students of the Mechanics classes Sam Staff leads"_s,
            .states =
                page(staff, R::tutoring, walkCountText(u"· (\\d+) students$"_s, u"my-tutoring-role-0"_s),
                     u"Mechanics' \"leads N classes · M students\""_s),
            .opens = {page(staff, R::adminLibraryTutors,
                           walkCountText(u"· (\\d+) students$"_s, u"library-tutor-line-lt-sam"_s),
                           u"his pool row's \"Leads N of C classes · M students\""_s)},
        });
        // The classes an account joined: My Space's My Programmes section and the full list, and
        // the provider classes among them and the account's active enrolments on My classes.
        for (WalkAccount who : {student, tutor, staff}) {
            pairs.push_back({
                .what = u"the classes the account joined"_s,
                .states = page(who, R::mySpace, walkCountRows(kProgrammesEntryCard),
                               u"My Programmes' cards on My Space"_s),
                .opens = {page(who, R::programmesMine, walkCountRows(u"my-class-kind"_s),
                               u"the classes My Programmes lists"_s)},
            });
            pairs.push_back({
                .what = u"the provider classes the account joined"_s,
                .states =
                    page(who, R::programmesMine, walkCountRows(u"my-class-kind"_s, u"^Provider class$"_s),
                         u"the classes marked \"Provider class\""_s),
                .opens = {page(who, R::enrolments, walkCountRows(u"enrolment-status-.+"_s, u"^Active$"_s),
                               u"the enrolments marked \"Active\""_s)},
            });
        }
        // Waves and optics' class plan counts the whole of Physics SS2, the class it is for, as
        // its row on each account's My tutoring does (Mechanics first, then Waves and optics).
        for (const auto& [who, row] :
             {std::pair{tutor, u"my-tutoring-class-1-0"_s}, std::pair{staff, u"my-tutoring-class-1-0"_s}})
            pairs.push_back({
                .what = u"the members of Waves and optics' class plan"_s,
                .states =
                    page(who, R::studyPlanCohort, walkCountText(u"^(\\d+) members$"_s, u"cohort-counts"_s),
                         u"the cohort's \"N members\""_s),
                .opens = {page(who, R::tutoring, walkCountText(u"· (\\d+) students?"_s, row),
                               u"Physics SS2's row's \"N students\""_s)},
            });
        // Biology 101's courses by their codes, on Flash and on the class's courses page.
        for (const auto& [who, courses] :
             {std::pair{student, u"cells"_s}, std::pair{tutor, u"cells|genetics"_s},
              std::pair{staff, u"cells|genetics"_s}})
            pairs.push_back({
                .what = u"Biology 101's course codes"_s,
                .states = page(who, R::flash,
                               walkCountNames(u"flash-course-demo-vask-1/course-("_s + courses + u')'),
                               u"the codes of its courses' rows"_s),
                .opens = {page(who, R::classCourses, walkCountNames(u"course-course-("_s + courses + u')'),
                               u"the codes on its courses' cards"_s)},
                .relation = WalkRelation::sameNames,
            });
        // An account's own study holds none of the courses of the classes it teaches.
        for (WalkAccount who : {tutor, staff})
            pairs.push_back({
                .what = u"the account's own courses and those it teaches"_s,
                .states = page(who, R::groups, walkCountNames(u"vasks-own-course-.+"_s),
                               u"Your own study's courses"_s),
                .opens = {page(who, R::flash, walkCountWords(u"· (.+)$"_s, u"flash-course-.+"_s),
                               u"the taught courses Flash lists"_s)},
                .relation = WalkRelation::noneInCommon,
            });

        // Disputes and results: each key change the re-marks name, the dispute it settled and who
        // made it; each tutor's own disputes to rule on, raised in the class they are of.
        {
            const QString keyChanges = R::adminKeyChanges;
            const QString result = u"/home/test/demo-test-2/attempt/demo-attempt-2/result"_s;
            const auto remarksOf = [](const QString& key) -> QString {
                return u"/home/space/demo-vask-1/score-changes?keyChangeId="_s + key;
            };
            for (const QString& key : {u"demo-key-1"_s, u"demo-key-2"_s})
                for (const auto& [way, says] :
                     {std::pair{u"up"_s, u"went up"_s}, std::pair{u"down"_s, u"went down"_s}})
                    pairs.push_back({
                        .what = u"the results "_s + key + u" re-marked and " + says,
                        .states = page(staff, R::adminKeyChanges, keyChanges,
                                       walkCountText(way == u"up"_s ? u"^Re-marked: (\\d+) scores? went up"_s
                                                                    : u"(\\d+) went down$"_s,
                                                     u"key-change-outcome-"_s + key),
                                       u"the correction's \"Re-marked: N scores went up, M went down\""_s),
                        .opens = {page(staff, R::classScoreChanges, remarksOf(key),
                                       walkCountText(u"· (\\d+) "_s + says, u"score-changes-totals"_s),
                                       u"its re-marked results' \"N went up · M went down\""_s)},
                    });
            // The gap's fix: the student's upheld dispute, her re-marked answer and the correction.
            pairs.push_back({
                .what = u"the key of the gap the student's dispute had fixed"_s,
                .states = page(student, R::disputes,
                               walkCountWords(u"the answer is now ([A-D])\\."_s, u"dispute-demo-dispute-1"_s),
                               u"her upheld dispute's \"the answer is now X\""_s),
                .opens = {page(student, R::testResult, result,
                               walkCountWords(u"found the answer was ([A-D]), not"_s,
                                              u"result-answer-remark-text"_s),
                               u"her re-marked answer's \"the answer was X\""_s),
                          page(staff, R::adminKeyChanges, keyChanges,
                               walkCountWords(u"→ ([A-D])$"_s, u"key-change-title-demo-key-1"_s),
                               u"the correction's \"B → X\""_s)},
                .relation = WalkRelation::sameNames,
            });
            pairs.push_back({
                .what = u"the key the expert's ruling on the student's dispute changed"_s,
                .states = page(student, R::disputes,
                               walkCountWords(u"the answer is now ([A-D])\\."_s, u"dispute-demo-dispute-2"_s),
                               u"her settled dispute's \"the answer is now X\""_s),
                .opens = {page(staff, R::adminKeyChanges, keyChanges,
                               walkCountWords(u"→ ([A-D])$"_s, u"key-change-title-demo-key-2"_s),
                               u"the correction's \"B → X\""_s)},
                .relation = WalkRelation::sameNames,
            });
            // Who made each correction is who wrote in the dispute's thread as its ruler.
            pairs.push_back({
                .what = u"the tutor whose fix settled the gap dispute"_s,
                .states =
                    page(staff, R::adminKeyChanges, keyChanges,
                         walkCountWords(u"^An approved fix by (.+) · "_s, u"key-change-by-demo-key-1"_s),
                         u"\"An approved fix by X\""_s),
                .opens = {page(student, R::disputeThread, u"/home/disputes/demo-dispute-1/messages"_s,
                               walkCountWords(u"^(.+) · tutor · "_s, u"message-.+"_s),
                               u"the tutor who writes in its thread"_s)},
                .relation = WalkRelation::sameNames,
            });
            pairs.push_back({
                .what = u"the expert whose ruling settled the respiration dispute"_s,
                .states =
                    page(staff, R::adminKeyChanges, keyChanges,
                         walkCountWords(u"^A dispute ruling by (.+) · "_s, u"key-change-by-demo-key-2"_s),
                         u"\"A dispute ruling by X\""_s),
                .opens = {page(student, R::disputeThread, u"/home/disputes/demo-dispute-2/messages"_s,
                               walkCountWords(u"^(.+) · SME · "_s, u"message-.+"_s),
                               u"the expert who writes in its thread"_s)},
                .relation = WalkRelation::sameNames,
            });
            // A dispute is on a question of the test: its number is one the result shows.
            for (const QString& dispute : {u"demo-dispute-3"_s, u"demo-classmate-dispute-1"_s})
                pairs.push_back({
                    .what = u"the question "_s + dispute + u" is on"_s,
                    .states = page(student, R::disputes,
                                   walkCountText(u"^Ref BIO-Q(\\d+)$"_s, u"dispute-"_s + dispute),
                                   u"the card's \"Ref BIO-QN\""_s),
                    .opens = {page(student, R::testResult, result,
                                   walkCountLargest(u"^(\\d+)\\.$"_s, u"result-question-number"_s),
                                   u"the result's last question number"_s)},
                    .relation = WalkRelation::atMost,
                });
            // The Cells quiz is none of the student's tests, and none of its sittings is hers.
            pairs.push_back({
                .what = u"the Cells quiz's sittings and the student"_s,
                .states =
                    page(staff, R::classTestResults, walkCountWords(u"^(.+) \\| \\d+%"_s, u"taker-.+"_s),
                         u"the takers with a score"_s),
                .opens = {page(student, R::account, walkCountNames(u"account-name"_s),
                               u"the student's name"_s)},
                .relation = WalkRelation::noneInCommon,
            });
            // One tutor rules on a dispute: the tutor's and the staff account's queues share none,
            // and each is raised by a student of the class it was raised in.
            pairs.push_back({
                .what = u"the disputes the tutor and the staff account rule on"_s,
                .states = page(tutor, R::tutorDisputes, walkCountNames(u"queue-stem"_s),
                               u"the tutor's disputes' questions"_s),
                .opens = {page(staff, R::tutorDisputes, walkCountNames(u"queue-stem"_s),
                               u"the staff account's"_s)},
                .relation = WalkRelation::noneInCommon,
            });
            for (WalkAccount who : {tutor, staff})
                pairs.push_back({
                    .what = u"the students whose disputes the account rules on"_s,
                    .states = page(who, R::tutorDisputes,
                                   walkCountWords(u"^(.+) disputed this in Physics SS2"_s, u"queue-raised"_s),
                                   u"\"X disputed this in Physics SS2\""_s),
                    .opens = {page(who, R::classMembers, u"/home/class/space-phy-ss2/members"_s,
                                   walkCountNames(u"member-name-.+"_s), u"Physics SS2's members"_s)},
                    .relation = WalkRelation::allAmong,
                });
        }

        // Queues that open what they count, the groups each account is in, tutoring, enrolments and
        // the student's own study.
        {
            // CHM 101's row on Pending vetting and its card on the difficulty page, and the queue
            // they open.
            const WalkCountPage chemistryChecks =
                page(staff, R::adminVettingQueue,
                     walkCountText(u"(\\d+) with a difficulty check"_s, u"vet-backlog"_s),
                     u"the queue's \"M with a difficulty check\""_s);
            pairs.push_back({
                .what = u"CHM 101's questions waiting to be vetted"_s,
                .states =
                    page(staff, R::vettingCourses,
                         walkCountText(u"^(\\d+) waiting$"_s, u"vetting-course-lib-course-chem-waiting"_s),
                         u"its row's \"N waiting\""_s),
                .opens = {page(staff, R::adminVettingQueue,
                               walkCountText(u"(\\d+) awaiting review"_s, u"vet-backlog"_s),
                               u"the queue's \"N awaiting review\""_s)},
            });
            pairs.push_back({
                .what = u"CHM 101's difficulty checks"_s,
                .states = page(staff, R::vettingCourses,
                               walkCountText(u"^(\\d+) difficulty checks?"_s,
                                             u"vetting-course-lib-course-chem-checks"_s),
                               u"its row's \"N difficulty checks\""_s),
                .opens = {chemistryChecks},
            });
            pairs.push_back({
                .what = u"CHM 101's difficulty checks, on the difficulty page"_s,
                .states =
                    page(staff, R::adminDifficulty,
                         walkCountText(u"(\\d+) checks? waiting"_s, u"difficulty-course-lib-course-chem"_s),
                         u"its card's \"N checks waiting\""_s),
                .opens = {chemistryChecks},
            });
            // Flash offers a topic's questions but those held back for exams, all of which its thin
            // topic test's paper holds.
            WalkCountPage flashCounts = page(
                student, R::flashPick, walkCountText(u"· (\\d+) questions?$"_s, u"flash-pick-topic-energy"_s),
                u"its choice's \"N questions\""_s);
            flashCounts.switchOff = u"hide_question_counts"_s;
            pairs.push_back({
                .what = u"Work and energy's questions on Flash and in its topic test"_s,
                .states = flashCounts,
                .opens = {page(tutor, R::topicTestReview,
                               u"/home/flash/taught/space-phy-ss2/topic-tests/tt-energy/review"_s,
                               walkCountText(u"^(\\d+) questions?"_s, u"review-state-line"_s),
                               u"its paper's \"N questions\""_s)},
            });
            // A study group on the account's Vasks, with its role there, is a group the service
            // says the account is in, in that role.
            // (The tutor's cards say "You run this" and "You teach here" for its Owner and Tutor.)
            for (const QString& group : {u"grp-circle"_s, u"grp-inst"_s, u"grp-peer-seated"_s})
                pairs.push_back({
                    .what = u"the student's role in the study group "_s + group,
                    .states = page(student, R::groups,
                                   walkCountWords(u"^Study group · (.+)$"_s, u"vask-info-"_s + group),
                                   u"its card's \"Study group · role\""_s),
                    .opens = {page(student, R::groupDetail, R::groupDetailPath(group),
                                   walkCountWords(u"^(.+)$"_s, u"group-role"_s), u"the group's role"_s)},
                    .relation = WalkRelation::sameNames,
                });
            // The Chemistry study hall's students know its lead tutor by the alias his page says
            // they see.
            pairs.push_back({
                .what = u"the name the Chemistry study hall's students know its lead tutor by"_s,
                .states = page(tutor, R::groupDetail, R::groupDetailPath(u"grp-peer-seated"_s),
                               walkCountWords(u"^Students see \u201C(.+)\u201D$"_s, u"groupLeadTutorAlias"_s),
                               u"the tutor's \"Students see \u201Calias\u201D\""_s),
                .opens = {page(student, R::groupDetail, R::groupDetailPath(u"grp-peer-seated"_s),
                               walkCountWords(u"^Your tutor: (.+)$"_s, u"groupLeadTutor"_s),
                               u"the student's \"Your tutor: name\""_s)},
                .relation = WalkRelation::sameNames,
            });
            // The tutoring card adds up the classes each course's line says the account leads.
            for (WalkAccount who : {tutor, staff})
                pairs.push_back({
                    .what = u"the classes the account leads, course by course"_s,
                    .states = page(who, R::homeFeed,
                                   walkCountText(u"^You lead (\\d+) class(es)?"_s, u"home-tutoring"_s),
                                   u"the tutoring card's \"You lead N classes\""_s),
                    .opens = {page(who, R::tutoring,
                                   walkCountSum(u"my-tutoring-role-\\d+"_s, u"leads (\\d+) class"_s),
                                   u"its courses' \"leads N classes\" added up"_s)},
                });
            // The classes the student joined (the Algebra crash course, a provider class, among
            // them) are on her Vasks.
            pairs.push_back({
                .what = u"the classes the student joined, on her Vasks"_s,
                .states = page(student, R::programmesMine,
                               walkCountWords(u"^([^,]+), "_s, u"my-class-(?!kind$|edition$|status$).+"_s),
                               u"the classes My Programmes lists"_s),
                .opens = {page(student, R::groups, walkCountWords(u"^(.+)$"_s, u"vask-(?!info-|unread-).+"_s),
                               u"her Vasks"_s)},
                .relation = WalkRelation::allAmong,
            });
            // The reports the moderator reads are about other people than the moderator.
            pairs.push_back({
                .what = u"the people the staff account's reports are about, and the staff account"_s,
                .states = page(staff, R::chatModeration,
                               walkCountWords(u"about (.+?)(?: · .+)?$"_s, u"chat-report-about"_s),
                               u"each report's \"about name\""_s),
                .opens = {page(staff, R::account, walkCountWords(u"^(.+)$"_s, u"account-name"_s),
                               u"the account's name"_s)},
                .relation = WalkRelation::noneInCommon,
            });
            // The student's own study holds none of the courses of the classes she studies in.
            pairs.push_back({
                .what = u"the student's own courses and those of her classes"_s,
                .states = page(student, R::groups, walkCountNames(u"vasks-own-course-.+"_s),
                               u"Your own study's courses"_s),
                .opens = {page(student, R::flash,
                               walkCountWords(u"· (.+)$"_s, u"flash-(subject|course)-.+"_s),
                               u"the courses Flash lists, today's and the others"_s)},
                .relation = WalkRelation::noneInCommon,
            });
        }

        // The demo's people, schools, classes, money and materials, each told one way.
        {
            // The student's Algebra crash course enrolment is a row of the class's roster.
            pairs.push_back({
                .what = u"the student's Algebra crash course term on its roster"_s,
                .states = page(student, R::enrolments,
                               walkCountWords(u"^(until .+)$"_s, u"enrolment-until-enr-active"_s),
                               u"her enrolment's \"until D\""_s),
                .opens = {page(tutor, R::providerClassStudents,
                               walkCountWords(u"^(until .+)$"_s, u"roster-until-.+"_s),
                               u"the roster's \"until D\""_s)},
                .relation = WalkRelation::allAmong,
            });
            // A class of senior secondary years is at a secondary school, none of the higher
            // institutions the account runs.
            for (WalkAccount who : {tutor, staff})
                pairs.push_back({
                    .what = u"the schools of the account's SS classes and its higher institutions"_s,
                    .states = page(who, R::groups,
                                   walkCountWords(u"^J?SS\\d \u00B7 (.+)$"_s, u"vask-(?!info-|unread-).+"_s),
                                   u"its classes' \"SSn · school\""_s),
                    .opens = {page(
                        who, R::institutions,
                        walkCountWords(u"^([^|]+?) \\| Higher institution"_s, u"institutions-row-.+"_s),
                        u"the institutions it runs of the kind \"Higher institution\""_s)},
                    .relation = WalkRelation::noneInCommon,
                });
            // Accounting Foundation has a course group with its teaching staff for each course it
            // runs.
            pairs.push_back({
                .what = u"Accounting Foundation's courses and its teaching staff's course groups"_s,
                .states = page(tutor, R::institutionClassTutors,
                               walkCountWords(u"^(.+)$"_s, u"course-title"_s), u"the course groups"_s),
                .opens = {page(
                    tutor, R::classSubjects,
                    walkCountWords(u"^(?!.*Not running now)(?:[A-Z]{2,4} \\d{3} \\| )?([^|]+?) \\|"_s,
                                   u"course-course-.+"_s),
                    u"the courses running now"_s)},
                .relation = WalkRelation::sameNames,
            });
            // The student's and the tutor's money pages and generations are each their own.
            const auto ownOf = [&](const QString& what, const QString& pattern, WalkCount count,
                                   const QString& says) {
                pairs.push_back({
                    .what = what,
                    .states = page(student, pattern, count, says),
                    .opens = {page(tutor, pattern, count, says)},
                    .relation = WalkRelation::noneInCommon,
                });
            };
            ownOf(u"the student's subscriptions and the tutor's"_s, R::subscriptions,
                  walkCountWords(u"^(.+)$"_s, u"subscription-status-.+"_s), u"each subscription's line"_s);
            ownOf(u"the student's AI usage and the tutor's"_s, R::subscriptions,
                  walkCountWords(u"^(.+)$"_s, u"ai-usage-count"_s), u"\"N generations\""_s);
            ownOf(u"the student's credits and the tutor's"_s, R::wallet,
                  walkCountWords(u"^(.+)$"_s, u"wallet-balance"_s), u"the balance"_s);
            ownOf(u"the questions generated for the student and for the tutor"_s, R::notifications,
                  walkCountWords(u"(\\d+ new questions on [^.|]+)"_s,
                                 u"notification-(?!title$|when$|unread$).+"_s),
                  u"\"N new questions on X\""_s);
            // Every material of a generation session has its line on the per-material page.
            pairs.push_back({
                .what = u"the materials of the generation sessions"_s,
                .states = page(
                    staff, R::adminGenerationInsightsSessions,
                    walkCountWords(u"^(.+)$"_s, u"session-(?!cost-|status-|material-|outcome-|failure-).+"_s),
                    u"each session's material"_s),
                .opens = {page(staff, R::adminGenerationInsightsMaterials,
                               walkCountWords(u"^(.+)$"_s, u"material-\\d+"_s), u"the materials listed"_s)},
                .relation = WalkRelation::sameNames,
            });
            // The picture in the student's conversation with Sam is what the messages about it say.
            const QString withSam = u"/home/chat/c/demo-chat-sam"_s;
            const QString drawings = u"(bar chart|plant cell|leaf|right-angled triangle)"_s;
            pairs.push_back({
                .what = u"the picture the student sent Sam and the messages about it"_s,
                .states = page(student, R::chatConversation, withSam,
                               walkCountWords(u"^An? "_s + drawings, u"messagePicture"_s),
                               u"the picture's description"_s),
                .opens = {page(student, R::chatConversation, withSam,
                               walkCountWords(u"\\b"_s + drawings + u"\\b"_s, u"messageBody"_s),
                               u"what the messages name"_s)},
                .relation = WalkRelation::sameNames,
            });
        }

        // --- Physics SS2's courses, their leads and the classes' coordinators ---
        {
            const QString physicsMembers = u"/home/class/space-phy-ss2/members"_s;
            // The course of Physics SS2 a card on My tutoring says the account leads there.
            const WalkCount ledInPhysics = walkCountWords(
                u"^PHY-L\\d+ · (.+?) \\|.*\\| Physics SS2 \\| You lead"_s, u"my-tutoring-course-\\d+"_s);
            const WalkCount ledCodes =
                walkCountWords(u"^(PHY-L\\d+) · .*\\| You lead"_s, u"my-tutoring-course-\\d+"_s);
            const WalkCount coordinatorOn =
                walkCountWords(u"^(.+) · Class coordinator$"_s, u"member-name-.+"_s);
            for (const auto& [who, userId] : {std::pair{tutor, QString::fromUtf8(demo::tutorAccount.id)},
                                              std::pair{staff, QString::fromUtf8(demo::staffAccount.id)}}) {
                // One lead a course: the course it leads in the class is the course of the
                // disputes it rules on.
                pairs.push_back({
                    .what = u"the Physics SS2 course the account leads and whose disputes it rules on"_s,
                    .states = page(who, R::tutoring, ledInPhysics,
                                   u"the course whose Physics SS2 row says \"You lead\""_s),
                    .opens = {page(who, R::tutorDisputes,
                                   walkCountWords(u"^(.+) · Physics SS2$"_s, u"tutor-dispute-tut-\\d+"_s),
                                   u"the courses of its disputes to rule on"_s)},
                    .relation = WalkRelation::sameNames,
                });
                // The Library courses in which the tutors overview says it leads a class, and
                // those whose cards on My tutoring have a row it leads.
                pairs.push_back({
                    .what = u"the Library courses the account leads classes of"_s,
                    .states = page(staff, R::adminTutors,
                                   walkCountWords(u"^(PHY-L\\d+) · (?:primary · )?leads [1-9]"_s,
                                                  u"tutor-course-"_s + userId + u"-\\d+"_s),
                                   u"its card's \"CODE · leads N\" with N above 0"_s),
                    .opens = {page(who, R::tutoring, ledCodes, u"the courses with a row \"You lead\""_s)},
                    .relation = WalkRelation::sameNames,
                });
                // The fixes the account decides are other people's, and so is the fix it edits.
                pairs.push_back({
                    .what = u"who suggested the fixes the account decides, and the account"_s,
                    .states = page(who, R::questionFixes,
                                   walkCountWords(u"^Suggested by (.+?)(?: · tutor)?$"_s, u"fix-by"_s),
                                   u"each card's \"Suggested by X\""_s),
                    .opens = {page(who, R::account, walkCountWords(u"^(.+)$"_s, u"account-name"_s),
                                   u"the account's name"_s)},
                    .relation = WalkRelation::noneInCommon,
                });
                pairs.push_back({
                    .what = u"whose fix the account edits, and the account"_s,
                    .states = page(who, R::questionFixEdit, walkCountWords(u"^Edit (.+)'s fix$"_s),
                                   u"the editor's \"Edit X's fix\""_s),
                    .opens = {page(who, R::account,
                                   walkCountWords(u"^((?:Mr |Mrs |Ms |Dr )?\\S+)"_s, u"account-name"_s),
                                   u"the account's short name"_s)},
                    .relation = WalkRelation::noneInCommon,
                });
                // The questions on the tutoring card wait in the classes the account leads.
                pairs.push_back({
                    .what = u"the questions to vet on the tutoring card, in the classes the account leads"_s,
                    .states = page(who, R::homeFeed, walkCountText(u"· (\\d+) to vet"_s, u"home-tutoring"_s),
                                   u"the tutoring card's \"N to vet\""_s),
                    .opens = {page(
                        who, R::tutoring,
                        walkCountSum(u"my-tutoring-class-\\d+-\\d+"_s, u"^You lead · .* · (\\d+) to vet"_s),
                        u"the \"N to vet\" of the rows \"You lead\" added up"_s)},
                });
                // Who ticked Mechanics' topics is its lead, the tutor account.
                pairs.push_back({
                    .what = u"who taught Physics SS2's Mechanics topics"_s,
                    .states = page(who, R::flashTaught,
                                   walkCountWords(u"^Mechanics · ([^,]+),"_s, u"taught-topic-card-.+"_s),
                                   u"each ticked topic's \"Mechanics · X, date\""_s),
                    .opens = {page(tutor, R::account, walkCountWords(u"^(.+)$"_s, u"account-name"_s),
                                   u"the tutor account's name"_s)},
                    .relation = WalkRelation::sameNames,
                });
            }
            // Each course's Physics SS2 lead, in its pool, leads the class My tutoring says it leads.
            for (const auto& [who, course, entry, index] :
                 {std::tuple{tutor, u"lib-mech"_s, u"lt-tunde"_s, 0},
                  std::tuple{staff, u"lib-waves"_s, u"lt-sam-waves"_s, 1}})
                pairs.push_back({
                    .what =
                        u"the students of the classes the lead of a Physics SS2 course leads in its pool"_s,
                    .states = page(staff, R::adminLibraryTutors,
                                   u"/home/admin/library-course/"_s + course + u"/tutors"_s,
                                   walkCountText(u"· (\\d+) students$"_s, u"library-tutor-line-"_s + entry),
                                   u"its pool row's \"Leads N of C classes · M students\""_s),
                    .opens = {page(who, R::tutoring,
                                   walkCountSum(u"my-tutoring-class-%1-\\d+"_s.arg(index),
                                                u"^You lead · (\\d+) students"_s),
                                   u"its rows' \"You lead · M students\" added up"_s)},
                });
            // Every tutor of the courses' pools is seated in Physics SS2, the lead who ticked its
            // Mechanics topics among them.
            pairs.push_back({
                .what = u"the Library tutors of Physics SS2's courses, among its members"_s,
                .states =
                    page(staff, R::adminTutors, walkCountNames(u"tutor-card-.+"_s), u"the tutors listed"_s),
                .opens = {page(staff, R::classMembers, physicsMembers, walkCountNames(u"member-name-.+"_s),
                               u"Physics SS2's members"_s)},
                .relation = WalkRelation::allAmong,
            });
            // A class's coordinator is one of its students (SS1 Chemistry's, Biology 101's and
            // Physics SS2's alike), and its page names the same person.
            for (const demo::DemoSpace* klass :
                 {&demo::chemistryClass, &demo::biologyClass, &demo::physicsClass}) {
                const QString classId = QString::fromUtf8(klass->id);
                const QString title = QString::fromUtf8(klass->title);
                const QString members = u"/home/class/"_s + classId + u"/members"_s;
                // SS1 Chemistry is the tutor account's own class.
                const WalkAccount who = klass == &demo::chemistryClass ? tutor : staff;
                pairs.push_back({
                    .what = title + u"'s class coordinator, among its students"_s,
                    .states =
                        page(who, R::classMembers, members, coordinatorOn, u"\"X · Class coordinator\""_s),
                    .opens = {page(who, R::classMembers, members,
                                   {.take = WalkCount::Take::names,
                                    .widgets = u"member-name-.+"_s,
                                    .after = u"members-students-heading"_s},
                                   u"the students listed"_s)},
                    .relation = WalkRelation::allAmong,
                });
                pairs.push_back({
                    .what = title + u"'s class coordinator on its page and its members"_s,
                    .states = page(who, R::myClass, R::myClassPath(classId),
                                   walkCountWords(u"^(.+?)(?: · .+)?$"_s, u"class-coordinator-name"_s),
                                   u"the Coordinator card's name"_s),
                    .opens = {page(who, R::classMembers, members, coordinatorOn,
                                   u"\"X · Class coordinator\""_s)},
                    .relation = WalkRelation::sameNames,
                });
            }
            // Chemistry SS2's Organic chemistry is a course code of its own, not Pharmacy's at
            // Northgate College, and no course the staff account teaches lacks a tutor.
            pairs.push_back({
                .what = u"Chemistry SS2's Organic chemistry's code and Pharmacy's course's"_s,
                .states = page(student, R::flash,
                               walkCountWords(u"\\b(CHM \\d+)\\b"_s,
                                              u"flash-(subject-|course-space-chm-ss2/)course-organic"_s),
                               u"its Flash row's code"_s),
                .opens = {page(staff, R::adminOutlineImport, walkCountWords(u"^(CHM \\d+) \u2013 Pharmacy"_s),
                               u"the pasted outline's course"_s)},
                .relation = WalkRelation::noneInCommon,
            });
            pairs.push_back({
                .what = u"the courses with no tutor yet, and those the staff account teaches"_s,
                .states = page(staff, R::adminTutorGaps,
                               walkCountWords(u"^[A-Z]+-L\\d+ · (.+?) \\| No tutor yet"_s,
                                              u"tutorGap-(?!title-|reason-|open-|offers-).+"_s),
                               u"the courses whose row says \"No tutor yet\""_s),
                .opens = {page(staff, R::flash, walkCountWords(u"· (.+)$"_s, u"flash-(subject|course)-.+"_s),
                               u"the courses Flash lists"_s)},
                .relation = WalkRelation::noneInCommon,
            });
            // The student's @admin alert was raised in a chat she reads, of the class she
            // coordinates, and the team reads it as hers, its coordinator's.
            pairs.push_back({
                .what = u"the chat the student's @admin alert was raised in, among her chats"_s,
                .states =
                    page(student, R::myAdminAlert, walkCountWords(u"^(.+) chat · "_s, u"my-alert-where"_s),
                         u"\"Class chat · date\""_s),
                .opens = {page(student, R::chat, walkCountWords(u"^(.+)$"_s, u"conversationTitle"_s),
                               u"her conversations' titles"_s)},
                .relation = WalkRelation::allAmong,
            });
            pairs.push_back({
                .what = u"who raised the @admin alert from Physics SS2's chat"_s,
                .states = page(staff, R::adminInboxAlert,
                               walkCountWords(u"^From (.+), coordinator$"_s, u"admin-alert-from"_s),
                               u"\"From X, coordinator\""_s),
                .opens = {page(staff, R::classMembers, physicsMembers, coordinatorOn,
                               u"Physics SS2's \"X · Class coordinator\""_s),
                          page(student, R::account, walkCountWords(u"^(.+)$"_s, u"account-name"_s),
                               u"the student's name"_s)},
                .relation = WalkRelation::sameNames,
            });
        }

        // --- What waits where, who sent what, which kind a group is, where a plan stands and
        // which tests the pages name ---
        {
            // The classes Pending vetting says a course's questions wait in are classes whose rows
            // on My tutoring have questions to vet for their leads (it says so from two on).
            for (const auto& [course, id, index] :
                 {std::tuple{u"Mechanics"_s, u"course-mech"_s, 0},
                  std::tuple{u"Waves and optics"_s, u"course-waves"_s, 1}}) {
                const WalkCount toVet =
                    walkCountRows(u"my-tutoring-class-%1-\\d+"_s.arg(index), u"· [1-9]\\d* to vet"_s);
                pairs.push_back({
                    .what = u"the classes "_s + course + u"' questions wait to be vetted in"_s,
                    .states = page(staff, R::vettingCourses,
                                   walkCountTextOrZero(u"^Across (\\d+) classes$"_s,
                                                       u"vetting-course-"_s + id + u"-detail"_s),
                                   u"its row's \"Across N classes\""_s),
                    .opens = {page(tutor, R::tutoring, toVet,
                                   u"the tutor account's rows with questions to vet"_s),
                              page(staff, R::tutoring, toVet,
                                   u"the staff account's rows with questions to vet"_s)},
                    .relation = WalkRelation::atMost,
                });
            }
            // Each avatar picture waiting for approval was sent by a member of the class named
            // beside it.
            for (const demo::DemoSpace* klass :
                 {&demo::physicsClass, &demo::biologyClass, &demo::chemistryClassSs2}) {
                const QString title = QString::fromUtf8(klass->title);
                pairs.push_back({
                    .what = u"who sent the avatar pictures from "_s + title + u", among its members"_s,
                    .states =
                        page(staff, R::adminAvatarPictures,
                             walkCountWords(u"^(.+?) \\| "_s + QRegularExpression::escape(title) + u" · "_s,
                                            u"picture-queue-row-.+"_s),
                             u"the rows' \"name | "_s + title + u" · when\""_s),
                    .opens = {page(staff, R::classMembers,
                                   u"/home/class/"_s + QString::fromUtf8(klass->id) + u"/members"_s,
                                   walkCountNames(u"member-name-.+"_s), title + u"'s members"_s)},
                    .relation = WalkRelation::allAmong,
                });
            }
            // A study group is of one kind on the Vasks and on its own page.
            for (const auto& [who, group] :
                 {std::pair{tutor, QString::fromUtf8(demo::kingsBiologyGroup.id)},
                  std::pair{student, QString::fromUtf8(demo::kingsBiologyGroup.id)},
                  std::pair{student, u"grp-peer-seated"_s}, std::pair{student, u"grp-circle"_s}})
                pairs.push_back({
                    .what = u"the kind of the study group "_s + group,
                    .states = page(who, R::groups, walkCountWords(u"^(.+?) · "_s, u"vask-info-"_s + group),
                                   u"its card's \"kind · role\""_s),
                    .opens = {page(who, R::groupDetail, R::groupDetailPath(group),
                                   walkCountWords(u"^(.+)$"_s, u"group-origin"_s), u"its page's kind"_s)},
                    .relation = WalkRelation::sameNames,
                });
            // A study group named for SS years is named for a school of the account's SS classes
            // (a secondary school, not one of the higher institutions it runs).
            pairs.push_back({
                .what =
                    u"the schools the tutor's SS study groups are named for, and those of its SS classes"_s,
                .states = page(tutor, R::groups, walkCountWords(u"^(.+?) J?SS\\d\\b"_s, u"vask-grp-.+"_s),
                               u"its study groups' \"School SSn …\""_s),
                .opens = {page(tutor, R::groups,
                               walkCountWords(u"^J?SS\\d · (.+)$"_s, u"vask-(?!info-|unread-).+"_s),
                               u"its classes' \"SSn · school\""_s)},
                .relation = WalkRelation::allAmong,
            });
            // A study plan is behind its calendar on Progress as on its own page (its first topic
            // not passed is past its window), and has passed the topics its page counts.
            for (const QString& plan : {u"plan-mech"_s, u"plan-waves"_s}) {
                const QString path = u"/home/study-plan/"_s + plan;
                const QString card = u"study-feed-card-"_s + plan;
                pairs.push_back({
                    .what = u"whether the study plan "_s + plan + u" is behind its calendar"_s,
                    .states = page(student, R::analytics, walkCountRows(card, u"^Behind schedule$"_s),
                                   u"its card's \"Behind schedule\""_s),
                    .opens = {page(student, R::studyPlanDashboard, path,
                                   walkCountRows(u"study-plan-off-track"_s),
                                   u"its page's \"You are behind the calendar\""_s)},
                });
                // A topic to retake, back from a pass a corrected answer took away, is one whose
                // window the plan has left behind.
                pairs.push_back({
                    .what = u"a topic of the study plan "_s + plan + u" to retake, and its calendar"_s,
                    .states = page(student, R::studyPlanDashboard, path,
                                   walkCountRows(u"study-plan-content"_s, u"^Needs a retake$"_s),
                                   u"its page's \"Needs a retake\" (1 if any)"_s),
                    .opens = {page(student, R::analytics, walkCountRows(card, u"^Behind schedule$"_s),
                                   u"its card's \"Behind schedule\""_s)},
                    .relation = WalkRelation::atMost,
                });
                pairs.push_back({
                    .what = u"the topics the study plan "_s + plan + u" has passed"_s,
                    .states = page(student, R::analytics, walkCountWords(u"^Topic (\\d+ of \\d+)$"_s, card),
                                   u"its card's \"Topic N of M\""_s),
                    .opens = {page(
                        student, R::studyPlanDashboard, path,
                        walkCountWords(u"^(\\d+ of \\d+) topics passed$"_s, u"study-plan-progress"_s),
                        u"its page's \"N of M topics passed\""_s)},
                    .relation = WalkRelation::sameNames,
                });
            }
            // Every test a page names is on its class's list of tests: the test the student's
            // @admin alert names on hers, the class tests Progress names on the tutor's and the
            // staff account's.
            pairs.push_back({
                .what = u"the test the student's @admin alert names, on her list of tests"_s,
                .states = page(student, R::myAdminAlert,
                               walkCountWords(u"answers to (.+?) in the class chat"_s, u"my-alert-body"_s),
                               u"\"… answers to T in the class chat\""_s),
                .opens = {page(student, R::tests, walkCountNames(u"tests-row-.+"_s), u"her tests to do"_s)},
                .relation = WalkRelation::allAmong,
            });
            for (WalkAccount who : {tutor, staff}) {
                WalkCountPage everyTest =
                    page(who, R::tests, walkCountNames(u"tests-row-.+"_s), u"its tests under \"All\""_s);
                everyTest.arguments = [] { return QVariant(QVariantMap{{u"progressFilter"_s, u"ALL"_s}}); };
                pairs.push_back({
                    .what = u"the class tests Progress names, on the account's list of tests"_s,
                    .states =
                        page(who, R::analytics, walkCountNames(u"progress-test-.+"_s), u"its class tests"_s),
                    .opens = {everyTest},
                    .relation = WalkRelation::allAmong,
                });
            }
        }
        return pairs;
    }();
    return pairs;
}

} // namespace qm::test
