#include "app/features/timetable/controllers/timetable_controller.h"

#include "app/core/common/time_labels.h"
#include "app/core/deep_links/deep_link_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/timetable/timetable_service.h"
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

namespace qm {

namespace {

QDateTime midnightOf(QDate day, const QTimeZone& zone)
{
    return timetableMidnight(QDateTime(day, QTime(12, 0), zone));
}

} // namespace

TimetableController::TimetableController(Deps deps)
    : _deps(std::move(deps)),
      days([this] {
          std::vector<QDateTime> shown;
          const QDateTime day = anchor();
          if (mode() == TimetableViewMode::day) {
              shown.push_back(day);
              return shown;
          }
          const QDateTime monday = startOfWeek(day);
          for (int i = 0; i < 7; ++i)
              shown.push_back(timetableAddDays(monday, i));
          return shown;
      }),
      rangeLabel([this] { return rangeLabelOf(days()); }),
      showsToday([this] {
          const QDateTime current = now();
          for (const QDateTime& day : days())
              if (sameDay(day, current)) return true;
          return false;
      })
{
    const QDate start = _deps.date.value_or(now().date());
    mode.set(_deps.date ? TimetableViewMode::day : TimetableViewMode::week);
    anchor.set(midnightOf(start, _deps.zone));
}

QDateTime TimetableController::now() const
{
    const QDateTime utc = _deps.clock ? _deps.clock->now() : QDateTime::currentDateTimeUtc();
    return utc.toTimeZone(_deps.zone);
}

void TimetableController::onInit()
{
    if (_deps.inPlaceLinks)
        _inPlace =
            DeepLinkService::addInPlaceHandler([this](const QString& route) { return showInPlace(route); });
    load();
}

void TimetableController::onClose()
{
    if (_inPlace) {
        _inPlace();
        _inPlace = {};
    }
}

void TimetableController::load()
{
    const int generation = ++_generation;
    loading.set(true);
    error.set(std::nullopt);
    const std::vector<QDateTime> shown = days.peek();
    const QDateTime from = shown.front();
    const QDateTime to = timetableAddDays(shown.back(), 1);
    launch(loadRange(generation, from, to), QStringLiteral("timetable range"));
}

Job<> TimetableController::loadRange(int generation, QDateTime from, QDateTime to)
{
    std::exception_ptr failure;
    std::vector<TimetableEntry> answer;
    try {
        auto fetched = _deps.timetable->occurrences(from, to);
        answer = co_await std::move(fetched);
    } catch (...) {
        failure = std::current_exception();
    }
    if (generation != _generation) co_return; // overtaken: a newer load writes
    if (failure) {
        if (!LoadFailure::from(failure, now().toUTC()).cancelled)
            error.set(ApiErrorMapper::map(failure).message);
    } else {
        entries.set(std::move(answer));
    }
    loading.set(false);
}

void TimetableController::today()
{
    anchor.set(midnightOf(now().date(), _deps.zone));
    load();
}

void TimetableController::openDay(const QDateTime& date)
{
    anchor.set(midnightOf(date.toTimeZone(_deps.zone).date(), _deps.zone));
    mode.set(TimetableViewMode::day);
    load();
}

void TimetableController::setMode(TimetableViewMode next)
{
    if (mode.peek() == next) return;
    mode.set(next);
    load();
}

void TimetableController::step(int direction)
{
    const int stride = mode.peek() == TimetableViewMode::day ? 1 : 7;
    anchor.set(timetableAddDays(anchor.peek(), direction * stride));
    load();
}

void TimetableController::next() { step(1); }
void TimetableController::previous() { step(-1); }

QString TimetableController::rangeLabelOf(const std::vector<QDateTime>& days)
{
    if (days.empty()) return {};
    const QDate first = days.front().date();
    const QDate last = days.back().date();
    if (days.size() == 1) return TimeLabels::pattern(first, QStringLiteral("EEE d MMM y"));
    const QString dash = QStringLiteral(" \u2013 ");
    const QString end = TimeLabels::pattern(last, QStringLiteral("d MMM y"));
    if (first.month() == last.month()) return QString::number(first.day()) + dash + end;
    return TimeLabels::pattern(first, QStringLiteral("d MMM")) + dash + end;
}

QDateTime TimetableController::defaultStart() const
{
    const QDateTime day = anchor.peek();
    const QDateTime current = now();
    QDateTime start = day;
    if (sameDay(day, current))
        start.setTime(QTime(std::clamp(current.time().hour() + 1, 0, 23), 0));
    else
        start.setTime(QTime(9, 0));
    return start;
}

void TimetableController::openEntry(const TimetableEntry& entry)
{
    launch(openEditor(QVariantMap{{eventIdArgument, entry.id}}), QStringLiteral("timetable editor"));
}

void TimetableController::chooseAmong(std::vector<TimetableEntry> entries)
{
    if (entries.empty()) return;
    launch(choose(std::move(entries)), QStringLiteral("timetable list"));
}

Job<> TimetableController::choose(std::vector<TimetableEntry> entries)
{
    if (!_deps.pickEntry) co_return;
    auto picking = _deps.pickEntry(entries);
    const std::optional<QString> chosen = co_await std::move(picking);
    if (!chosen) co_return;
    for (const TimetableEntry& entry : entries) {
        if (entry.id != *chosen) continue;
        openEntry(entry);
        break;
    }
}

void TimetableController::addEvent(std::optional<QDateTime> start)
{
    launch(openEditor(QVariantMap{{startArgument, start.value_or(defaultStart())}}),
           QStringLiteral("timetable editor"));
}

Job<> TimetableController::openEditor(QVariant arguments)
{
    if (!_deps.openForResult) co_return;
    auto shown = _deps.openForResult(Routes::timetableEvent, arguments);
    const std::optional<QVariant> result = co_await std::move(shown);
    if (result && result->typeId() == QMetaType::Bool && result->toBool()) load();
}

std::optional<QDate> TimetableController::parseDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto match = shape.match(text.trimmed());
    if (!match.hasMatch()) {
        const QDateTime at = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        if (at.isValid()) return at.date();
        return std::nullopt;
    }
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!day.isValid()) return std::nullopt;
    return day;
}

bool TimetableController::showInPlace(const QString& route)
{
    const QUrl url(route);
    if (url.path() != Routes::timetable) return false;
    // Only the timetable the person sees answers: its page on top, or just under its editor.
    if (_deps.topPage) {
        const auto [pattern, scope] = _deps.topPage();
        const bool onTop = scope == _deps.ownScope;
        bool underEditor = false;
        if (!onTop && pattern == Routes::timetableEvent && _deps.pageUnderTop)
            underEditor = _deps.pageUnderTop().second == _deps.ownScope;
        if (!onTop && !underEditor) return false;
    }
    const auto date = parseDate(QUrlQuery(url).queryItemValue(QStringLiteral("date")));
    if (date)
        openDay(midnightOf(*date, _deps.zone));
    else
        today();
    return true;
}

} // namespace qm
