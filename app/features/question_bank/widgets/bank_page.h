#pragma once
// The page of the question bank screens: an app bar with the title and the screen's own icon
// actions, and a body that shows a loader, an error with "Retry", or the scrolling content.
//
//   auto* page = new qm::BankPage(u"question"_s, u"Question"_s, {flag, edit, remove}, this);
//   page->bindState([c] { return qm::PageState{.loading = c->loading(), .error = ...}; });
//   page->setRetry([weak] { ... });
//   page->addContent(widget);
#include "app/features/disputes/widgets/plain_page.h"
#include "widgets/qm_icon.h"

#include <QList>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;

namespace qm {

class QMEmptyState;
class QMIconButton;

class BankPage : public QWidget
{
    Q_OBJECT
public:
    // `key` prefixes "<key>-loading", "<key>-error", "<key>-retry" and "<key>-content".
    BankPage(const QString& key, const QString& title, QList<QWidget*> actions, QWidget* parent = nullptr);

    void bindState(std::function<PageState()> state);
    void setRetry(std::function<void()> retry) { _retry = std::move(retry); }
    void addContent(QWidget* widget, int stretch = 0);
    QVBoxLayout* contentLayout() const { return _content; }

    // An icon action of the app bar with its object name.
    static QMIconButton* action(QMIconKind icon, const QString& label, const QString& key,
                                std::function<void()> pressed);

private:
    QStackedWidget* _body = nullptr;
    QMEmptyState* _error = nullptr;
    QVBoxLayout* _content = nullptr;
    std::function<void()> _retry;
};

} // namespace qm
