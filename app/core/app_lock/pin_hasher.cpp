#include "app/core/app_lock/pin_hasher.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace qm {

namespace {

constexpr int derivedLength = 32;

const QRegularExpression& pinPattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4,6}")));
    return pattern;
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds)
{
    if (rounds < 1) return {};
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, rounds,
                                              derivedLength);
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    }
    return difference == 0;
}

std::optional<QString> pinProblem(const QString& pin)
{
    // \d would also take digits of other scripts; a PIN is made of 0-9 only.
    if (!pinPattern().match(pin).hasMatch()) return QStringLiteral("Use 4 to 6 digits.");
    if (pin.count(pin.front()) == pin.size())
        return QStringLiteral("Too easy to guess. Avoid one digit repeated.");
    if (QStringLiteral("0123456789").contains(pin) || QStringLiteral("9876543210").contains(pin)) {
        return QStringLiteral("Too easy to guess. Avoid digits in a row.");
    }
    return std::nullopt;
}

QString toString(PinCheck check)
{
    switch (check) {
    case PinCheck::right:
        return QStringLiteral("PinCheck.right");
    case PinCheck::wrong:
        return QStringLiteral("PinCheck.wrong");
    case PinCheck::tooManyTries:
        return QStringLiteral("PinCheck.tooManyTries");
    case PinCheck::couldNotCheck:
        return QStringLiteral("PinCheck.couldNotCheck");
    }
    return {};
}

PinHasher::PinHasher() : PinHasher(PinHash::defaultRounds, &PinHasher::systemRandomBytes) {}

PinHasher::PinHasher(int rounds, RandomBytes random) : _rounds(rounds), _random(std::move(random))
{
    if (_rounds < 1) _rounds = PinHash::defaultRounds;
    if (!_random) _random = &PinHasher::systemRandomBytes;
}

QByteArray PinHasher::systemRandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator* source = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        bytes[i] = char(source->bounded(256));
    return bytes;
}

QCoro::Task<QByteArray> PinHasher::deriveOnWorker(QByteArray pin, QByteArray salt, int rounds)
{
    WorkerCall<QByteArray> derive{
        [pin = std::move(pin), salt = std::move(salt), rounds] { return pbkdf2Sha256(pin, salt, rounds); }};
    QByteArray derived = co_await derive;
    co_return derived;
}

QCoro::Task<PinHash> PinHasher::hash(QString pin) const
{
    QByteArray salt = _random(saltLength);
    const int rounds = _rounds;
    QByteArray derived = co_await deriveOnWorker(pin.toUtf8(), salt, rounds);
    co_return PinHash{std::move(salt), rounds, std::move(derived)};
}

QCoro::Task<bool> PinHasher::matches(QString pin, PinHash stored) const
{
    if (stored.rounds < 1 || stored.rounds > PinHash::maxRounds) co_return false;
    if (stored.hash.size() != derivedLength) co_return false;
    const QByteArray derived = co_await deriveOnWorker(pin.toUtf8(), stored.salt, stored.rounds);
    co_return constantTimeEquals(derived, stored.hash);
}

} // namespace qm
