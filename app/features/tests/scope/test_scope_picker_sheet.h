#pragma once
// TestScopePickerSheet: the content of the test scope picker's bottom sheet, drawn from a
// TestScopePickerModel: the title "Test scope" and its hint, the "Space" drop-down (only with
// more than one space), the switch "Scope to a single resource", the content area (the course
// error with "Retry", a spinner while the courses load, "This space has no courses yet. ..." or
// the level drop-downs) and the full-width "Use this scope", enabled only with a selection.
//
// Keys (objectName): "scope-picker", "scope-space", "scope-resource-mode", "scope-course-error",
// "scope-courses-loading", "scope-no-courses", "scope-levels", the level drop-downs
// "scope-course", "scope-module", "scope-subtopic", "scope-knowledge-point", "scope-resource"
// (each a ScopeLevelDropdown; its combo box is "<key>-box", its spinner "<key>-loading"), and
// "scope-use".
#include "app/features/tests/scope/test_scope_picker_model.h"
#include "widgets/qm_switch.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;

namespace qm {

class QMLabel;
class QMSpinner;

// A level's drop-down: a label above a combo box, and a small spinner at its end while the
// level loads (the box then takes no choice).
class ScopeLevelDropdown : public QWidget
{
    Q_OBJECT
public:
    ScopeLevelDropdown(const QString& label, const QString& key, QWidget* parent = nullptr);

    // The entries (titles; a missing title is an empty text) and the chosen one (-1: none).
    void setEntries(const std::vector<QString>& titles, int chosen);
    void setLoading(bool loading);
    bool loading() const { return _loading; }
    QComboBox* box() const { return _box; }
    // Called with the index the user picked.
    void setOnChosen(std::function<void(int)> onChosen) { _onChosen = std::move(onChosen); }

private:
    QComboBox* _box;
    QMSpinner* _spinner;
    std::vector<QString> _titles;
    std::function<void(int)> _onChosen;
    bool _loading = false;
};

class TestScopePickerSheet : public QWidget
{
    Q_OBJECT
public:
    using Use = std::function<void(TestScopeSelection)>;

    TestScopePickerSheet(std::unique_ptr<TestScopePickerModel> model, Use use, QWidget* parent = nullptr);
    ~TestScopePickerSheet() override;

    TestScopePickerModel& model() const { return *_model; }
    // Room for every level at once, whatever the sheet's width.
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

private:
    std::unique_ptr<TestScopePickerModel> _model;
};

} // namespace qm
