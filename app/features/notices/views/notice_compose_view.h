#pragma once
// NoticeComposeView: "New notice" / "Edit notice". From 1000 px wide (create mode) the words
// and the send button stand left of the places; narrower, one column. The send button asks
// "Send this notice?" first in create mode; Escape closes that question.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class NoticeComposeController;

class NoticeComposeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int wideFrom = 1000;

    explicit NoticeComposeView(const RouteContext& route, QWidget* parent = nullptr);
    NoticeComposeView(std::shared_ptr<NoticeComposeController> controller, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void startSend();
    std::shared_ptr<NoticeComposeController> _controller;
    QWidget* _form = nullptr;
    QWidget* _words = nullptr;
    QWidget* _places = nullptr;
    QWidget* _send = nullptr;
    QWidget* _narrow = nullptr;
    QWidget* _wide = nullptr;
    bool _isWide = false;
    bool _arranged = false;
};

} // namespace qm
