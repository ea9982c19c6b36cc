#pragma once
// AppUsageController: the app usage report ("/home/admin/app-usage"): how many students did
// something each day of the report's window, the averages and totals over it and what they did
// by feature, for all students or for one school or class; the chart's series and bars; and the
// searchable, paged list of schools and classes from which a scope is picked. The server does
// the counting; the controller only reads and words it.
//
//   controller->pick(klass);            // quiet reload; a failure puts the old scope back
//   controller->select(u"flash"_s);     // the chart shows that feature's days
//   controller->searchClasses(u"hill"_s);  // 350 ms after the last change, page 0
//
// Loads are numbered (reports and class pages apart), so the last started wins. The code
// "FEATURE_DISABLED" closes the page without a message. A day entry without a readable ISO date
// is left off the chart and logged. UI thread only.
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/app_usage_class_dto.h"
#include "quillmere_api_client/model/app_usage_class_page_dto.h"
#include "quillmere_api_client/model/app_usage_feature_dto.h"
#include "quillmere_api_client/model/app_usage_report_dto.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

struct UsageBar
{
    QDate day;
    qint64 students = 0;
    bool operator==(const UsageBar&) const = default;
};

class AppUsageController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchPause{350};
    static constexpr qint64 defaultThreshold = 5;
    static constexpr int defaultWindowDays = 30;

    struct Deps
    {
        std::function<QCoro::Task<qm::api::AppUsageReportDto>(std::optional<QString>)> report;
        std::function<QCoro::Task<qm::api::AppUsageClassPageDto>(qint64, QString)> classes;
        std::function<void(const QString&)> backOr;
        Clock* clock = nullptr; // the process clock when null

        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator, Clock* clock);
    };

    explicit AppUsageController(Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::optional<qm::api::AppUsageReportDto>> report;
    Rx<std::optional<qm::api::AppUsageClassDto>> scope;
    Rx<std::optional<QString>> feature;
    Rx<std::vector<qm::api::AppUsageClassDto>> classes;
    Rx<qint64> classTotal{0};
    Rx<QString> classQuery;
    Rx<bool> classesLoading{false};
    Rx<bool> loadingMore{false};
    Rx<std::optional<QString>> classesError;
    // The trimmed query the shown rows answer.
    Rx<QString> classesShownFor;

    void onInit() override { load(); }
    void onClose() override;

    void load(bool quiet = false);
    void pick(std::optional<qm::api::AppUsageClassDto> choice);
    void select(std::optional<QString> key);
    void openPicker();
    void searchClasses(const QString& text);
    void loadClasses();
    void loadMoreClasses();

    // Derived values (they read the observables).
    bool tooSmall() const;
    qint64 detailHiddenBelow() const;
    QString tooSmallLine() const;
    int windowDays() const;
    QString scopeStudentsLine() const;
    std::vector<qm::api::AppUsageFeatureDto> features() const;
    std::optional<qm::api::AppUsageFeatureDto> selected() const;
    std::vector<qm::api::AppUsageFeatureDto> chartable() const;
    std::vector<UsageBar> bars() const;
    QString chartTitle() const;
    bool hasMoreClasses() const;
    // The line over the picker's rows when they answer another query than the one typed.
    QString staleRowsLine() const;

    // Helpers.
    static QString count(qint64 n);
    static std::optional<QDate> isoDate(const std::optional<QString>& text);
    static std::optional<QDate> yesterdayOf(const qm::api::AppUsageReportDto& report);
    static QString yesterdayTitle(const qm::api::AppUsageReportDto& report);
    static QString dayLabel(const QDate& date);
    static QString shortDay(const QDate& date);
    static QString weekChangeLine(const qm::api::AppUsageReportDto& report);
    static QString classDetail(const qm::api::AppUsageClassDto& klass, qint64 threshold);
    static QString featureLabel(const qm::api::AppUsageFeatureDto& feature);
    static int windowDaysOf(const std::optional<qm::api::AppUsageReportDto>& report);
    // The readable bars of day entries (the others are logged and left out).
    template <class Day>
    static std::vector<UsageBar> barsOf(const std::vector<Day>& days);

private:
    [[nodiscard]] Job<> reportJob(quint64 number, bool picking,
                                  std::optional<qm::api::AppUsageClassDto> previous);
    [[nodiscard]] Job<> classesJob(quint64 number, QString query);
    [[nodiscard]] Job<> moreJob(quint64 number, qint64 page, QString query);
    Clock& clock() const;

    Deps _deps;
    quint64 _loadSeq = 0;
    quint64 _classSeq = 0;
    qint64 _classPage = 0;
    TimerHandle _searchTimer;
};

} // namespace qm
