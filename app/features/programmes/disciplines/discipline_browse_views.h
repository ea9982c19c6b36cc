#pragma once
// The three pages of programme browsing by discipline: a level of the discipline tree ("Join
// Class"), the programmes under a discipline ("Programmes") and a programme's classes. Each
// shows three placeholder cards while its first load runs, the error with "Retry" while nothing
// is shown, its empty sentence, or the list (F5 or the refresh action reloads it).
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class DisciplineBrowseController;
class DisciplineProgrammesController;
class ProgrammeClassesController;

class DisciplineBrowseView : public QWidget
{
    Q_OBJECT
public:
    explicit DisciplineBrowseView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<DisciplineBrowseController> _controller;
};

class DisciplineProgrammesView : public QWidget
{
    Q_OBJECT
public:
    explicit DisciplineProgrammesView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<DisciplineProgrammesController> _controller;
};

class ProgrammeClassesView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgrammeClassesView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ProgrammeClassesController> _controller;
};

} // namespace qm
