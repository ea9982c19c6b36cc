#include "app/features/tests/scope/test_scope_picker.h"

#include "app/features/tests/scope/test_scope_picker_model.h"
#include "app/features/tests/scope/test_scope_picker_sheet.h"
#include "platform/state/overlays.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace qm {

QCoro::Task<std::optional<TestScopeSelection>> showTestScopePicker(QWidget* parent, ServiceRegistry* services,
                                                                   TestScopePickerInputs inputs)
{
    const TestScopeSources sources = TestScopeSources::fromRegistry(services);
    const QPointer<QWidget> guard(parent);
    const bool tied = parent != nullptr;
    std::function<QWidget*(OverlayResult<TestScopeSelection>)> build =
        [sources, inputs, guard, tied](OverlayResult<TestScopeSelection> done) -> QWidget* {
        if (tied && !guard) return nullptr; // the calling page went first: nothing opens
        auto model = std::make_unique<TestScopePickerModel>(sources, inputs);
        TestScopePickerModel* state = model.get();
        auto* sheet = new TestScopePickerSheet(
            std::move(model), [done](TestScopeSelection picked) { done.finish(std::move(picked)); });
        if (guard) QObject::connect(guard.data(), &QObject::destroyed, sheet, [done] { done.dismiss(); });
        state->start();
        return sheet;
    };
    auto shown = showBottomSheet<TestScopeSelection>(std::move(build));
    co_return co_await std::move(shown);
}

} // namespace qm
