#pragma once
// QuestionBankListView: "/home/resource/:resourceId/questions" over QuestionBankListController:
// the material's title, the count line, the label chips and one card per question shown.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class QuestionBankListController;

class QuestionBankListView : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionBankListView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<QuestionBankListController> _controller;
};

} // namespace qm
