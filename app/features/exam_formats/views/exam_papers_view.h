#pragma once
// ExamPapersView ("/home/course/:courseId/exam-papers"): the subject's published exam formats,
// one card each with its papers (question count, minutes, section names, a warning when the
// class's library cannot fill a paper), "Practise" per paper and a full mock of all papers.
//
// Keys: "exam-papers-error", "exam-papers-empty", "exam-papers-list", "format-<id>" (a card),
// "format-<id>-paper-<i>" (a row), "format-<id>-paper-<i>-count", "format-<id>-paper-<i>-short",
// "format-<id>-paper-<i>-practise", "format-<id>-mock".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class ExamPapersController;

class ExamPapersView : public QWidget
{
    Q_OBJECT
public:
    explicit ExamPapersView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<ExamPapersController>& controller() const { return _controller; }

private:
    std::shared_ptr<ExamPapersController> _controller;
};

} // namespace qm
