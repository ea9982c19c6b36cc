#pragma once
// Who may author one library: the curators with a "Remove" each, and a people search whose rows
// add a person ("Add"), or grant the CURATOR role and add them ("Grant & add", administrators
// only).
//
// Keys: "library-curators-view", "lcu-search", "lcu-searching", "lcu-error", "lcu-keep-typing",
// "lcu-no-match", "lcu-result-<userId>", "lcu-standing-<userId>", "lcu-add-<userId>",
// "lcu-added-<userId>", "lcu-busy-<userId>", "lcu-curator-<userId>", "lcu-remove-<userId>",
// "lcu-nobody".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class LibraryCuratorsController;

class LibraryCuratorsView : public QWidget
{
    Q_OBJECT
public:
    explicit LibraryCuratorsView(const RouteContext& route, QWidget* parent = nullptr);

    std::shared_ptr<LibraryCuratorsController> controller() const { return _controller; }

private:
    std::shared_ptr<LibraryCuratorsController> _controller;
};

} // namespace qm
