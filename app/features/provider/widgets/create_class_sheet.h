#pragma once
// CreateClassSheet: the bottom sheet "New class" of the provider page: title (required, 200
// characters), description, the price in whole naira while credits are on ("0 for a free
// class"), the term of 1 to 6 months, whether each student needs approval, and "Create".
//
// The sheet stays open while the class is sent ("Create" busy) and closes once the server made
// it; a refusal shows in the sheet with everything typed kept. "Create" is disabled while another
// action of the page runs. Escape closes it without creating.
//
// Keys: "create-class-sheet", "create-class-title", "create-class-description",
// "create-class-price", "create-class-term" (the term slider), "create-class-approval",
// "create-class-submit", "create-class-error".
#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

namespace qm {

class ProviderClassesController;
class QMButton;
class QMLabel;
class QMSlider;
class QMSwitch;
class QMTextArea;
class QMTextField;

class CreateClassSheet : public QWidget
{
    Q_OBJECT
public:
    // Opens the sheet over the page; completes when it closes (true once a class was made).
    [[nodiscard]] static QCoro::Task<std::optional<bool>>
    show(std::shared_ptr<ProviderClassesController> controller);

    CreateClassSheet(std::shared_ptr<ProviderClassesController> controller, std::function<void()> onCreated,
                     QWidget* parent = nullptr);

    static QString termLabel(int months);

private:
    void submit();

    std::shared_ptr<ProviderClassesController> _controller;
    QMTextField* _title;
    QMTextArea* _description;
    QMTextField* _price = nullptr;
    QMSlider* _term;
    QMSwitch* _approval;
    QMButton* _create;
};

} // namespace qm
