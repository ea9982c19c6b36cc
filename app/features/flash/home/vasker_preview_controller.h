#pragma once
// VaskerPreviewController: the staff preview of the practice mascot ("/home/admin/features/vasker").
// It finds out whether the signed-in user may look (the global role "ADMIN" or "SUPERVISOR"), and
// holds what the page plays: the reaction on the stage, the two replay counters and the page's
// reduced-motion flag. Nothing is sent but the user lookup, and nothing is stored.
//
//   auto preview = std::make_shared<qm::VaskerPreviewController>(
//       qm::VaskerPreviewController::Deps::fromRegistry(&registry));
//   preview->choose(qm::MascotPose::wrong);   // on the stage, played again
//   preview->replayAll();                     // every tile plays again
#include "app/core/session/staff_preview_check.h"
#include "mascot/mascot_pose.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace qm {

class ServiceRegistry;

// The page's words for one reaction.
struct VaskerReactionText
{
    MascotPose pose;
    QString name;
    QString explanation;
    QString sentence; // what a screen reader hears
};

class VaskerPreviewController : public Controller
{
    Q_OBJECT
public:
    // AuthService when registered; without it nobody may look.
    using Deps = StaffPreviewCheck;

    // The nine reactions, in the order of the poses.
    static const std::vector<VaskerReactionText>& reactions();
    static const VaskerReactionText& textOf(MascotPose pose);

    explicit VaskerPreviewController(Deps deps);

    Rx<bool> loading{true};
    Rx<bool> allowed{false};
    Rx<MascotPose> pose{MascotPose::serve};
    Rx<int> stageReplay{0};
    Rx<int> allReplay{0};
    Rx<bool> still{false};

    void onInit() override;
    void choose(MascotPose chosen);
    void replay() { stageReplay.set(stageReplay.peek() + 1); }
    void replayAll() { allReplay.set(allReplay.peek() + 1); }
    void setStill(bool on) { still.set(on); }

private:
    [[nodiscard]] Job<> load();

    Deps _deps;
};

} // namespace qm
