#include "app/features/admin_console/controllers/app_usage_controller.h"

#include "app/core/common/time_labels.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/admin/app_usage_service.h"
#include "app/features/admin_console/console_formats.h"
#include "format/word_table.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/model/app_usage_active_day_dto.h"
#include "quillmere_api_client/model/app_usage_feature_day_dto.h"

#include <QLoggingCategory>
#include <QPointer>

#include <cstdlib>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcAppUsage, "AppUsageController")

const QString kUsageFeatureDisabled = QStringLiteral("FEATURE_DISABLED");

std::optional<QString> usageIdOf(const std::optional<qm::api::AppUsageClassDto>& klass)
{
    if (!klass) return std::nullopt;
    return klass->id;
}

} // namespace

AppUsageController::Deps AppUsageController::Deps::fromRegistry(ServiceRegistry* registry,
                                                                Navigator* navigator, Clock* clock)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto usage = where.find<AppUsageService>();
    Deps deps;
    deps.report = [usage](std::optional<QString> id) { return usage->report(std::move(id)); };
    deps.classes = [usage](qint64 page, QString q) { return usage->classes(page, std::move(q)); };
    deps.backOr = [nav = QPointer<Navigator>(navigator)](const QString& route) {
        if (nav) NavigationService(nav.data()).backOr(route);
    };
    deps.clock = clock;
    return deps;
}

AppUsageController::AppUsageController(Deps deps) : _deps(std::move(deps)) {}

Clock& AppUsageController::clock() const { return _deps.clock ? *_deps.clock : Clock::instance(); }

void AppUsageController::onClose() { _searchTimer.cancel(); }

void AppUsageController::load(bool quiet)
{
    const quint64 number = ++_loadSeq;
    if (!quiet || !report.peek()) loading.set(true);
    error.set(std::nullopt);
    launch(reportJob(number, false, std::nullopt), lcAppUsage(), QStringLiteral("loading the usage report"));
}

void AppUsageController::pick(std::optional<qm::api::AppUsageClassDto> choice)
{
    if (usageIdOf(choice) == usageIdOf(scope.peek())) return;
    const std::optional<qm::api::AppUsageClassDto> previous = scope.peek();
    scope.set(std::move(choice));
    const quint64 number = ++_loadSeq;
    if (!report.peek()) loading.set(true);
    error.set(std::nullopt);
    launch(reportJob(number, true, previous), lcAppUsage(), QStringLiteral("changing the usage scope"));
}

Job<> AppUsageController::reportJob(quint64 number, bool picking,
                                    std::optional<qm::api::AppUsageClassDto> previous)
{
    const std::optional<QString> asked = usageIdOf(scope.peek());
    try {
        auto reading = _deps.report(asked);
        qm::api::AppUsageReportDto answer = co_await std::move(reading);
        if (number != _loadSeq) co_return;
        report.set(std::move(answer));
    } catch (...) {
        if (number != _loadSeq) co_return;
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        if (mapped.code == kUsageFeatureDisabled) {
            loading.set(false);
            if (_deps.backOr) _deps.backOr(Routes::homeFeed);
            co_return;
        }
        error.set(mapped.message);
        // A failed scope change puts the earlier scope back; the message stays shown.
        if (picking && usageIdOf(scope.peek()) == asked) scope.set(previous);
    }
    if (number == _loadSeq) loading.set(false);
}

void AppUsageController::select(std::optional<QString> key) { feature.set(std::move(key)); }

void AppUsageController::openPicker()
{
    if (classQuery.peek().isEmpty() && !classes.peek().empty() && !classesError.peek()) return;
    _searchTimer.cancel();
    classQuery.set(QString());
    loadClasses();
}

void AppUsageController::searchClasses(const QString& text)
{
    classQuery.set(text);
    _searchTimer.cancel();
    QPointer<AppUsageController> self(this);
    _searchTimer = clock().start(searchPause, [self] {
        if (self && !self->isClosed()) self->loadClasses();
    });
}

void AppUsageController::loadClasses()
{
    const quint64 number = ++_classSeq;
    classesLoading.set(true);
    classesError.set(std::nullopt);
    launch(classesJob(number, classQuery.peek().trimmed()), lcAppUsage(),
           QStringLiteral("loading the classes"));
}

