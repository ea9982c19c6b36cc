// fromJson reads a text straight from its tokens and falls back to the parsed document only when
// that quick reader gives up. Whatever the text, the outcome must be the document reader's: the
// same value, or the same error with the same message. And the quick reader must take the
// ordinary texts itself, or the speed it exists for is lost without any test failing.
#include "quillmere_api_client/model/bank_status_coverage.h"
#include "quillmere_api_client/model/error_response.h"
#include "quillmere_api_client/model/login_request.h"
#include "quillmere_api_client/model/page_response.h"
#include "quillmere_api_client/model/payout_dto.h"
#include "quillmere_api_client/model/question_detail.h"
#include "quillmere_api_client/model/rename_outline_node_request.h"
#include "quillmere_api_client/model/score_dto.h"
#include "quillmere_api_client/model/site_ask_class_request.h"
#include "quillmere_api_client/src/json_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qm::api {
namespace {

// "value <written text>" or "<error class>: <message>".
template <class T>
std::string quickOutcomeOf(const std::function<T()>& read)
{
    try {
        return "value " + toJson(read()).toStdString();
    } catch (const MissingFieldError& e) {
        return std::string("missing field: ") + e.what();
    } catch (const NestedFieldError& e) {
        return std::string("nested field: ") + e.what();
    } catch (const EnumValueError& e) {
        return std::string("enum value: ") + e.what();
    } catch (const JsonFormatError& e) {
        return std::string("format: ") + e.what();
    } catch (const JsonReadError& e) {
        return std::string("read: ") + e.what();
    }
}

template <class T>
void expectQuickReadAlike(const std::string& name, QByteArrayView text, bool quick)
{
    const std::string read = quickOutcomeOf<T>([&] { return fromJson<T>(text); });
    const std::string throughDocument = quickOutcomeOf<T>([&] {
        auto document = parseJsonDocument(text, false);
        const JsonIn& root = *document;
        return fromJson<T>(root, std::move(document));
    });
    EXPECT_EQ(read, throughDocument) << name;
    T out{};
    EXPECT_EQ(readJsonQuickly(text, out), quick) << name << " (" << read << ")";
}

struct QuickCase
{
    std::string name;
    QByteArray text;
    bool quick; // whether the quick reader takes the text itself
    void (*check)(const std::string&, QByteArrayView, bool);
};

constexpr auto quickQuestion = &expectQuickReadAlike<QuestionDetail>;
constexpr auto quickQuestions = &expectQuickReadAlike<std::vector<QuestionDetail>>;

const QByteArray kQuickQuestion = R"({"pool":"PRACTICE","id":"q-1","spaceId":"space-42","questionType":"MCQ",)"
                             R"("difficulty":"EASY","stem":"Which is right? [1]","correctAnswer":"B",)"
                             R"("requiresSmeVetting":false,"status":"ACTIVE","stimulusPosition":3,)"
                             R"("options":[{"id":"o-1","label":"A","body":"One","isCorrect":false,"position":0},)"
                             R"({"id":"o-2","label":"B","body":"Two","isCorrect":true,"position":1}],)"
                             R"("knowledgePointIds":["kp-101","kp-102"],"createdAt":"2024-03-05T14:07:09.120Z",)"
                             R"("updatedAt":"2024-03-06T08:00:00+01:00"})";

// Two values in one buffer: a view of the first ends where the second begins, with no terminator.
const char kQuickTwoValues[] = R"({"id":"a"}{"id":"b"})";

QByteArray quickNested(int depth)
{
    return R"({"id":"a","extra":)" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

TEST(JsonQuickReader, ReadsEveryTextAsTheDocumentReaderDoes)
{
    const QuickCase cases[] = {
        // What the quick reader is for: ordinary answers, compact or not.
        {"a whole question", kQuickQuestion, true, quickQuestion},
        {"a page of questions", "[" + kQuickQuestion + "," + kQuickQuestion + "]", true, quickQuestions},
        {"an empty list", "[]", true, quickQuestions},
        {"whitespace everywhere", " \n\t{ \"id\" : \"a\" ,\r\n \"options\" : [ { \"id\" : \"o\" } , { } ] } \n", true,
         quickQuestion},
        {"escapes", R"({"stem":"\"\\\/\b\f\n\r\t \u00e9\u20AC \ud83d\ude00 x\u0000y","id":"\u0041"})", true, quickQuestion},
        {"text beyond ASCII as it stands", "{\"stem\":\"caf\xc3\xa9 \xe2\x82\xac\"}", true, quickQuestion},
        {"bytes that are no UTF-8", "{\"stem\":\"a\xff\xfe" "b\"}", true, quickQuestion},
        {"nulls are absent", R"({"id":null,"options":null,"knowledgePointIds":null,"stimulusPosition":null})", true,
         quickQuestion},
        {"a repeated key keeps its last value", R"({"id":"a","id":"b","id":null,"options":[{}],"options":[]})", true,
         quickQuestion},
        {"unknown keys of every kind", R"({"x":{"a":[1,-2.5e3,"s",{"b":null}],"c":true},"y":[],"z":false,"id":"a"})",
         true, quickQuestion},
        {"numbers of the integer member", R"({"stimulusPosition":-0})", true, quickQuestion},
        {"a view that ends inside its buffer", QByteArray::fromRawData(kQuickTwoValues, 10), true, quickQuestion},
        // Texts the document reader takes that the quick one leaves to it.
        {"a lone low surrogate", R"({"stem":"\udc00"})", false, quickQuestion},
        {"nesting deeper than the quick reader goes", quickNested(100), false, quickQuestion},
        // Failures: the document reader's error, whatever the quick reader met first.
        {"a wrong kind", R"({"id":1})", false, quickQuestion},
        {"a wrong kind inside a list", R"({"options":[{},{"isCorrect":"yes"}]})", false, quickQuestion},
        {"a wrong kind before a syntax error", R"({"id":1,"stem":)", false, quickQuestion},
        {"an unknown enumeration text", R"({"status":"GONE"})", false, quickQuestion},
        {"a fraction in an integer", R"({"stimulusPosition":1.5})", false, quickQuestion},
        {"an exponent in an integer", R"({"stimulusPosition":1e2})", false, quickQuestion},
        {"an integer beyond 64 bits", R"({"stimulusPosition":9223372036854775808})", false, quickQuestion},
        {"a date-time outside its grammar", R"({"createdAt":"2024-03-05 noon"})", false, quickQuestion},
        {"a number beyond the double range under an unknown key", R"({"x":1e400,"id":"a"})", false, quickQuestion},
        {"a number beyond the double range in a skipped list", R"({"x":[1,{"y":-1e400}],"id":"a"})", false,
         quickQuestion},
        {"an array for an object", "[]", false, quickQuestion},
        {"null for an object", "null", false, quickQuestion},
        {"an object for a list", "{}", false, quickQuestions},
        {"null in a list of models", "[{},null]", false, quickQuestions},
        {"a lone high surrogate", R"({"stem":"\ud800x"})", false, quickQuestion},
        {"a bad escape", R"({"stem":"\x"})", false, quickQuestion},
        {"a control character in a text", "{\"stem\":\"a\tb\"}", false, quickQuestion},
        {"a NUL inside the text", QByteArray("{\"id\":\"a\"}\0", 11), false, quickQuestion},
        {"a NUL inside a string", QByteArray("{\"id\":\"a\0b\"}", 12), false, quickQuestion},
        {"a byte-order mark", "\xef\xbb\xbf{}", false, quickQuestion},
        {"a trailing comma in an object", R"({"id":"a",})", false, quickQuestion},
        {"a trailing comma in a list", "[{},]", false, quickQuestions},
        {"a leading comma", "[,{}]", false, quickQuestions},
        {"a missing colon", R"({"id" "a"})", false, quickQuestion},
        {"an unterminated text", R"({"id":"a)", false, quickQuestion},
        {"an unclosed object", R"({"id":"a")", false, quickQuestion},
        {"a second value after the root", R"({} {})", false, quickQuestion},
        {"an empty text", "", false, quickQuestion},
        {"a leading zero", R"({"stimulusPosition":01})", false, quickQuestion},
        {"a point without digits", R"({"x":1.})", false, quickQuestion},
        {"an exponent without digits", R"({"x":1e})", false, quickQuestion},
        {"a minus alone", R"({"x":-})", false, quickQuestion},
        {"a cut literal", R"({"x":tru})", false, quickQuestion},
    };
    for (const QuickCase& c : cases)
        c.check(c.name, c.text, c.quick);
}

TEST(JsonQuickReader, KeepsTheRulesOfEachModel)
{
    constexpr auto login = &expectQuickReadAlike<LoginRequest>;
    constexpr auto rename = &expectQuickReadAlike<RenameOutlineNodeRequest>;
    constexpr auto askClass = &expectQuickReadAlike<SiteAskClassRequest>;
    constexpr auto error = &expectQuickReadAlike<ErrorResponse>;
    constexpr auto page = &expectQuickReadAlike<PageResponse>;
    constexpr auto coverage = &expectQuickReadAlike<BankStatusCoverage>;
    constexpr auto score = &expectQuickReadAlike<ScoreDto>;
    constexpr auto payout = &expectQuickReadAlike<PayoutDto>;
    const QuickCase cases[] = {
        {"required members present", R"({"email":"a@b.c","password":"x"})", true, login},
        {"a required member missing", R"({"email":"a@b.c"})", false, login},
        {"a required member null", R"({"email":"a@b.c","password":null})", false, login},
        {"null under a required key is a wrong kind", R"({"title":null})", false, rename},
        {"null under an unknown key is ignored", R"({"title":"t","other":null})", true, rename},
        {"a nested model complete", R"({"parentId":"p","programmeId":"g","check":{"challengeId":"c","nonce":"n"}})",
         true, askClass},
        {"a nested model incomplete", R"({"parentId":"p","programmeId":"g","check":{"nonce":"n"}})", false, askClass},
        {"a nested model missing", R"({"parentId":"p","programmeId":"g"})", false, askClass},
        {"any JSON values in a map", R"({"details":{"a":[1,{"b":null}],"n":null,"c":1.5e3,"a":2,"big":18446744073709551615}})",
         true, error},
        {"any JSON values in a list", R"({"items":[1,"x",{"k":[true,false,null]},null,1e-400,-0.0],"page":0})", true,
         page},
        {"an integer map", R"({"byDifficulty":{"EASY":3,"HARD":4,"EASY":5},"byType":{}})", true, coverage},
        {"a wrong kind in an integer map", R"({"byDifficulty":{"EASY":"x"}})", false, coverage},
        {"doubles and their texts", R"({"percentage":12.5,"previousPercentage":"NaN","pointsAwarded":7})", true,
         score},
        {"an integer where a double goes", R"({"percentage":12})", true, score},
        {"dates", R"({"periodStart":"2024-03-05","periodEnd":"2024-12-01","createdAt":"2024-03-05T14:07:09Z"})", true,
         payout},
    };
    for (const QuickCase& c : cases)
        c.check(c.name, c.text, c.quick);
}

} // namespace
} // namespace qm::api
