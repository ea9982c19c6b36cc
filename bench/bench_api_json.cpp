// Decode and encode of a ~1 MB page of question details: the generated readers (straight from
// the text, and through RapidJSON's document for comparison) and writers against QJsonDocument
// with a hand-written mapping of the same fields.
// Targets: decode >= 5x and encode >= 8x the Qt-based path. The two paths take turns, many
// times; the figure is the median of the per-turn speed ratios, with their spread.
#include "bench_figures.h"
#include "quillmere_api_client/model/question_detail.h"
#include "quillmere_api_client/src/json_codec.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

using namespace qm::api;

QByteArray makePage()
{
    QJsonArray items;
    qsizetype size = 0;
    for (int i = 0; size < 1024 * 1024; ++i) {
        QJsonObject q{
            {"pool", "PRACTICE"},
            {"id", QStringLiteral("q-%1-7f3a9c2e").arg(i)}, {"spaceId", "space-42"},
             {"questionType", i % 3 ? "MCQ" : "THEORY"}, {"difficulty", i % 2 ? "EASY" : "HARD"},
             {"stem",
              QStringLiteral("Which of the following best describes the process of osmosis in plant cells? (%1)")
                      .arg(i)},
              {"correctAnswer", "B"},
              {"explanation", "Water moves across a partially permeable membrane from a dilute solution to a "
                              "concentrated one."},
              {"explanationSource", "AI_GENERATED"}, {"contentFormat", "MARKDOWN_V1"},
              {"origin", "USER_AUTHORED"}, {"vettingStatus", "SME_APPROVED"}, {"requiresSmeVetting", false},
              {"status", "ACTIVE"}, {"stimulusPosition", i % 5},
              {"knowledgePointIds", QJsonArray{"kp-101", "kp-102", QStringLiteral("kp-%1").arg(i % 50)}},
               {"createdAt", "2024-03-05T14:07:09.120Z"}, {"updatedAt", "2024-03-06T08:00:00.000Z"}};
        QJsonArray options;
        for (int o = 0; o < 4; ++o)
            options.append(QJsonObject{
                {"id", QStringLiteral("o-%1-%2").arg(i).arg(o)}, {"label", QString(QChar('A' + o))},
                 {"body", QStringLiteral("Option text number %1 with a few words").arg(o)},
                  {"isCorrect", o == 1}, {"position", o}});
        q.insert("options", options);
        items.append(q);
        size += 1050;
    }
    // Through our writer once, so the text has the declared key order of the wire.
    return toJson(fromJson<std::vector<QuestionDetail>>(QJsonDocument(items).toJson(QJsonDocument::Compact)));
}

const QByteArray& page()
{
    static const QByteArray p = makePage();
    return p;
}

// --- the Qt-based path, mapped by hand ---------------------------------------------------

std::optional<QString> qtText(const QJsonObject& o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isString()) throw std::runtime_error("kind");
    return v.toString();
}

std::optional<qint64> qtInt(const QJsonObject& o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isDouble()) throw std::runtime_error("kind");
    return v.toInteger();
}

std::optional<bool> qtBool(const QJsonObject& o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isBool()) throw std::runtime_error("kind");
    return v.toBool();
}

std::optional<Instant> qtInstant(const QJsonObject& o, QLatin1String key)
{
    auto t = qtText(o, key);
    if (!t) return std::nullopt;
    const QDateTime d = QDateTime::fromString(*t, Qt::ISODateWithMs);
    if (!d.isValid()) throw std::runtime_error("date");
    return Instant::fromQDateTime(d);
}

template <class E>
std::optional<E> qtEnum(const QJsonObject& o, QLatin1String key)
{
    auto t = qtText(o, key);
    if (!t) return std::nullopt;
    E e{};
    if (!fromWire(*t, e)) throw std::runtime_error("enum");
    return e;
}

