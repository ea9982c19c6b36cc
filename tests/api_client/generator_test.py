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
