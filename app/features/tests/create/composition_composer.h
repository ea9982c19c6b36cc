#pragma once
// CompositionComposer: a preview of a test drawn from several scopes at once. It only collects
// scope rows on screen (each with 5 questions): nothing it holds is sent or stored, and its
// "Use this composition (coming soon)" button is always disabled.
//
//   auto* composer = new qm::CompositionComposer(spaceId, &route.services());
//
// "Add scope" opens the test scope picker on the given space (no starting space) and adds a row
// for the chosen scope; dismissing the picker changes nothing. Each row's close button removes it;
// used from the keyboard, it leaves the focus on the close button of the row that took its place
// (else of the row before it, else on "Add scope").
#include "app/features/tests/scope/test_scope_picker.h"

#include <QString>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace qm {

class ServiceRegistry;

struct CompositionRow
{
    TestScopeSelection selection;
    int count = 5;
};

class CompositionComposer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowCount = 5;

    CompositionComposer(QString spaceId, ServiceRegistry* services, QWidget* parent = nullptr);

    const std::vector<CompositionRow>& rows() const { return _rows; }
    void addRow(const TestScopeSelection& selection);
    void removeRow(int index);
    // Opens the picker; a picked scope is added at the end.
    void pickRow();

private:
    void rebuildRows();
    void focusAfterRemove(int index);

    QString _spaceId;
    ServiceRegistry* _services;
    std::vector<CompositionRow> _rows;
    QWidget* _rowsBox;
    QWidget* _add;
    QVBoxLayout* _rowsLayout;
};

} // namespace qm