QuestionDetail qtReadQuestion(const QJsonObject& o)
{
    QuestionDetail q;
    q.pool = qtText(o, QLatin1String("pool"));
    q.id = qtText(o, QLatin1String("id"));
    q.bankId = qtText(o, QLatin1String("bankId"));
    q.spaceId = qtText(o, QLatin1String("spaceId"));
    q.questionType = qtEnum<QuestionDetailQuestionTypeEnum>(o, QLatin1String("questionType"));
    q.difficulty = qtEnum<QuestionDetailDifficultyEnum>(o, QLatin1String("difficulty"));
    q.stem = qtText(o, QLatin1String("stem"));
    q.correctAnswer = qtText(o, QLatin1String("correctAnswer"));
    q.explanation = qtText(o, QLatin1String("explanation"));
    q.explanationSource = qtText(o, QLatin1String("explanationSource"));
    q.explanationStatus = qtText(o, QLatin1String("explanationStatus"));
    q.contentFormat = qtEnum<QuestionDetailContentFormatEnum>(o, QLatin1String("contentFormat"));
    q.origin = qtEnum<QuestionDetailOriginEnum>(o, QLatin1String("origin"));
    q.vettingStatus = qtEnum<QuestionDetailVettingStatusEnum>(o, QLatin1String("vettingStatus"));
    q.requiresSmeVetting = qtBool(o, QLatin1String("requiresSmeVetting"));
    q.derivationType = qtEnum<QuestionDetailDerivationTypeEnum>(o, QLatin1String("derivationType"));
    q.parentQuestionId = qtText(o, QLatin1String("parentQuestionId"));
    q.status = qtEnum<QuestionDetailStatusEnum>(o, QLatin1String("status"));
    q.stimulusId = qtText(o, QLatin1String("stimulusId"));
    q.stimulusPosition = qtInt(o, QLatin1String("stimulusPosition"));
    q.sourceResourceId = qtText(o, QLatin1String("sourceResourceId"));
    const QJsonValue options = o.value(QLatin1String("options"));
    if (options.isArray()) {
        q.options.emplace();
        for (const QJsonValue& v : options.toArray()) {
            const QJsonObject oo = v.toObject();
            QuestionOptionDto d;
            d.id = qtText(oo, QLatin1String("id"));
            d.label = qtText(oo, QLatin1String("label"));
            d.body = qtText(oo, QLatin1String("body"));
            d.isCorrect = qtBool(oo, QLatin1String("isCorrect"));
            d.position = qtInt(oo, QLatin1String("position"));
            q.options->push_back(std::move(d));
        }
    }
    const QJsonValue kps = o.value(QLatin1String("knowledgePointIds"));
    if (kps.isArray()) {
        q.knowledgePointIds.emplace();
        for (const QJsonValue& v : kps.toArray())
            q.knowledgePointIds->push_back(v.toString());
    }
    q.createdAt = qtInstant(o, QLatin1String("createdAt"));
    q.updatedAt = qtInstant(o, QLatin1String("updatedAt"));
    return q;
}

std::vector<QuestionDetail> qtDecode(const QByteArray& json)
{
    const QJsonArray a = QJsonDocument::fromJson(json).array();
    std::vector<QuestionDetail> out;
    out.reserve(static_cast<size_t>(a.size()));
    for (const QJsonValue& v : a)
        out.push_back(qtReadQuestion(v.toObject()));
    return out;
}

template <class T>
void qtPut(QJsonObject& o, QLatin1String key, const std::optional<T>& v)
{
    if (v) o.insert(key, *v);
}

template <class E>
void qtPutEnum(QJsonObject& o, QLatin1String key, const std::optional<E>& v)
{
    if (v) o.insert(key, QLatin1String(wireName(*v)));
}

void qtPutInstant(QJsonObject& o, QLatin1String key, const std::optional<Instant>& v)
{
    if (v) o.insert(key, v->toQDateTime().toString(Qt::ISODateWithMs));
}

