#pragma once
// The question-quality screens: the expert's dispute queue (SmeQueueView), the difficulty report,
// a library course's explanations and question offers, and the removal requests. Each finds its
// controller through its route.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

#define QM_QUALITY_VIEW(Name)                                                                                \
    class Name : public QWidget                                                                              \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(const RouteContext& route, QWidget* parent = nullptr);                                 \
                                                                                                             \
    private:                                                                                                 \
        std::shared_ptr<QObject> _controller;                                                                \
    };

QM_QUALITY_VIEW(SmeQueueView)
QM_QUALITY_VIEW(DifficultyReportView)
QM_QUALITY_VIEW(ExplanationsView)
QM_QUALITY_VIEW(PromotionQueueView)
QM_QUALITY_VIEW(QuestionRemovalsView)

#undef QM_QUALITY_VIEW

} // namespace qm
