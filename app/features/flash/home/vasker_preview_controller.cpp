#include "app/features/flash/home/vasker_preview_controller.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcVaskerPreview, "qm.flash.vasker_preview")

} // namespace

const std::vector<VaskerReactionText>& VaskerPreviewController::reactions()
{
    static const std::vector<VaskerReactionText> table{
        {MascotPose::serve,
         QStringLiteral("Serve"), QStringLiteral("A question appears."), QStringLiteral("Vasker holds out a card")},
             {MascotPose::thinking,
              QStringLiteral("Thinking"), QStringLiteral("The student is answering. Blinks every few seconds."),
                                              QStringLiteral("Vasker waits")},
                  {MascotPose::correct,
                   QStringLiteral("Correct"), QStringLiteral("A right answer."), QStringLiteral("Vasker nods: correct")},
                       {MascotPose::wrong,
                        QStringLiteral("Wrong"),
                            QStringLiteral("A wrong answer. Points at the explanation."),
                                           QStringLiteral("Vasker says oh, and points to the explanation")},
                            {MascotPose::streak,
                             QStringLiteral("Streak"),
                                 QStringLiteral("Three right in a row."),
                                                QStringLiteral("Vasker puts on sunglasses: three in a row")},
                                 {MascotPose::comeback,
                                  QStringLiteral("Comeback"),
                                      QStringLiteral("Right straight after a wrong."),
                                                     QStringLiteral("Vasker pumps a fist: back on track")},
                                      {MascotPose::perfect,
                                       QStringLiteral("Perfect"),
                                           QStringLiteral("Every one right. Two seconds; a tap skips it."),
                                                          QStringLiteral("Vasker dances: a perfect round")},
                                           {MascotPose::lowScore,
                                            QStringLiteral("Low score"),
                                                QStringLiteral("40% or less. Hand on chest, then another card."),
                                                    QStringLiteral("Vasker puts a hand on the chest, then holds out another card")},
                                                {MascotPose::sessionEnd,
                                                 QStringLiteral("Session end"),
                                                     QStringLiteral("Any other result."),
                                                         QStringLiteral("Vasker smiles and lowers the card")},
                                                };
    return table;
}

const VaskerReactionText& VaskerPreviewController::textOf(MascotPose pose)
{
    for (const auto& text : reactions())
        if (text.pose == pose) return text;
    return reactions().front();
}

VaskerPreviewController::VaskerPreviewController(Deps deps) : _deps(std::move(deps)) {}

void VaskerPreviewController::onInit()
{
    launch(load(), lcVaskerPreview(), QStringLiteral("checking the preview role"));
}

void VaskerPreviewController::choose(MascotPose chosen)
{
    pose.set(chosen);
    replay();
}

Job<> VaskerPreviewController::load()
{
    loading.set(true);
    auto check = StaffPreviewCheck::allowed(_deps);
    allowed.set(co_await std::move(check));
    loading.set(false);
}

} // namespace qm
