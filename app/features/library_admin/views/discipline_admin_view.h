#pragma once
// One page of the discipline tree, for "/home/admin/disciplines" (the root) and
// "/home/admin/discipline/:disciplineId": the discipline's name, its subject experts, its
// sub-disciplines, its library courses and its exam programmes, with the managers' changes and the
// administrators' entries to the vetting queue and the opening for SME interest.
//
// Keys: "discipline-admin-view", "lda-add", "lda-this" (its entries "lda-this-rename",
// "lda-this-delete", "open-for-sme-<id>"), "lda-name", "lda-no-discipline", "lda-vet",
// "lda-sme-add", "lda-sme-<assignmentId>", "lda-sme-through-<assignmentId>",
// "lda-sme-remove-<assignmentId>", "lda-no-smes", "lda-child-<id>", "lda-child-menu-<id>",
// "lda-no-children", "lda-course-attach", "lda-course-<id>", "lda-course-remove-<id>",
// "lda-no-courses", "lda-programme-attach", "lda-programme-<id>", "lda-programme-detach-<id>",
// "lda-no-programmes".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class DisciplineAdminController;

class DisciplineAdminView : public QWidget
{
    Q_OBJECT
public:
    explicit DisciplineAdminView(const RouteContext& route, QWidget* parent = nullptr);

    std::shared_ptr<DisciplineAdminController> controller() const { return _controller; }

private:
    std::shared_ptr<DisciplineAdminController> _controller;
};

} // namespace qm