QByteArray qtEncode(const std::vector<QuestionDetail>& items)
{
    QJsonArray a;
    for (const QuestionDetail& q : items) {
        QJsonObject o;
        qtPut(o, QLatin1String("pool"), q.pool);
        qtPut(o, QLatin1String("id"), q.id);
        qtPut(o, QLatin1String("bankId"), q.bankId);
        qtPut(o, QLatin1String("spaceId"), q.spaceId);
        qtPutEnum(o, QLatin1String("questionType"), q.questionType);
        qtPutEnum(o, QLatin1String("difficulty"), q.difficulty);
        qtPut(o, QLatin1String("stem"), q.stem);
        qtPut(o, QLatin1String("correctAnswer"), q.correctAnswer);
        qtPut(o, QLatin1String("explanation"), q.explanation);
        qtPut(o, QLatin1String("explanationSource"), q.explanationSource);
        qtPut(o, QLatin1String("explanationStatus"), q.explanationStatus);
        qtPutEnum(o, QLatin1String("contentFormat"), q.contentFormat);
        qtPutEnum(o, QLatin1String("origin"), q.origin);
        qtPutEnum(o, QLatin1String("vettingStatus"), q.vettingStatus);
        qtPut(o, QLatin1String("requiresSmeVetting"), q.requiresSmeVetting);
        qtPutEnum(o, QLatin1String("derivationType"), q.derivationType);
        qtPut(o, QLatin1String("parentQuestionId"), q.parentQuestionId);
        qtPutEnum(o, QLatin1String("status"), q.status);
        qtPut(o, QLatin1String("stimulusId"), q.stimulusId);
        qtPut(o, QLatin1String("stimulusPosition"), q.stimulusPosition);
        qtPut(o, QLatin1String("sourceResourceId"), q.sourceResourceId);
        if (q.options) {
            QJsonArray options;
            for (const auto& d : *q.options) {
                QJsonObject oo;
                qtPut(oo, QLatin1String("id"), d.id);
                qtPut(oo, QLatin1String("label"), d.label);
                qtPut(oo, QLatin1String("body"), d.body);
                qtPut(oo, QLatin1String("isCorrect"), d.isCorrect);
                qtPut(oo, QLatin1String("position"), d.position);
                options.append(oo);
            }
            o.insert(QLatin1String("options"), options);
        }
        if (q.knowledgePointIds) {
            QJsonArray kps;
            for (const auto& k : *q.knowledgePointIds)
                kps.append(k);
            o.insert(QLatin1String("knowledgePointIds"), kps);
        }
        qtPutInstant(o, QLatin1String("createdAt"), q.createdAt);
        qtPutInstant(o, QLatin1String("updatedAt"), q.updatedAt);
        a.append(o);
    }
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// --- the benchmarks ----------------------------------------------------------------------

void BM_DecodeRapid(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fromJson<std::vector<QuestionDetail>>(page()));
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(BM_DecodeRapid)->Unit(benchmark::kMillisecond);

void BM_DecodeDocument(benchmark::State& state)
{
    for (auto _ : state) {
        auto document = parseJsonDocument(page());
        const JsonIn& root = *document;
        benchmark::DoNotOptimize(fromJson<std::vector<QuestionDetail>>(root, std::move(document)));
    }
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(BM_DecodeDocument)->Unit(benchmark::kMillisecond);

void BM_DecodeQt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(qtDecode(page()));
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(BM_DecodeQt)->Unit(benchmark::kMillisecond);

void BM_EncodeRapid(benchmark::State& state)
{
    const auto items = fromJson<std::vector<QuestionDetail>>(page());
    for (auto _ : state)
        benchmark::DoNotOptimize(toJson(items));
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(BM_EncodeRapid)->Unit(benchmark::kMillisecond);

void BM_EncodeQt(benchmark::State& state)
{
    const auto items = fromJson<std::vector<QuestionDetail>>(page());
    for (auto _ : state)
        benchmark::DoNotOptimize(qtEncode(items));
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(BM_EncodeQt)->Unit(benchmark::kMillisecond);

constexpr int kTurns = 31;
constexpr int kRounds = 5;

double msOf(const std::function<void()>& run)
{
    const long long start = qm::bench::steadyNs();
    run();
    return qm::bench::msSince(start);
}

// The machine's speed changes within a run, on the kept cores too: the same decode takes 2.5 ms
// for a while, then 4.5 ms, and QJsonDocument's 16 or 30 ms with it. A turn of one sample each
// that straddled such a change gave one side the fast spell and the other the slow one, so single
// turns ranged from 4x to 12x around a steady 7x median. Here a turn is `kRounds` runs of each
// side taken one by one in turn (the side that starts changes every round), and a sample is each
// side's mean over its turn: a change within the turn falls on both sides in about equal shares.
qm::bench::Turns interleaved(const std::function<void()>& ours, const std::function<void()>& peer)
{
    for (int i = 0; i < 3; ++i) {
        ours();
        peer();
    }
    qm::bench::Turns out;
    for (int turn = 0; turn < kTurns; ++turn) {
        double o = 0;
        double p = 0;
        for (int round = 0; round < kRounds; ++round) {
            if ((turn + round) % 2 == 0) {
                o += msOf(ours);
                p += msOf(peer);
            } else {
                p += msOf(peer);
                o += msOf(ours);
            }
        }
        out.ours.add(o / kRounds);
        out.peer.add(p / kRounds);
        out.ratio.add(o / p);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;
    const auto items = fromJson<std::vector<QuestionDetail>>(page());
    if (qtDecode(page()) != items) std::fprintf(stderr, "the two decoders disagree\n");
    const qm::bench::Turns decode = interleaved(
        [] { benchmark::DoNotOptimize(fromJson<std::vector<QuestionDetail>>(page())); },
        [] { benchmark::DoNotOptimize(qtDecode(page())); });
    // The document reader alone: what a text costs that the quick reader leaves to it (and what
    // every text cost before the quick reader).
    const auto throughDocument = [] {
        auto document = parseJsonDocument(page());
        const JsonIn& root = *document;
        return fromJson<std::vector<QuestionDetail>>(root, std::move(document));
    };
    if (throughDocument() != items) std::fprintf(stderr, "the quick reader and the document reader disagree\n");
    const qm::bench::Turns document = interleaved([&] { benchmark::DoNotOptimize(throughDocument()); },
                                                  [] { benchmark::DoNotOptimize(qtDecode(page())); });
    const qm::bench::Turns encode = interleaved([&] { benchmark::DoNotOptimize(toJson(items)); },
                                                [&] { benchmark::DoNotOptimize(qtEncode(items)); });
    std::printf("api json page: %.2f MB, %zu question details\n", page().size() / (1024.0 * 1024.0), items.size());
    qm::bench::reportPlain("decode with the codec", decode.ours, " ms");
    qm::bench::reportPlain("decode with QJsonDocument", decode.peer, " ms");
    qm::bench::reportAtLeast("decode speed, codec over QJsonDocument", decode.speedup(), 5, "x");
    qm::bench::reportPlain("decode through the parsed document", document.ours, " ms");
    qm::bench::reportPlain("decode through the parsed document, over QJsonDocument", document.speedup(), "x");
    qm::bench::reportPlain("encode with the codec", encode.ours, " ms");
    qm::bench::reportPlain("encode with QJsonDocument", encode.peer, " ms");
    qm::bench::reportAtLeast("encode speed, codec over QJsonDocument", encode.speedup(), 8, "x");
    return qm::bench::summary();
}
