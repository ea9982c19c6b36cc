#pragma once
// The question fixes screens:
// - QuestionFixesView: "/home/question-fixes", one card per fix waiting for the user (or returned
//   to its author) with the decisions the server allows, "Show more" while pages remain;
// - QuestionFixEditView: "/home/question-fixes/:fixId/edit", the form that changes a fix and
//   sends it to the other side.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class QuestionFixesController;
class QuestionFixEditController;

class QuestionFixesView : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionFixesView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<QuestionFixesController> _controller;
};

class QuestionFixEditView : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionFixEditView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<QuestionFixEditController> _controller;
};

} // namespace qm
