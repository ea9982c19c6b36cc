#pragma once
// The progress screens: "/home/analytics" (ProgressView), "/home/analytics/coverage"
// (AnalyticsView), a class test's results, a student's paper, one question's choices, a class's
// score changes and the answer-key changes. Each finds its controller through its route.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

#define QM_PROGRESS_VIEW(Name)                                                                               \
    class Name : public QWidget                                                                              \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(const RouteContext& route, QWidget* parent = nullptr);                                 \
                                                                                                             \
    private:                                                                                                 \
        std::shared_ptr<QObject> _controller;                                                                \
    };

QM_PROGRESS_VIEW(ProgressView)
QM_PROGRESS_VIEW(AnalyticsView)
QM_PROGRESS_VIEW(ClassTestResultsView)
QM_PROGRESS_VIEW(StudentPaperView)
QM_PROGRESS_VIEW(QuestionChoicesView)
QM_PROGRESS_VIEW(ClassScoreChangesView)
QM_PROGRESS_VIEW(KeyChangesView)

#undef QM_PROGRESS_VIEW

} // namespace qm
