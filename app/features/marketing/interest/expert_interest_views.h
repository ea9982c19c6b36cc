#pragma once
// The expert-interest list ("Tutor & SME interest": status chips, the page of entries and the
// pager) and one entry's page (details, private note, status buttons).
#include "platform/state/binding.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace qm {

class ExpertInterestDetailController;
class ExpertInterestListController;

class ExpertInterestListView : public QWidget
{
    Q_OBJECT
public:
    explicit ExpertInterestListView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ExpertInterestListController> _controller;
};

class ExpertInterestDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit ExpertInterestDetailView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ExpertInterestDetailController> _controller;
};

// The pager under a paged list: "‹ Previous", the range line, "Next ›".
QWidget* pagerFooter(std::function<qint64()> first, std::function<qint64()> last,
                     std::function<qint64()> total, std::function<bool()> hasPrevious,
                     std::function<bool()> hasNext, std::function<void()> previous,
                     std::function<void()> next);

class ExpertInterestListBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// Tag: the interest id; the argument is the ExpertInterest the list handed over.
class ExpertInterestDetailBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
