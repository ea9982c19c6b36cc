#pragma once
// TestCreateView: the page "/home/test/create", "New Test": the title and description, the scope
// card with the availability line, the group blocks (audience, daily options, exam, mode, paper
// options, unseen questions) when opened in a group space, the count, difficulty, sources, types,
// unvetted and reveal choices, the error line, the submit button and the collapsed multi-scope
// composer. Every block follows the controller's observables.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class TestCreateController;
class QMTextField;

class TestCreateView : public QWidget
{
    Q_OBJECT
public:
    explicit TestCreateView(const RouteContext& route, QWidget* parent = nullptr);

private:
    void submit();

    std::shared_ptr<TestCreateController> _controller;
    QMTextField* _title = nullptr;
    QMTextField* _description = nullptr;
};

} // namespace qm
