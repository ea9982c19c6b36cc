#!/usr/bin/env python3
"""Checks of the REST client generator: what it rejects, how it mangles, what it rewrites."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

GENERATOR = sys.argv[1] if len(sys.argv) > 1 else None
API_DIR = sys.argv[2] if len(sys.argv) > 2 else None


def run(api, *args):
    p = subprocess.run([sys.executable, GENERATOR, "--api", api] + list(args), capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr


def description(models=(), enums=(), groups=()):
    return {"subsystem": 7, "title": "t", "enums": list(enums), "models": list(models), "groups": list(groups)}


class Rejections(unittest.TestCase):
    def check_rejected(self, doc, words):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "07_test.json"), "w") as f:
                json.dump(doc, f)
            code, _, err = run(d, "--check")
            self.assertEqual(code, 1, err)
            for w in words:
                self.assertIn(w, err)

    def test_bad_descriptions(self):
        op = {"name": "getX", "method": "GET", "path": "/api/v1/x/{id}", "bearer": True,
              "params": [{"name": "id", "in": "path", "type": "string"}]}
        cases = [
            (description(models=[{"name": "A", "fields": [{"key": "b", "type": "Missing"}]}]), ["A", "Missing"]),
            (description(models=[{"name": "A", "fields": [{"key": "b", "type": "list<strin>"}]}]), ["strin"]),
            (description(models=[{"name": "A", "fields": []}, {"name": "A", "fields": []}]), ["duplicate type A"]),
            (description(models=[{"name": "A", "fields": [{"key": "b", "type": "string"},
                                                         {"key": "b", "type": "integer"}]}]), ["duplicate key"]),
            (description(models=[{"name": "A", "fields": [{"key": "x", "type": "string", "member": "delete"}]}]),
             ["delete", "keyword"]),
            (description(models=[{"name": "A", "fields": [{"key": "x", "type": "A"}]}]), ["holds itself"]),
            (description(enums=[{"name": "E", "values": ["A", "A"]}]), ["duplicate value A"]),
            (description(enums=[{"name": "E", "values": ["A"]}], models=[
                {"name": "M", "fields": [{"key": "e", "type": "E", "default": "B"}]}]), ["default", "B"]),
            (description(groups=[{"name": "XApi", "operations": [dict(op, params=[])]}]), ["{id}", "no path parameter"]),
            (description(groups=[{"name": "XApi", "operations": [dict(op, path="/api/v1/x")]}]), ["placeholder"]),
            (description(groups=[{"name": "XApi", "operations": [op, op]}]), ["duplicate operation getX"]),
            (description(groups=[{"name": "XApi", "operations": [dict(op, answer="Nope")]}]), ["Nope"]),
            (description(groups=[{"name": "XApi", "operations": [dict(op, method="FETCH")]}]), ["method"]),
            (description(groups=[{"name": "XApi", "operations": [dict(op, path="/v2/x/{id}")]}]), ["/api/v1/"]),
            # Type names: single underscores between parts only, and one file name per type.
            (description(models=[{"name": "A__B", "fields": []}]), ["bad model name", "A__B"]),
            (description(enums=[{"name": "E_", "values": ["A"]}]), ["bad enum name", "E_"]),
            (description(enums=[{"name": "XSource_Enum", "values": ["A"]}, {"name": "XSourceEnum", "values": ["A"]}]),
             ["XSource_Enum", "XSourceEnum", "same file name x_source_enum.h"]),
            (description(enums=[{"name": "E_X", "formerNames": ["M"], "values": ["A"]}],
                         models=[{"name": "M", "fields": []}]), ["former name M"]),
            (description(enums=[{"name": "E_X", "formerNames": ["EX"], "values": ["A"]}],
                         models=[{"name": "M", "fields": [{"key": "e", "type": "EX"}]}]), ["M", "'EX'"]),
            # Path encoding, per group or per operation.
            (description(groups=[{"name": "XApi", "pathEncoding": "percent", "operations": [op]}]),
             ["XApi", "pathEncoding"]),
            (description(groups=[{"name": "XApi", "operations": [dict(op, pathEncoding=True)]}]),
             ["getX", "pathEncoding"]),
            # Reading rules of a model.
            (description(models=[{"name": "A", "nullForRequired": "error", "fields": []}]), ["A", "nullForRequired"]),
            # A required scalar's null is the missing-field error under every rule already.
            (description(models=[{"name": "A", "nullForRequired": "missing", "fields": [
                {"key": "b", "type": "string", "required": True}, {"key": "c", "type": "list<string>"}]}]),
             ["A", "\"missing\" needs a required list, map or model"]),
            (description(models=[{"name": "A", "nestedErrors": ["nope"], "fields": []}]), ["nestedErrors", "nope"]),
            (description(models=[{"name": "A", "nestedErrors": ["b"], "fields": [{"key": "b", "type": "string"}]}]),
             ["nestedErrors", "'b'", "no model"]),
        ]
        for doc, words in cases:
            with self.subTest(words=words):
                self.check_rejected(doc, words)


class Output(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.api = os.path.join(self.dir, "api")
        os.mkdir(self.api)
        self.out = os.path.join(self.dir, "out")
        doc = description(
            enums=[{"name": "VerbEnum", "values": ["DELETE", "ERROR", "NONE", "GET"]}],
            models=[{"name": "Odd", "fields": [
                {"key": "class", "type": "string"}, {"key": "signals", "type": "integer"},
                {"key": "source", "type": "string"}, {"key": "verb", "type": "VerbEnum", "default": "DELETE"},
                {"key": "when", "type": "date-time", "required": True}]}],
            groups=[{"name": "OddApi", "operations": [
                {"name": "listOdd", "method": "GET", "path": "/api/v1/odd", "bearer": False, "answer": "list<Odd>",
                 "params": [{"name": "default", "in": "query", "type": "boolean", "default": False},
                            {"name": "tags", "in": "query", "type": "list<string>"},
                            {"name": "xFlag", "in": "header", "header": "X-Flag", "type": "boolean"}]}]}])
        with open(os.path.join(self.api, "07_odd.json"), "w") as f:
            json.dump(doc, f)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def read(self, rel):
        with open(os.path.join(self.out, rel)) as f:
            return f.read()

    def test_mangling(self):
        self.assertEqual(run(self.api, "--out", self.out)[0], 0)
        header = self.read("quillmere_api_client/model/odd.h")
        for member in ("class_;", "signals_;", "source_;", "verb = VerbEnum::DELETE_;", "Instant when_;"):
            self.assertIn(member, header.replace("std::optional<QString> ", "").replace("std::optional<qint64> ", ""))
        source = self.read("quillmere_api_client/model/models_07.cpp")
        self.assertIn('"class", 5', source)
        self.assertIn('case VerbEnum::DELETE_: return "DELETE";', source)
        api = self.read("quillmere_api_client/api/odd_api.h")
        self.assertIn("std::optional<bool> default_ = std::nullopt", api)
        source = self.read("quillmere_api_client/api/odd_api.cpp")
        # A list query repeats its key once per element, and only when given.
        self.assertIn('for (const auto& e : *tags) request_.query.append({QStringLiteral("tags"), queryText(e)});', source)
        self.assertIn('queryText(default_.value_or(false))', source)
        self.assertIn('if (xFlag) request_.headers.append({QByteArrayLiteral("X-Flag"), queryText(*xFlag).toUtf8()});', source)

    def test_rewrites_only_changed_files(self):
        self.assertEqual(run(self.api, "--out", self.out)[0], 0)
        header = os.path.join(self.out, "quillmere_api_client/model/odd.h")
        api = os.path.join(self.out, "quillmere_api_client/api/odd_api.h")
        old = (os.stat(header).st_mtime_ns, os.stat(api).st_mtime_ns)
        time.sleep(0.05)
        path = os.path.join(self.api, "07_odd.json")
        with open(path) as f:
            doc = json.load(f)
        doc["groups"][0]["operations"][0]["bearer"] = True
        with open(path, "w") as f:
            json.dump(doc, f)
        self.assertEqual(run(self.api, "--out", self.out)[0], 0)
        self.assertEqual(os.stat(header).st_mtime_ns, old[0])
        self.assertNotEqual(os.stat(api).st_mtime_ns, old[1])

    def test_stats(self):
        code, out, _ = run(self.api, "--stats")
        self.assertEqual(code, 0)
        s = json.loads(out)
        self.assertEqual(s["subsystems"]["7"], {"models": 1, "enums": 1, "operations": 1})
        self.assertEqual(s["groups"], {"OddApi": 1})
        self.assertEqual(s["totals"]["methods"]["GET"], 1)
        self.assertEqual((s["totals"]["bearer"], s["totals"]["open"]), (0, 1))


class RulesOutput(unittest.TestCase):
    """What the description keys change in the emitted code."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.api = os.path.join(self.dir, "api")
        os.mkdir(self.api)
        self.out = os.path.join(self.dir, "out")
        path_op = {"method": "DELETE", "path": "/api/v1/odd/{id}", "bearer": True,
                   "params": [{"name": "id", "in": "path", "type": "string"}]}
        doc = description(
            enums=[{"name": "Odd_Enum", "formerNames": ["OddEnum"], "values": ["A", "B"]}],
            models=[{"name": "Check", "fields": [{"key": "nonce", "type": "string", "required": True}]},
                    {"name": "Ask", "nestedErrors": ["check"], "nullForRequired": "wrongType", "fields": [
                        {"key": "name", "type": "string", "required": True},
                        {"key": "kind", "type": "Odd_Enum"},
                        {"key": "check", "type": "Check", "required": True}]},
                    {"name": "Pick", "fields": [{"key": "ids", "type": "list<string>", "required": True}]},
                    {"name": "StrictPick", "nullForRequired": "missing", "fields": [
                        {"key": "ids", "type": "list<string>", "required": True},
                        {"key": "note", "type": "string"}]}],
            groups=[{"name": "RawApi", "pathEncoding": "raw", "operations": [
                        dict(path_op, name="dropRaw"), dict(path_op, name="dropEncoded", pathEncoding="segment")]},
                    {"name": "PlainApi", "operations": [dict(path_op, name="dropPlain")]}])
        with open(os.path.join(self.api, "07_rules.json"), "w") as f:
            json.dump(doc, f)
        code, _, err = run(self.api, "--out", self.out)
        self.assertEqual(code, 0, err)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def read(self, rel):
        with open(os.path.join(self.out, "quillmere_api_client", rel)) as f:
            return f.read()

    def test_underscored_names_keep_one_file_and_the_former_spelling(self):
        header = self.read("model/odd_enum.h")
        self.assertIn("enum class Odd_Enum {", header)
        self.assertIn("Odd_Enum valueOfOdd_Enum(QStringView text);", header)
        self.assertIn("using OddEnum = Odd_Enum;", header)
        self.assertIn('#include "quillmere_api_client/model/odd_enum.h"', self.read("model/ask.h"))

    def test_path_values_raw_per_group_unless_an_operation_says_otherwise(self):
        raw = self.read("api/raw_api.cpp")
        self.assertIn('QStringLiteral("/api/v1/odd/") % rawPathValue(id)', raw.split("dropEncoded")[0])
        self.assertIn('QStringLiteral("/api/v1/odd/") % encodePathSegment(id)', raw.split("dropEncoded")[1])
        self.assertIn("encodePathSegment(id)", self.read("api/plain_api.cpp"))
        self.assertNotIn("rawPathValue", self.read("api/plain_api.cpp"))
        cases = self.read("gen_tests/operation_cases_07.cpp")
        self.assertIn('"dropRaw", "DELETE", "/api/v1/odd/id v/1?&+"', cases)
        self.assertIn('"dropEncoded", "DELETE", "/api/v1/odd/id%20v%2F1%3F%26%2B"', cases)
        self.assertIn('"dropPlain", "DELETE", "/api/v1/odd/id%20v%2F1%3F%26%2B"', cases)

    def test_equality_returns_at_once_for_the_same_value(self):
        header = self.read("model/ask.h")
        self.assertIn("if (this == &other) return true;", header)
        self.assertIn("return this->name == other.name && this->kind == other.kind && this->check == other.check;", header)
        self.assertNotIn("= default", header)

    def test_reading_rules_of_the_model(self):
        source = self.read("model/models_07.cpp")
        ask = source[source.index("ReadContext& ctx, Ask& out"):source.index("void writeJson(JsonWriter& writer, const Ask&")]
        check = source[source.index("ReadContext& ctx, Check& out"):source.index("void writeJson(JsonWriter& writer, const Check&")]
        # Null is skipped for every member of Check, only for the optional ones of Ask.
        self.assertIn("if (value.IsNull()) continue;\n        const char* key", check)
        self.assertNotIn("if (value.IsNull()) continue;\n        const char* key", ask)
        self.assertIn('"kind", 4) == 0) { if (value.IsNull()) continue; readJson', ask)
        self.assertIn('"name", 4) == 0) { readJson', ask)
        # The check's incompleteness is reported first, then the request's own members.
        self.assertIn('rethrowAsNestedField("Ask", nestedField, it->name)', ask)
        self.assertLess(ask.index('rethrowAsNestedField("Ask", "check", JsonIn("check"))'),
                        ask.index('throw MissingFieldError("Ask", "name")'))
        self.assertNotIn("rethrowAsNestedField", check)

    def test_a_null_required_list_is_absent_unless_the_model_refuses_it(self):
        source = self.read("model/models_07.cpp")

        def readers(name):
            start = source.index("ReadContext& ctx, %s& out)" % name)
            return source[start:source.index("void writeJson(JsonWriter& writer, const %s&" % name)]

        pick, strict = readers("Pick"), readers("StrictPick")
        # By default both readers skip every null as an absent key, and the list stays empty.
        self.assertEqual(pick.count("IsNull()) continue;\n        const char* key"), 1)
        self.assertEqual(pick.count("if (in.isNull()) continue;\n"), 1)
        self.assertNotIn("MissingFieldError", pick)
        self.assertNotIn("giveUp", pick)
        # Refused, the document reader reports the null as missing and the quick one leaves it to it.
        self.assertIn('"ids", 3) == 0) { if (value.IsNull()) { null_ids = true; continue; }', strict)
        self.assertIn('if (null_ids && !seen_ids) throw MissingFieldError("StrictPick", "ids");', strict)
        self.assertIn('"ids", 3) == 0) { if (in.isNull()) JsonPull::giveUp();', strict)
        self.assertIn('"note", 4) == 0) { if (in.isNull()) continue;', strict)


class RealDescription(unittest.TestCase):
    def test_counts_of_the_first_two_subsystems(self):
        code, out, err = run(API_DIR, "--stats")
        self.assertEqual(code, 0, err)
        s = json.loads(out)
        self.assertEqual(s["subsystems"]["1"], {"models": 22, "enums": 11, "operations": 0})
        self.assertEqual(s["subsystems"]["2"]["models"], 71)
        self.assertEqual(s["subsystems"]["2"]["enums"], 4)
        self.assertEqual(s["groups"]["DevicesApi"], 0)
        self.assertEqual(s["groups"]["JobsApi"], 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
