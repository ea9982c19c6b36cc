// The pure rules of the code pages: the e-mail code clean-up, the arguments a code page is
// opened with, and the order of the reset page's checks.
#include "app/features/auth/controllers/email_code.h"
#include "app/features/auth/controllers/reset_password_controller.h"

#include "qt_printers.h"

#include <QVariantHash>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct CodeCase
{
    const char16_t* typed;
    std::optional<QString> cleaned;
};

TEST(EmailCodeNormaliser, KeepsExactlySixAsciiDigitsOnceSpacesAndHyphensAreOut)
{
    const QString sixDigits = QStringLiteral("123456");
    const CodeCase cases[] = {
        {u"123456", sixDigits},
        {u" 123456 ", sixDigits},
        {u"123 456", sixDigits},
        {u"123-456", sixDigits},
        {u"1-2-3 4-5-6", sixDigits},
        {u"\t12\n34\r56", sixDigits},
        {u"123\u00A0456", sixDigits}, // no-break space
        {u"123\u2009456", sixDigits}, // thin space
        {u"\uFEFF123456", sixDigits}, // a byte-order mark pasted along
        {u"--123456--", sixDigits},
        {u"000000", QStringLiteral("000000")}, {u"", std::nullopt}, {u"   ", std::nullopt},
         {u"12345", std::nullopt}, {u"1234567", std::nullopt}, {u"12 345", std::nullopt},
         {u"12a456", std::nullopt}, {u"12.456", std::nullopt}, {u"123_456", std::nullopt},
         {u"123\u2013456", std::nullopt},                         // an en dash is not a hyphen
         {u"\u0661\u0662\u0663\u0664\u0665\u0666", std::nullopt}, // Arabic-Indic digits
         {u"\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6", std::nullopt}, // Eastern Arabic-Indic digits
         {u"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16", std::nullopt}, // full-width digits
         {u"12345\u0666", std::nullopt},
        };
    for (const CodeCase& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(qm::normaliseEmailCode(typed), c.cleaned) << typed.toStdString();
    }
}

TEST(EmailCodeArguments, TakeTheEmailTextAndTheSignedInFlagFromAMapOnly)
{
    const QString address = QStringLiteral("ada@quillmere.test");
    EXPECT_EQ(qm::_emailArgument(QVariantMap{{QStringLiteral("email"), address}}), address);
    EXPECT_EQ(qm::_emailArgument(QVariantHash{{QStringLiteral("email"), address}}), address);
    EXPECT_EQ(qm::_emailArgument(QVariant()), QString());
    EXPECT_EQ(qm::_emailArgument(QVariant(address)), QString()); // not a map
    EXPECT_EQ(qm::_emailArgument(QVariantMap{{QStringLiteral("email"), 42}}), QString());
    EXPECT_EQ(qm::_emailArgument(QVariantMap{{QStringLiteral("mail"), address}}), QString());

    EXPECT_TRUE(qm::signedInArgument(QVariantMap{{QStringLiteral("signedIn"), true}}));
    EXPECT_FALSE(qm::signedInArgument(QVariantMap{{QStringLiteral("signedIn"), false}}));
    EXPECT_FALSE(qm::signedInArgument(QVariantMap{{QStringLiteral("signedIn"), QStringLiteral("true")}}));
    EXPECT_FALSE(qm::signedInArgument(QVariantMap{{QStringLiteral("signedIn"), 1}}));
    EXPECT_FALSE(qm::signedInArgument(QVariantMap{{QStringLiteral("email"), address}}));
    EXPECT_FALSE(qm::signedInArgument(QVariant(true)));
}

struct ResetCase
{
    const char* code;
    const char* newPassword;
    const char* repeated;
    std::optional<QString> problem;
};

TEST(ResetPasswordChecks, CodeFirstThenLengthThenTheRepetition)
{
    const QString badCode = qm::emailCodeText::badCode;
    const QString shortOne = qm::ResetPasswordController::shortPasswordMessage;
    const QString mismatch = qm::ResetPasswordController::mismatchMessage;
    const ResetCase cases[] = {
        {"12345", "short", "other", badCode}, // every check fails: the code speaks
        {"12a456", "long enough", "long enough", badCode},
        {"123456", "seven77", "seven77", shortOne},   // short, even when both match
        {"123456", "seven77", "different", shortOne}, // length before the comparison
        {"123 456", "eight888", "eight889", mismatch},
        {"123-456", "eight888", "eight888", std::nullopt}, // exactly 8 passes
        {"123456", "        ", "        ", std::nullopt},  // spaces count as typed
        {"123456", " passwd", " passwd", shortOne},        // never trimmed: 7 with the blank
        {"123456", " passwd1", " passwd1", std::nullopt},  // 8 with the blank
        {"123456", "padded12 ", "padded12", mismatch},
    };
    for (const ResetCase& c : cases) {
        EXPECT_EQ(qm::ResetPasswordController::problemWith(QString::fromUtf8(c.code),
                                                           QString::fromUtf8(c.repeated),
                                                           QString::fromUtf8(c.newPassword)),
                  c.problem)
            << c.code << " / " << c.newPassword << " / " << c.repeated;
    }
}

} // namespace
