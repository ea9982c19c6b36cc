#pragma once
// SubjectRowCard: one subject row of the programme creation form: its title and code, the
// compulsory switch (and, while compulsory, "Waivable by a class"), its primary library reference
// and, when `addReference` is given, its extra references. The card changes the row through the
// row's own fields and operations and sends nothing.
//
//   auto* card = new qm::SubjectRowCard(row, u"subject-0"_s, remove, pick, addReference);
//
// Keys under `key`: "-title", "-code", "-compulsory", "-waivable", "-remove", "-reference" (the
// reference line), "-pick", "-clear", "-extra-<n>", "-extra-remove-<n>", "-add-reference".
#include "app/core/organisation/institutions/programme_create_form.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace qm {

class SubjectRowCard : public QWidget
{
    Q_OBJECT
public:
    // `remove` absent: the row may not be removed (the button is disabled). `addReference` absent:
    // no extra references show.
    SubjectRowCard(std::shared_ptr<SubjectFormRow> row, const QString& key, std::function<void()> remove,
                   std::function<void()> pickReference, std::function<void()> addReference,
                   QWidget* parent = nullptr);

    void setRemove(std::function<void()> remove);

private:
    std::shared_ptr<SubjectFormRow> _row;
    std::function<void()> _remove;
    QWidget* _removeButton = nullptr;
};

} // namespace qm
