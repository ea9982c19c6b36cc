#pragma once
// The app walk's rules: what a walked page must show beyond opening at all, read from what the
// page showed once it settled (WalkPage), and the verdict of a row once its gap marks are
// counted.
//
//   const WalkPage page = app.openOver(walkBelow(row), row.path, row.argumentsValue());
//   const WalkVerdict verdict = walkVerdict(row, account, walkFindings(row, page));
//   report.add(row.path, account, verdict);          // failures, known gaps, mended marks
//   EXPECT_FALSE(report.failed()) << report.failures().toStdString();
//
// The rules (WalkRule): the page finished at its route; a page pushed over another shows a back
// arrow, and a tab's root and the sign-in family none; no text still shows a loading
// placeholder; the page shows the names its row gives; no person shows a fallback name. A rule
// the row marks as a known gap is reported as one and does not fail; a marked rule the page now
// passes is reported as mended (the mark should go).
#include "walk_app.h"
#include "walk_routes.h"
#include "walk_sheet.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qm::test {

// One rule a page fails, with what showed.
struct WalkFinding
{
    WalkRule rule;
    QString detail;
};

// The texts that still show a loading placeholder: an ellipsis standing for a value ("…",
// "Resources: …", "… students"), not one that ends a cut or a word ("Write to Ada…").
QStringList walkPlaceholders(const QStringList& texts);
// The texts that show a fallback name for a person ("A member", "A student", "Someone").
QStringList walkFallbackNames(const QStringList& texts);
// Whether the name shows in one of the texts (spaces and line breaks counted as one space).
bool walkNameShown(const QString& name, const QStringList& texts);

// Every rule the page fails. Only a finished page is read further: a failed load names no one.
std::vector<WalkFinding> walkFindings(const WalkRoute& row, std::optional<WalkAccount> account,
                                      const WalkPage& page);

// A row's verdict: the failures its marks do not cover, the known gaps they do, and the marks
// whose rule the page now passes.
struct WalkVerdict
{
    std::vector<WalkFinding> failures;
    std::vector<std::pair<WalkFinding, WalkGap>> gaps;
    std::vector<WalkGap> mended;

    enum class Status { passed, gap, failed };
    Status status() const;
    // One line: the failures, then the known gaps ("" when it passed unmarked).
    QString describe() const;
};

WalkVerdict walkVerdict(const WalkRoute& row, std::optional<WalkAccount> account,
                        const std::vector<WalkFinding>& findings);
// How the contact sheet frames the shot of a row with that verdict.
WalkSheet::Verdict walkSheetVerdict(const WalkVerdict& verdict);

// What one run of rows found: every failing row and account, listed together at the end.
class WalkReport
{
public:
    // Prints the row's known gaps and mended marks as they are found.
    void add(const QString& route, std::optional<WalkAccount> account, const WalkVerdict& verdict);
    // A failure outside the rules (a tap that did not open the page), listed with the rest.
    void addFailure(const QString& route, std::optional<WalkAccount> account, const QString& what);

    bool failed() const { return !_failures.isEmpty(); }
    // One line per failing route and account.
    QString failures() const { return _failures.join(u'\n'); }

private:
    QStringList _failures;
};

} // namespace qm::test
