#pragma once
// The staff's review of expert-interest entries sent from the public web site:
// ExpertInterestListController ("/home/admin/expert-interest"): one page of 20 entries of a
// status with the count of every status; loads are numbered and only the newest answer counts,
// so quick filter or page changes never show an older page. ExpertInterestDetailController
// ("/home/admin/expert-interest/:interestId"): one entry handed over by the list, its private
// note and its status, one action at a time.
//
// Entries come from an anonymous public form: every text is shown as plain text, and the note
// stops at 2000 characters.
#include "app/core/organisation/institutions/marketing_site_models.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class MarketingSiteService;
class Navigator;

class ExpertInterestListController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 20;

    ExpertInterestListController(std::shared_ptr<MarketingSiteService> marketing, Navigator* navigator);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<ExpertInterest>> entries{{}};
    Rx<ExpertInterestCounts> counts{{}};
    Rx<qint64> total{0};
    Rx<qint64> page{0};
    Rx<QString> statusFilter{QStringLiteral("NEW")};

    void onInit() override;
    [[nodiscard]] Job<> load(bool quiet = false);
    void reload(bool quiet = false) { launch(load(quiet)); }
    bool hasNext() const { return (page() + 1) * pageSize < total(); }
    bool hasPrevious() const { return page() > 0; }
    void next();
    void previous();
    void setStatus(const QString& status);
    void open(const ExpertInterest& entry);

private:
    [[nodiscard]] Job<> openAndReload(ExpertInterest entry);

    std::shared_ptr<MarketingSiteService> _marketing;
    Navigator* _navigator;
    quint64 _generation = 0;
};

class ExpertInterestDetailController : public Controller
{
    Q_OBJECT
public:
    static constexpr int noteLimit = 2000;
    static inline const QString noteAction = QStringLiteral("note");

    ExpertInterestDetailController(std::shared_ptr<MarketingSiteService> marketing, Navigator* navigator,
                                   std::optional<ExpertInterest> entry);

    Rx<std::optional<ExpertInterest>> entry{std::nullopt};
    Rx<std::optional<QString>> busy{std::nullopt};
    Rx<QString> note{QString()};

    void onInit() override;
    void onReady() override;
    // Keeps at most noteLimit characters.
    void setNote(const QString& text);
    bool noteChanged() const;
    [[nodiscard]] Job<> setStatus(QString status);
    [[nodiscard]] Job<> saveNote();

private:
    std::shared_ptr<MarketingSiteService> _marketing;
    Navigator* _navigator;
    std::optional<ExpertInterest> _given;
};

} // namespace qm

Q_DECLARE_METATYPE(qm::ExpertInterest)
