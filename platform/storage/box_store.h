#pragma once
// BoxStore: the registry of key-value boxes kept in one folder.
//
//     qm::BoxStore store(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
//                        + QStringLiteral("/boxes"));
//     qm::KeyValueBox& settings = store.open(QStringLiteral("default"));
//
// open() loads a box synchronously the first time (see key_value_box.h for the file
// format and recovery) and returns the same box on every later call; boxes live as
// long as the store. The folder is created by the first write, not by opening.
// find() returns an already open box or nullptr. A failure reporter set here applies
// to every box of the store, open now or opened later. Use from one thread.
// At shutdown, wait for flushAll() (e.g. QCoro::waitFor in aboutToQuit) so queued
// writes reach the disk.
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace qm {

class BoxStore
{
public:
    // The box that settings without a box of their own live in.
    static inline const QString defaultBoxName = QStringLiteral("default");

    explicit BoxStore(QString folder);
    ~BoxStore();
    BoxStore(const BoxStore&) = delete;
    BoxStore& operator=(const BoxStore&) = delete;

    const QString& folder() const { return _folder; }

    // Opens the box once; throws std::invalid_argument for a bad name.
    KeyValueBox& open(const QString& name);
    KeyValueBox& defaultBox() { return open(defaultBoxName); }
    KeyValueBox* find(const QString& name) const;
    bool isOpen(const QString& name) const { return find(name) != nullptr; }
    QStringList openNames() const;

    void setFailureReporter(KeyValueBox::FailureReporter reporter);

    // Completes once every open box has run the file work queued so far.
    [[nodiscard]] QCoro::Task<> flushAll();

private:
    QString _folder;
    KeyValueBox::FailureReporter _reporter;
    std::map<QString, std::unique_ptr<KeyValueBox>> _boxes;
};

} // namespace qm
