// PBKDF2-HMAC-SHA256 against published vectors, the constant-time comparison, the easy-PIN rules
// and the hasher's salts, rounds and matching.
#include "app/core/app_lock/pin_hasher.h"

#include "qt_printers.h"
#include "run_task.h"

#include <gtest/gtest.h>

namespace {

using qm::PinHash;
using qm::PinHasher;
using qm::testing::finishTask;

struct Pbkdf2Vector
{
    const char* password;
    const char* salt;
    int rounds;
    const char* hex; // the first 32 bytes of the derived key
};

// The well-known PBKDF2-HMAC-SHA256 vectors for "password"/"salt", and RFC 7914 section 11
// ("passwd"/"salt", 1 round; its 64-byte key begins with this block).
const Pbkdf2Vector kVectors[] = {
    {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
    {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
    {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    {"passwd", "salt", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
};

TEST(Pbkdf2Sha256, MatchesPublishedVectors)
{
    for (const auto& v : kVectors) {
        SCOPED_TRACE(std::string(v.password) + "/" + std::to_string(v.rounds));
        const QByteArray derived = qm::pbkdf2Sha256(v.password, v.salt, v.rounds);
        EXPECT_EQ(derived.size(), 32);
        EXPECT_EQ(derived.toHex(), QByteArray(v.hex));
    }
}

TEST(Pbkdf2Sha256, NoRoundsDeriveNothing)
{
    EXPECT_TRUE(qm::pbkdf2Sha256("1357", "salt", 0).isEmpty());
    EXPECT_TRUE(qm::pbkdf2Sha256("1357", "salt", -4).isEmpty());
}

TEST(ConstantTimeEquals, ComparesLengthAndEveryByte)
{
    struct Case
    {
        QByteArray a, b;
        bool equal;
    } cases[] = {
        {"", "", true},
        {"abcd", "abcd", true},
        {"abcd", "abce", false}, // last byte
        {"xbcd", "abcd", false}, // first byte
        {"abc", "abcd", false},  // a prefix is no match
        {QByteArray("\x00\x01", 2), QByteArray("\x00\x01", 2), true},
        {QByteArray("\x00", 1), QByteArray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.toHex().toStdString() + " vs " + c.b.toHex().toStdString());
        EXPECT_EQ(qm::constantTimeEquals(c.a, c.b), c.equal);
    }
}

TEST(PinProblem, RefusesMalformedAndEasyPins)
{
    const QString digits = QStringLiteral("Use 4 to 6 digits.");
    const QString repeated = QStringLiteral("Too easy to guess. Avoid one digit repeated.");
    const QString row = QStringLiteral("Too easy to guess. Avoid digits in a row.");
    struct Case
    {
        QString pin;
        std::optional<QString> problem;
    } cases[] = {
        {"", digits},
        {"123", digits},
        {"1357924", digits}, // seven digits
        {"13a7", digits},
        {" 1357", digits},
        {"1357\n", digits},
        {QStringLiteral("١٣٥٧"), digits}, // Arabic-Indic digits are not 0-9
         {"0000", repeated}, {"77777", repeated}, {"999999", repeated}, {"1234", row},
         {"0123", row},                                 // a run starting at 0
         {"456789", row}, {"4321", row}, {"3210", row}, // counting down to 0
         {"987654", row}, {"1357", std::nullopt}, {"2580", std::nullopt},
         {"8901", std::nullopt}, // wraps from 9 to 0: no row
         {"0987", std::nullopt}, // 0 before 9 is no row either way
         {"112233", std::nullopt}, {"1233", std::nullopt},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pin.toStdString());
        EXPECT_EQ(qm::pinProblem(c.pin), c.problem);
    }
}

TEST(PinCheck, TextForm)
{
    EXPECT_EQ(qm::toString(qm::PinCheck::right), "PinCheck.right");
    EXPECT_EQ(qm::toString(qm::PinCheck::wrong), "PinCheck.wrong");
    EXPECT_EQ(qm::toString(qm::PinCheck::tooManyTries), "PinCheck.tooManyTries");
    EXPECT_EQ(qm::toString(qm::PinCheck::couldNotCheck), "PinCheck.couldNotCheck");
}

TEST(PinHasher, HashesWithFreshSaltAndFullRounds)
{
    PinHasher hasher;
    EXPECT_EQ(hasher.rounds(), 100'000);
    const PinHash first = finishTask(hasher.hash(QStringLiteral("2580")));
    const PinHash second = finishTask(hasher.hash(QStringLiteral("2580")));
    EXPECT_EQ(first.salt.size(), 16);
    EXPECT_EQ(first.hash.size(), 32);
    EXPECT_EQ(first.rounds, 100'000);
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.hash, second.hash);
    // The stored bytes are exactly the derivation of the UTF-8 PIN with the salt.
    EXPECT_EQ(first.hash, qm::pbkdf2Sha256("2580", first.salt, 100'000));

    EXPECT_TRUE(finishTask(hasher.matches(QStringLiteral("2580"), first)));
    EXPECT_FALSE(finishTask(hasher.matches(QStringLiteral("2581"), first)));
    EXPECT_FALSE(finishTask(hasher.matches(QStringLiteral("258"), first)));
}

TEST(PinHasher, UsesTheInjectedRandomSourceForTheSalt)
{
    int asked = 0;
    PinHasher hasher(10, [&](int count) {
        asked = count;
        return QByteArray(count, '\x2a');
    });
    const PinHash h = finishTask(hasher.hash(QStringLiteral("1357")));
    EXPECT_EQ(asked, 16);
    EXPECT_EQ(h.salt, QByteArray(16, '\x2a'));
    EXPECT_EQ(h.rounds, 10);
    EXPECT_EQ(h.hash, qm::pbkdf2Sha256("1357", h.salt, 10));
}

TEST(PinHasher, MatchesWithTheStoredRoundsAndRefusesOddHashes)
{
    PinHasher hasher(10, &PinHasher::systemRandomBytes);
    // A hash made with another round count still checks.
    const PinHash older{QByteArray(16, 's'), 7, qm::pbkdf2Sha256("1357", QByteArray(16, 's'), 7)};
    EXPECT_TRUE(finishTask(hasher.matches(QStringLiteral("1357"), older)));

    PinHash shorter = older;
    shorter.hash.chop(1);
    EXPECT_FALSE(finishTask(hasher.matches(QStringLiteral("1357"), shorter)));
    PinHash longer = older;
    longer.hash.append('\0');
    EXPECT_FALSE(finishTask(hasher.matches(QStringLiteral("1357"), longer)));

    // Out-of-range round counts never match and never start a derivation that would not end.
    PinHash none = older;
    none.rounds = 0;
    EXPECT_FALSE(finishTask(hasher.matches(QStringLiteral("1357"), none)));
    PinHash huge = older;
    huge.rounds = std::numeric_limits<int>::max();
    EXPECT_FALSE(finishTask(hasher.matches(QStringLiteral("1357"), huge), 2000));
}

} // namespace
