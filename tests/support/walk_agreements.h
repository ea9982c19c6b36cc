#pragma once
// The app walk's agreement rule: a page that states a count of a list ("8 questions" on a Vasks
// card, "2 join requests" on the home feed) and the page it opens, which shows that list, agree.
// The table (walkAgreements()) holds one pair per count, each with the account that reads it,
// the page that states the count and how the number is read there, and the page (or pages, whose
// numbers add up) it opens and how the number is read there:
//
//   {.what = u"Physics SS2's questions"_s,
//    .states = {WalkAccount::staff, Routes::groups, {}, walkCountText(u"(\\d+) questions"_s, u"vask-space-phy-ss2"_s)},
//    .opens = {{WalkAccount::staff, Routes::questionBrowse, mechanicsQuestions, walkCountText(…)},
//              {WalkAccount::staff, Routes::questionBrowse, wavesQuestions, walkCountText(…)}}}
//
// The walk opens each page as it opens the page's row of the route table (walk_routes.h: pushed
// over the pages a person passes, with the row's arguments), once it settled reads the number
// off what is on screen (WalkCount), and compares: the same number (the pages' numbers added
// up), a number no more than theirs, the same words (a key's letter, the option a student chose,
// a nickname) or set of names, or, for two lists of people, no name on both, or every name of the
// first on the second. A pair that disagrees is listed with its account, both routes and both
// numbers, and fails the walk, unless it carries a gap mark (the rule `agreement`, with what
// disagrees and the work that mends it), as the other rules' rows do.
//
// How a number is read (WalkCount), from the page's texts and its shown widgets that carry an
// object name (WalkShownWidget):
// - text:  the first text matching `pattern`, whose first capture is the number ("No" reads as
//          0: "No questions yet"); looked for in the widgets named `widgets` (a regular
//          expression matched whole), or the whole page; when no text matches, the texts joined
//          by " | " are tried, so a label and its value read as one ("Pages | 9"); with
//          `zeroWhenAbsent`, a page that does not say it says 0 (a part left out when it is 0);
// - rows:  the number of shown widgets named `widgets`, only those saying `withText` if given,
//          and only those after the widget named `after` if given (the rows under a heading)
//          and before the widget named `before` if given (the rows above the next heading);
// - sum:   the numbers of the widgets named `widgets` added up, each the first capture of
//          `pattern` in what it says (the widget's own text when `pattern` is empty; its texts
//          joined by " | " when none matches alone, so a row's last cell reads "\\| (\\d+)$"),
//          0 without;
// - names: the first text of each widget named `widgets` up to a " · " (a name and its role:
//          "Bola Ade · Class coordinator"), as a set of names (for `noneInCommon`, `allAmong` and
//          `sameNames`), of the widgets between `after` and `before` as for rows;
// - words: the first capture of `pattern` in each widget named `widgets` (the page's texts when
//          none is named): in the first of its texts that matches, or in its texts read as one
//          line ("B" of "B. | key | Ribosome"): a nickname, a key letter, a school, a course's
//          title after its code ("· (.+)$"), as a set of words (for `sameNames`, `noneInCommon`);
// - largest: the largest first capture of `pattern` over every text that matches it, in the
//          widgets named `widgets` or the whole page ("(26 students)" of a list's rows).
#include "walk_app.h"
#include "walk_checks.h"
#include "walk_routes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qm::test {

struct WalkCount
{
    enum class Take { text, rows, sum, names, words, largest };
    Take take = Take::text;
    QString pattern = {};
    QString widgets = {};
    QString withText = {};
    QString after = {};
    bool zeroWhenAbsent = false;
    // Only the widgets before the one named so (in widget order), when given.
    QString before = {};
};