Job<> AppUsageController::classesJob(quint64 number, QString query)
{
    try {
        auto reading = _deps.classes(0, query);
        qm::api::AppUsageClassPageDto page = co_await std::move(reading);
        if (number != _classSeq) co_return;
        _classPage = 0;
        std::vector<qm::api::AppUsageClassDto> items =
            page.items.value_or(std::vector<qm::api::AppUsageClassDto>{});
        classTotal.set(page.totalElements.value_or(qint64(items.size())));
        classesShownFor.set(query);
        classes.set(std::move(items));
    } catch (...) {
        if (number != _classSeq) co_return;
        classesError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (number == _classSeq) classesLoading.set(false);
}

void AppUsageController::loadMoreClasses()
{
    if (loadingMore.peek() || qint64(classes.peek().size()) >= classTotal.peek()) return;
    loadingMore.set(true);
    launch(moreJob(_classSeq, _classPage + 1, classQuery.peek().trimmed()), lcAppUsage(),
           QStringLiteral("loading more classes"));
}

Job<> AppUsageController::moreJob(quint64 number, qint64 page, QString query)
{
    try {
        auto reading = _deps.classes(page, query);
        qm::api::AppUsageClassPageDto answer = co_await std::move(reading);
        if (number == _classSeq) {
            _classPage = page;
            classes.update([&answer](std::vector<qm::api::AppUsageClassDto>& list) {
                for (const auto& item : answer.items.value_or(std::vector<qm::api::AppUsageClassDto>{}))
                    list.push_back(item);
            });
            if (answer.totalElements) classTotal.set(*answer.totalElements);
        }
    } catch (...) {
        if (number == _classSeq) classesError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingMore.set(false);
}

// --- Derived values ---

bool AppUsageController::tooSmall() const { return report() && report()->tooSmall.value_or(false); }

qint64 AppUsageController::detailHiddenBelow() const
{
    return report() ? report()->detailHiddenBelow.value_or(defaultThreshold) : defaultThreshold;
}

QString AppUsageController::tooSmallLine() const
{
    return QStringLiteral("Fewer than ") + QString::number(detailHiddenBelow()) +
        QStringLiteral(" students: only the totals show, with no day-by-day or per-feature detail and no figure "
                          "for a single day, so no one can be picked out.");
}

int AppUsageController::windowDaysOf(const std::optional<qm::api::AppUsageReportDto>& report)
{
    if (!report) return defaultWindowDays;
    const std::optional<QDate> from = isoDate(report->from);
    const std::optional<QDate> to = isoDate(report->to);
    if (!from || !to) return defaultWindowDays;
    return int(from->daysTo(*to)) + 1; // calendar days: no clock, no daylight saving
}

int AppUsageController::windowDays() const { return windowDaysOf(report()); }

QString AppUsageController::scopeStudentsLine() const
{
    if (!scope() || !report() || !report()->studentsInScope) return {};
    const qint64 n = *report()->studentsInScope;
    return count(n) + (n == 1 ? QStringLiteral(" student. ") : QStringLiteral(" students. "));
}

std::vector<qm::api::AppUsageFeatureDto> AppUsageController::features() const
{
    if (!report()) return {};
    return report()->features.value_or(std::vector<qm::api::AppUsageFeatureDto>{});
}

std::optional<qm::api::AppUsageFeatureDto> AppUsageController::selected() const
{
    const std::optional<QString> key = feature();
    if (!key) return std::nullopt;
    for (const auto& f : features())
        if (f.key == key) return f;
    return std::nullopt;
}

std::vector<qm::api::AppUsageFeatureDto> AppUsageController::chartable() const
{
    const std::optional<QString> key = feature();
    std::vector<qm::api::AppUsageFeatureDto> shown;
    for (const auto& f : features())
        if (f.students.value_or(0) >= 1 || (key && f.key == key)) shown.push_back(f);
    return shown;
}

template <class Day>
std::vector<UsageBar> AppUsageController::barsOf(const std::vector<Day>& days)
{
    std::vector<UsageBar> bars;
    for (const Day& entry : days) {
        const std::optional<QDate> day = isoDate(entry.day);
        if (!day) {
            qCWarning(lcAppUsage) << "A usage day without a readable date is left off the chart:"
                                  << entry.day.value_or(QStringLiteral("(none)"));
            continue;
        }
        bars.push_back({*day, entry.students.value_or(0)});
    }
    return bars;
}

std::vector<UsageBar> AppUsageController::bars() const
{
    if (const auto chosen = selected())
        return barsOf(chosen->days.value_or(std::vector<qm::api::AppUsageFeatureDayDto>{}));
    if (!report()) return {};
    return barsOf(report()->days.value_or(std::vector<qm::api::AppUsageActiveDayDto>{}));
}

QString AppUsageController::chartTitle() const
{
    const auto chosen = selected();
    if (!chosen) return QStringLiteral("Students who did something, each day");
    return featureLabel(*chosen) + QStringLiteral(": students each day");
}

bool AppUsageController::hasMoreClasses() const { return qint64(classes().size()) < classTotal(); }

QString AppUsageController::staleRowsLine() const
{
    if (classes().empty() || classesShownFor() == classQuery().trimmed()) return {};
    if (classesShownFor().isEmpty()) return QStringLiteral("Still showing every school and class.");
    return QStringLiteral("Still showing the matches for \u201C") + classesShownFor() +
                          QStringLiteral("\u201D.");
}

// --- Helpers ---

QString AppUsageController::count(qint64 n) { return groupedCount(n); }

std::optional<QDate> AppUsageController::isoDate(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QDate date = QDate::fromString(text->trimmed(), Qt::ISODate);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDate> AppUsageController::yesterdayOf(const qm::api::AppUsageReportDto& report)
{
    const std::optional<QDate> to = isoDate(report.to);
    if (!to) return std::nullopt;
    return to->addDays(-1);
}

QString AppUsageController::yesterdayTitle(const qm::api::AppUsageReportDto& report)
{
    const std::optional<QDate> day = yesterdayOf(report);
    if (!day) return QStringLiteral("Yesterday");
    return QStringLiteral("Yesterday, ") + dayLabel(*day);
}

QString AppUsageController::dayLabel(const QDate& date)
{
    return TimeLabels::pattern(date, QStringLiteral("EEE d MMM"));
}

QString AppUsageController::shortDay(const QDate& date)
{
    return TimeLabels::pattern(date, QStringLiteral("d MMM"));
}

QString AppUsageController::weekChangeLine(const qm::api::AppUsageReportDto& report)
{
    const qint64 y = report.activeYesterday.value_or(0);
    const qint64 w = report.activeSameDayLastWeek.value_or(0);
    const std::optional<QDate> day = yesterdayOf(report);
    const QString weekday = day ? TimeLabels::pattern(*day, QStringLiteral("EEEE")) : QStringLiteral("day");
    if (y == w) return QStringLiteral("same as the ") + weekday + QStringLiteral(" before");
    const QString sign = y > w ? QStringLiteral("+") : QStringLiteral("\u2212");
    return sign + count(std::llabs(y - w)) + QStringLiteral(" on the ") + weekday + QStringLiteral(" before");
}

QString AppUsageController::classDetail(const qm::api::AppUsageClassDto& klass, qint64 threshold)
{
    QStringList parts;
    const QString kind = klass.kind.value_or(QString());
    if (kind == QLatin1String("INSTITUTION"))
        parts.append(QStringLiteral("School"));
    else if (kind == QLatin1String("PROVIDER_CLASS"))
        parts.append(QStringLiteral("Provider's class"));
    else
        parts.append(QStringLiteral("Class"));
    const QString parent = klass.parentName.value_or(QString()).trimmed();
    if (!parent.isEmpty()) parts.append(parent);
    if (klass.tooSmall.value_or(false))
        parts.append(QStringLiteral("under ") + QString::number(threshold) + QStringLiteral(" students"));
    else
        parts.append(plural(klass.members.value_or(0), QStringLiteral("student")));
    return parts.join(QStringLiteral(" \u00B7 "));
}

namespace {

// The features the report counts, for a feature the server sends without its label: a key
// never reaches the screen.
const WordTable& usageFeatureWords()
{
    static const WordTable table{{{QStringLiteral("practice"), QStringLiteral("Practice questions")},
                                  {QStringLiteral("tests"), QStringLiteral("Tests")},
                                  {QStringLiteral("chat"), QStringLiteral("Class chat")},
                                  {QStringLiteral("study_plan"), QStringLiteral("Study plans")},
                                  {QStringLiteral("review"), QStringLiteral("Review sessions")}}};
    return table;
}

} // namespace

QString AppUsageController::featureLabel(const qm::api::AppUsageFeatureDto& feature)
{
    const QString label = feature.label.value_or(QString());
    return label.isEmpty() ? usageFeatureWords()(feature.key.value_or(QString())) : label;
}

} // namespace qm
