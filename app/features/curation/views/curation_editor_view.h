#pragma once
// CurationEditorView: "/home/admin/curation/:curationId". One curation as a long list: the header
// card, the drift cards, the key to the ticks and the course's modules, each opening onto its
// subtopics and knowledge points, every row with a tick that writes at once. Keys:
// "curation-editor", "page-spinner", "curation-error" (its button "curation-retry"),
// "curation-not-found", "curation-list" (rows in curation_editor_rows.h), "page-refresh".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class CurationEditorController;
struct CurationEditorRow;
template <class T>
class Computed;

class CurationEditorView : public QWidget
{
    Q_OBJECT
public:
    explicit CurationEditorView(const RouteContext& route, QWidget* parent = nullptr);
    ~CurationEditorView() override;

    // The dialog asked before the last ticked node is removed.
    static inline const QString lastTopicTitle = QStringLiteral("Remove the last selected topic?");

private:
    std::shared_ptr<CurationEditorController> _controller;
    std::unique_ptr<Computed<std::vector<CurationEditorRow>>> _rows;
};

} // namespace qm