WalkCount walkCountText(QString pattern, QString within = {});
// A text that the page leaves out when its number is 0.
WalkCount walkCountTextOrZero(QString pattern, QString within = {});
WalkCount walkCountRows(QString widgets, QString withText = {});
// The rows named `widgets` under the heading named `heading` (after it, in widget order).
WalkCount walkCountRowsUnder(QString widgets, QString heading);
WalkCount walkCountSum(QString widgets, QString pattern = {});
WalkCount walkCountNames(QString widgets);
// The names of the widgets named `widgets` above the heading named `heading` (before it, in
// widget order: a members page's tutors, above its students).
WalkCount walkCountNamesAbove(QString widgets, QString heading);
WalkCount walkCountWords(QString pattern, QString widgets = {});
WalkCount walkCountLargest(QString pattern, QString within = {});

// What was read of one page: the number (or the names), and what showed it, as a person reads
// it ("\"8 questions · 13% vetted\"", "3 rows"); `error` when nothing could be read.
struct WalkCountReading
{
    std::optional<qint64> number = {};
    QStringList names = {};
    QString shown = {};
    QString error = {};

    bool read() const { return error.isEmpty(); }
};

WalkCountReading walkReadCount(const WalkCount& count, const QStringList& texts,
                               const std::vector<WalkShownWidget>& widgets);

// One page of a pair: who reads it, the route pattern whose walk row says how the walk reaches
// it, the path it is opened at (empty: the row's own) and how its number is read.
struct WalkCountPage
{
    WalkAccount account = WalkAccount::student;
    QString pattern;
    QString path = {};
    WalkCount count = {};
    // What the number is, as the page says it ("the card's \"N questions\"").
    QString says = {};
    // A feature switch the page is read with off, as its row's switchOff (a count a switch hides:
    // "hide_question_counts"); on again after.
    QString switchOff = {};
    // The arguments the page is opened with instead of its row's (a list on another of its
    // filters: a tutor's tests under "All").
    std::function<QVariant()> arguments = {};
};

enum class WalkRelation {
    // The page's number is the number of the page it opens (their numbers added up).
    same,
    // The two pages name no person in common.
    noneInCommon,
    // Every person the stating page names is among those the pages it opens name.
    allAmong,
    // Each page it opens names what the page names (the same names or words, in any order: a
    // course's codes, a key's letter).
    sameNames,
    // The page's number is no more than the number of the page it opens (their numbers added up).
    atMost,
};

struct WalkAgreement
{
    QString what;
    WalkCountPage states;
    std::vector<WalkCountPage> opens;
    WalkRelation relation = WalkRelation::same;
    // Marks of the rule `agreement` for the accounts that still disagree (as a row's gaps).
    std::vector<WalkGap> gaps = {};
};

// The path the page is opened at: its own, or its row's.
QString walkCountPagePath(const WalkCountPage& page);
// The row of the route table the page is opened as, at the page's path (with the page's switch
// off, when it names one, and its arguments, when it has its own).
std::optional<WalkRoute> walkCountPageRow(const WalkCountPage& page);

// The finding of a pair, given what was read of each page (in the order of `opens`); none when
// they agree. A page that could not be read fails the pair too, saying which.
std::optional<WalkFinding> walkAgreementFinding(const WalkAgreement& pair, const WalkCountReading& stated,
                                                const std::vector<WalkCountReading>& opened);
// What was read of both pages, as one line ("/home/groups says 8 (\"8 questions\"), … say 73 (…) + 0 (…)").
QString walkAgreementShown(const WalkAgreement& pair, const WalkCountReading& stated,
                           const std::vector<WalkCountReading>& opened);
// The pair as a row of the route table, for its verdict and report: the stating page's pattern
// and path, with the pair's marks.
WalkRoute walkAgreementRow(const WalkAgreement& pair);
// "Physics SS2's questions: /home/groups (the card's "N questions") ↔ …" (one line).
QString walkAgreementLine(const WalkAgreement& pair);

const std::vector<WalkAgreement>& walkAgreements();

} // namespace qm::test
