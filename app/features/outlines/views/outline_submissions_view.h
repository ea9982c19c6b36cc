#pragma once
// The outline submissions of a library course: the import history
// ("/home/admin/library-course/:courseId/outlines") and a group's own
// ("/home/group-outline/:spaceId/course/:courseId"), with the sheet that sends a new outline.
// The sheet stays open with everything typed until the server took it, shows a refusal in
// place, and asks before it drops typed text.
//
// Keys: "outline-submissions", "submissions-loading", "submissions-error" with
// "submissions-retry", "submissions-empty", "submissions-list", "submissions-add",
// "submissions-uncited", per card "submission-<id>" with "submission-dot-<id>" and
// "submission-facts-<id>"; the sheet "submit-outline-sheet" with "submit-name",
// "submit-target-search", "submit-targets-progress", "submit-target-<n>", "submit-no-targets",
// "submit-target-chip", "submit-target-clear", "submit-text", "submit-error", "submit-send".
#include "platform/state/binding.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

namespace qm {

class OutlineSubmissionsController;
namespace api {
struct OutlineSubmissionDto;
}

// The submit sheet; completes with the new submission once the server made it, none when closed.
[[nodiscard]] QCoro::Task<std::optional<qm::api::OutlineSubmissionDto>>
showSubmitOutlineSheet(std::shared_ptr<OutlineSubmissionsController> controller);

class OutlineSubmissionsView : public QWidget
{
    Q_OBJECT
public:
    explicit OutlineSubmissionsView(const RouteContext& route, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeAddButton();

    std::shared_ptr<OutlineSubmissionsController> _controller;
    QWidget* _add = nullptr;
    QWidget* _anchor = nullptr;
};

class OutlineSubmissionsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
