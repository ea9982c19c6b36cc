#pragma once
// The vetting queue over the screen harness: the demo service (CHM 101's queue of 132 and the
// others), the services the queue uses pointed at it as the staff account, the switches of a box
// of its own, the app-wide decision sender on the harness's clock, and the application's route
// table without its guards. Shots go to shots/vetting/.
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/vetting/question_difficulty_service.h"
#include "app/core/vetting/vetting_decision_sender.h"
#include "app/features/vetting/controllers/vetting_queue_controller.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "demo_time.h"
#include "question_bank_parts.h"
#include "quillmere_api_client/api/admin_api.h"
#include "staff_screen_rig.h"

#include <QJsonObject>
#include <QVariantMap>

#include <memory>
#include <stdexcept>

namespace qm::test {

inline QCoro::Task<QString> vettingSpaceId() { co_return QStringLiteral("space-phy-ss2"); }

class VettingScreens : public StaffScreenRig
{
protected:
    void SetUp() override
    {
        // The demo counts its dates from its start.
        startScreens(QStringLiteral("vetting"), demo::demoStart().toMSecsSinceEpoch());
        keepSwitches(switches());
        signInAs(demoStaffEmail);
        ServiceRegistry& r = screen.registry();
        const auto parts = questionBankParts(transport, &screen.clock());
        bank = std::make_shared<QuestionBankService>(parts);
        r.put(bank);
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(std::make_shared<QuestionDifficultyService>(admin, parts.questions));
        r.put(std::make_shared<LibraryAdminService>(admin));
        sender = std::make_shared<VettingDecisionSender>(bank, &screen.clock());
        r.put(sender);
        auto seam = std::make_shared<VettingSessionSeam>();
        seam->currentSpaceId = [] { return vettingSpaceId(); };
        const bool* adminFlag = &isAdmin;
        const bool* failFlag = &profileFails;
        seam->fetchRights = [adminFlag, failFlag] { return rights(*adminFlag, *failFlag); };
        seam->cachedMayVet = [] { return true; }; // the staff account's saved profile may vet
        seam->canVerifyDirectory = [adminFlag] { return *adminFlag; };
        r.put(seam);
        openAppRoutes();
    }

    static QCoro::Task<std::pair<bool, bool>> rights(bool admin, bool fail)
    {
        if (fail) throw std::runtime_error("The profile could not be read.");
        co_return std::make_pair(admin, true);
    }

    virtual QJsonObject switches() const
    {
        return QJsonObject{{"vetting_filters", true},
                           {"difficulty_measure", true},
                           {"difficulty_review", true},
                           {"vetting_point_moves", true},
                           {"dispute_option_ruling", true}};
    }

    static QVariantMap chemArgs()
    {
        return QVariantMap{{QStringLiteral("vettingCourseId"), QStringLiteral("lib-course-chem")},
                            {QStringLiteral("title"), QStringLiteral("Vet \u00b7 CHM 101")},
                             {QStringLiteral("courseLabel"), QStringLiteral("CHM 101")}};
    }
    bool openQueue(const QVariantMap& args)
    {
        if (!screen.open(Routes::adminVettingQueue, args)) return false;
        return screen.waitUntil([&] {
            auto c = controller(args);
            return c && c->phase.peek() != VettingPhase::loading;
        });
    }
    // The queue's controller of the course `args` open.
    std::shared_ptr<VettingQueueController> controller(const QVariantMap& args)
    {
        return StaffScreenRig::controller<VettingQueueController>(
            args.value(QStringLiteral("vettingCourseId")).toString());
    }
    std::size_t posts(const std::string& pattern) { return requestsTo("POST", pattern); }

    std::shared_ptr<QuestionBankService> bank;
    std::shared_ptr<VettingDecisionSender> sender;
    bool isAdmin = true;
    bool profileFails = false; // the fresh profile read fails
};

} // namespace qm::test
