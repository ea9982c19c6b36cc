#pragma once
// ReviewCodeView: the page "/review": "Type the code", the code field, the error line, "Open
// the review" and the note that no account is needed, centred at most 560 wide under an app
// bar "Review a test" whose own back button leads to the home feed or the sign-in page.
#include <QWidget>

#include <memory>

namespace qm {

class ReviewCodeController;
struct RouteContext;

class ReviewCodeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxBodyWidth = 560;

    explicit ReviewCodeView(const RouteContext& route, QWidget* parent = nullptr);
    ReviewCodeView(std::shared_ptr<ReviewCodeController> controller, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::shared_ptr<ReviewCodeController> _controller;
    QWidget* _field = nullptr;
};

} // namespace qm
