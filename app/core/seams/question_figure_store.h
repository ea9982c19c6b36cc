#pragma once
// QuestionFigureStore: what the question text uses of the device's figure store. The study
// services' QuestionFigureService implements it and is registered under it as well as its own type.
//
//   if (auto figures = registry.findOrNull<qm::QuestionFigureStore>()) {
//       auto held = co_await figures->figure(assetId);    // none when it cannot be had
//       qm::autorun(widget, [&] { figures->revision().value(); reloadIfMissing(); });
//   }
#include "platform/state/rx.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace qm {

// A figure held on the device (a file) or in memory (bytes), with the credit line the server
// sent for it.
struct HeldFigure
{
    std::optional<QString> file;
    QByteArray bytes;
    std::optional<QString> credit;
};

class QuestionFigureStore
{
public:
    virtual ~QuestionFigureStore() = default;

    // The figure held for a UUID-shaped asset id, loaded once at a time per id (from the figure
    // folder, else downloaded); none for any other id or when it cannot be had. Never fails.
    [[nodiscard]] virtual QCoro::Task<std::optional<HeldFigure>> figure(QString assetId) = 0;
    // The credit line the server sent with the figure's download address, or none.
    virtual std::optional<QString> creditFor(const QString& assetId) const = 0;
    // Forgets a held figure and deletes its stored copy, raising the revision; true when a
    // valid id was discarded for the first time in this run.
    [[nodiscard]] virtual QCoro::Task<bool> discard(QString assetId) = 0;
    // Raised when data is fresh again after being offline and by discard(); figures that were
    // missing try again when it rises.
    virtual Rx<int>& revision() = 0;
};

} // namespace qm
