#pragma once
// The admin id pickers: bottom sheets in which a staff member picks one thing by its id. Shared by
// the vetting queue's course filter and the administration screens (adopting a curation, adding a
// subject expert to a discipline, attaching an exam programme, choosing an exam or a library
// course or catalog). The pickers only pick: the caller acts on the result, and only on a row
// whose id is not empty; a dismissed sheet answers none.
//
//   // A list the caller already holds, filtered as the user types (a search field from 9 rows):
//   std::optional<QString> id = co_await qm::showIdPickerSheet(u"Adopt a curation"_s, items, u"None yet."_s);
//
//   // The caller's search, run 300 ms after the last change of the query; one page is shown:
//   qm::IdSearchRequest request;
//   request.title = u"Add a subject expert"_s;
//   request.searchHint = u"Name or e-mail"_s;
//   request.emptyText = u"Nobody to add."_s;
//   request.noMatchText = [](const QString& q) -> QString { return u"Nobody matches \""_s + q + u"\"."_s; };
//   request.search = [people](QString q) { return searchPeople(people, std::move(q)); };  // a named coroutine
//   std::optional<qm::IdPickerItem> picked = co_await qm::showIdSearchSheet(std::move(request));
//
// Answers of a search that is no longer the latest (the query changed, a retry) are dropped, and
// so is every answer after the sheet closed. The debounce runs on Clock::instance(). UI thread only.
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

// One row of either picker.
struct IdPickerItem
{
    QString id;                    // what the caller acts on; may be empty
    QString label;                 // the title line
    std::optional<QString> detail; // the second line, when there is one

    // Empty query: every row. Otherwise the lower-cased query as one piece of the lower-cased
    // label, or of the detail when there is one.
    bool matches(const QString& query) const;
    friend bool operator==(const IdPickerItem&, const IdPickerItem&) = default;
};

// One answer of a search.
struct IdPickerPage
{
    std::vector<IdPickerItem> items;
    qint64 total = 0; // matches in all (the server's count, else the number of rows)
    friend bool operator==(const IdPickerPage&, const IdPickerPage&) = default;
};

struct IdSearchRequest
{
    QString title;
    QString searchHint;
    QString emptyText;                                              // an empty query found nothing
    std::function<QString(const QString& query)> noMatchText;       // a query found nothing
    std::function<QCoro::Task<IdPickerPage>(QString query)> search; // the query comes trimmed
    QSet<QString> excludeIds;                                       // never shown
};

inline constexpr int kIdPickerSearchFrom = 9; // rows from which the fixed list offers a search
inline constexpr int kIdSearchDebounceMs = 300;

// The fixed-list picker: the picked row's id, or none.
[[nodiscard]] QCoro::Task<std::optional<QString>>
showIdPickerSheet(QString title, std::vector<IdPickerItem> items, QString emptyText);
// The search picker: the picked row, or none.
[[nodiscard]] QCoro::Task<std::optional<IdPickerItem>> showIdSearchSheet(IdSearchRequest request);

// "Showing n of total, type more to narrow.", or empty when the page holds every match.
QString idPickerShowingLine(const IdPickerPage& page);

} // namespace qm
