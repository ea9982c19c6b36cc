#pragma once
// The home feed's tutoring card: "My tutoring" with the classes the tutor leads and the work
// waiting over all their courses; opens "/home/tutoring". Draws nothing without a controller,
// with "library_tutors" off, or while the tutor has no course.
//
// Key: "home-tutoring".
#include <QWidget>

#include <memory>

namespace qm {

class MyTutoringCardController;

class MyTutoringCard : public QWidget
{
    Q_OBJECT
public:
    explicit MyTutoringCard(std::shared_ptr<MyTutoringCardController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<MyTutoringCardController> _controller;
};

} // namespace qm
