#!/usr/bin/env python3
"""Generator of the REST client from the API description (quillmere_api_client/api/*.json).

  generate.py --api DIR --out DIR            write the sources (only files whose text changed)
  generate.py --api DIR --out DIR --list     print the files it would write, one per line
  generate.py --api DIR --stats              print the counts as one JSON object
  generate.py --api DIR --check              validate only

Python 3 standard library only. Any error in the description stops with a message naming the
file, the model, field, group or operation, and exit status 1.
"""

import argparse
import json
import os
import re
import sys
import urllib.parse
from collections import OrderedDict

# --- names -------------------------------------------------------------------------------

CPP_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export extern
false float for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr
operator or or_eq private protected public register reinterpret_cast requires return short signed
sizeof static static_assert static_cast struct switch template this thread_local throw true try
typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq
final override import module
""".split())
QT_MACROS = {"slots", "signals", "emit", "foreach", "forever", "Q_SLOTS", "Q_SIGNALS", "Q_EMIT"}
# Macros of Windows, C and POSIX headers that would rewrite a member or enumerator.
PLATFORM_MACROS = set("""
DELETE ERROR NONE IN OUT OPTIONAL CONST VOID TRUE FALSE NULL EOF NO_ERROR INFINITE ABSOLUTE
RELATIVE TRANSPARENT OPAQUE DOMAIN OVERFLOW UNDERFLOW IGNORE FAR NEAR PASCAL CALLBACK WINAPI
INTERFACE BOOL BYTE CHAR SHORT INT LONG FLOAT DOUBLE ULONG DWORD WORD HANDLE MAX_PATH MIN MAX
TEXT ALTERNATE WINDING STRICT UNICODE NAN INFINITY EXIT_SUCCESS EXIT_FAILURE DIFFERENCE
ERROR_SUCCESS CREATE_NEW OPEN_EXISTING GENERIC_READ GENERIC_WRITE SEVERITY_SUCCESS SEVERITY_ERROR
DOMAIN_ERROR PLOSS TLOSS SING BITMAP ICON CURSOR MENU DIALOG RGB OK CANCEL
small near far interface min max errno assert stdin stdout stderr unix linux i386 major minor
""".split())
# Keys whose members carry a trailing underscore by this client's convention.
CONVENTION_RESERVED = {"library", "required", "source", "when"}
RESERVED = CPP_KEYWORDS | QT_MACROS | PLATFORM_MACROS | CONVENTION_RESERVED
# Names that the generated operation code uses itself.
PARAM_RESERVED = {"body", "options", "request_", "transport_"}

IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
# Type names are UpperCamelCase and may hold single underscores ("OutlineOpDtoSource_Enum"); a
# double underscore is reserved in C++ and a trailing one would glue onto generated suffixes.
TYPE_NAME = re.compile(r"^[A-Z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)*$")
PATH_ENCODINGS = ("segment", "raw")
# What a JSON null under a required key is: "absent" (the default) reads it as a missing key (a
# list or map empty, a model read from `{}`, a scalar the missing-field error); "missing" makes it
# the missing-field error whatever the member's kind; "wrongType" a value of the wrong kind.
NULL_FOR_REQUIRED = ("absent", "missing", "wrongType")
METHODS = ["GET", "POST", "PUT", "PATCH", "DELETE"]
PRIMITIVES = {
    "string": "QString",
    "integer": "qint64",
    "double": "double",
    "number": "Number",
    "boolean": "bool",
    "date-time": "Instant",
    "date": "Date",
    "json": "JsonValue",
}
SCALAR_PARAM_TYPES = {"string", "integer", "double", "number", "boolean", "date-time", "date"}


class DescriptionError(Exception):
    pass


def fail(where, message):
    raise DescriptionError("%s: %s" % (where, message))


def snake(name):
    """File name of a type: "OutlineOpDtoSource_Enum" -> "outline_op_dto_source_enum"."""
    s = re.sub(r"([A-Z]+)([A-Z][a-z])", r"\1_\2", name)
    s = re.sub(r"([a-z0-9])([A-Z])", r"\1_\2", s)
    return re.sub(r"_+", "_", s).lower()


def mangle(name):
    return name + "_" if name in RESERVED else name


def header_param_name(header):
    words = [w for w in re.split(r"[-_ ]", header) if w]
    return words[0].lower() + "".join(w[:1].upper() + w[1:].lower() for w in words[1:])


# --- types -------------------------------------------------------------------------------


class Type:
    """kind: primitive | model | enum | list | map; elem/nullable for collections."""

    def __init__(self, kind, name=None, elem=None, nullable=False):
        self.kind, self.name, self.elem, self.nullable = kind, name, elem, nullable

    def cpp(self):
        if self.kind == "primitive":
            return PRIMITIVES[self.name]
        if self.kind in ("model", "enum"):
            return self.name
        inner = self.elem.cpp()
        if self.nullable:
            inner = "std::optional<%s>" % inner
        if self.kind == "list":
            return "std::vector<%s>" % inner
        return "std::map<QString, %s>" % inner

    def models(self):
        """Model and enum names this type refers to."""
        if self.kind in ("model", "enum"):
            return [self.name]
        if self.kind in ("list", "map"):
            return self.elem.models()
        return []

    def text(self):
        if self.kind in ("list", "map"):
            return "%s<%s%s>" % (self.kind, self.elem.text(), "?" if self.nullable else "")
        return self.name


def parse_type(text, where, names):
    t = text.strip()
    m = re.match(r"^(list|map)<(.*)>$", t)
    if m:
        inner = m.group(2).strip()
        nullable = inner.endswith("?")
        if nullable:
            inner = inner[:-1].strip()
        elem = parse_type(inner, where, names)
        if elem.kind in ("list", "map"):
            fail(where, "nested collections are not supported: %s" % text)
        return Type(m.group(1), elem=elem, nullable=nullable)
    if t in PRIMITIVES:
        return Type("primitive", t)
    if TYPE_NAME.match(t):
        kind = names.get(t)
        if kind is None:
            fail(where, "unknown type or dangling reference %r" % t)
        return Type(kind, t)
    fail(where, "unknown type %r" % text)


# --- loading and checking ----------------------------------------------------------------


def load(api_dir):
    files = sorted(f for f in os.listdir(api_dir) if f.endswith(".json"))
    if not files:
        raise DescriptionError("%s: no description files" % api_dir)
    docs = []
    for f in files:
        m = re.match(r"^(\d+)_[a-z0-9_]+\.json$", f)
        if not m:
            raise DescriptionError("%s: file names are <number>_<name>.json" % f)
        path = os.path.join(api_dir, f)
        try:
            with open(path, encoding="utf-8") as fh:
                doc = json.load(fh, object_pairs_hook=OrderedDict)
        except ValueError as e:
            raise DescriptionError("%s: invalid JSON: %s" % (f, e))
        doc["_file"] = f
        if doc.get("subsystem") != int(m.group(1)):
            fail(f, "\"subsystem\" must be %d, the number in the file name" % int(m.group(1)))
        for key in doc:
            if key not in ("subsystem", "title", "enums", "models", "groups", "_file"):
                fail(f, "unknown top-level key %r" % key)
        docs.append(doc)
    numbers = [d["subsystem"] for d in docs]
    if len(set(numbers)) != len(numbers):
        raise DescriptionError("two description files name the same subsystem")
    return docs


def check(docs):
    names = {}  # type name -> kind
    owner = {}
    files = {}
    for doc in docs:
        f = doc["_file"]
        for e in doc.get("enums", []):
            n = e.get("name")
            if not isinstance(n, str) or not TYPE_NAME.match(n):
                fail(f, "bad enum name %r (UpperCamelCase, single underscores between parts)" % n)
            if n in names:
                fail(f, "duplicate type %s (also in %s)" % (n, owner[n]))
            names[n], owner[n] = "enum", f
        for mdl in doc.get("models", []):
            n = mdl.get("name")
            if not isinstance(n, str) or not TYPE_NAME.match(n):
                fail(f, "bad model name %r (UpperCamelCase, single underscores between parts)" % n)
            if n in names:
                fail(f, "duplicate type %s (also in %s)" % (n, owner[n]))
            names[n], owner[n] = "model", f
    for n in names:
        s = snake(n)
        if s in files:
            fail(owner[n], "%s and %s map to the same file name %s.h" % (n, files[s], s))
        files[s] = n
    formers = check_former_names(docs, names, owner)

    enums, models, groups = {}, {}, OrderedDict()
    for doc in docs:
        f = doc["_file"]
        for e in doc.get("enums", []):
            where = "%s: enum %s" % (f, e["name"])
            for key in e:
                if key not in ("name", "values", "formerNames"):
                    fail(where, "unknown key %r" % key)
            values = e.get("values")
            if not isinstance(values, list) or not values:
                fail(where, "needs a non-empty \"values\" list")
            seen, members = set(), []
            for v in values:
                if not isinstance(v, str) or not IDENT.match(v):
                    fail(where, "wire value %r is not an identifier" % (v,))
                if v in seen:
                    fail(where, "duplicate value %s" % v)
                seen.add(v)
                members.append((v, mangle(v)))
            mm = [m for _, m in members]
            if len(set(mm)) != len(mm):
                fail(where, "mangled members collide")
            enums[e["name"]] = {"name": e["name"], "members": members, "subsystem": doc["subsystem"],
                                "formerNames": formers.get(e["name"], [])}
        for mdl in doc.get("models", []):
            where = "%s: model %s" % (f, mdl["name"])
            for key in mdl:
                if key not in ("name", "fields", "formerNames", "nullForRequired", "nestedErrors"):
                    fail(where, "unknown key %r" % key)
            null_rule = mdl.get("nullForRequired", "absent")
            if null_rule not in NULL_FOR_REQUIRED:
                fail(where, "\"nullForRequired\" must be one of %s" % ", ".join(NULL_FOR_REQUIRED))
            fields = []
            keys, members = set(), set()
            for fd in mdl.get("fields", []):
                for key in fd:
                    if key not in ("key", "type", "required", "default", "member"):
                        fail(where, "unknown field key %r" % key)
                k = fd.get("key")
                fw = "%s field %r" % (where, k)
                if not isinstance(k, str) or not k:
                    fail(where, "field without a key")
                if k in keys:
                    fail(fw, "duplicate key")
                keys.add(k)
                member = fd.get("member")
                if member is not None:
                    if not IDENT.match(member):
                        fail(fw, "member %r is no C++ identifier" % member)
                    if member in RESERVED:
                        fail(fw, "member %r collides with a C++ keyword or macro" % member)
                else:
                    base = k if IDENT.match(k) else re.sub(r"[^A-Za-z0-9_]", "_", k)
                    if base[:1].isdigit():
                        base = "_" + base
                    member = mangle(base)
                if member in members:
                    fail(fw, "member %r collides with another member" % member)
                members.add(member)
                t = parse_type(fd.get("type", ""), fw, names)
                req = fd.get("required", False)
                if not isinstance(req, bool):
                    fail(fw, "\"required\" must be true or false")
                default = fd.get("default")
                if "default" in fd:
                    default = check_default(t, default, fw, enums, names)
                fields.append({"key": k, "member": member, "type": t, "required": req, "default": default,
                               "has_default": "default" in fd})
            nested = check_nested_errors(mdl, fields, where)
            if null_rule == "missing" and not any(fd["required"] and not tracked(fd) for fd in fields):
                # Scalars read a null as the missing-field error under every rule: the mark
                # would say nothing.
                fail(where, "\"nullForRequired\": \"missing\" needs a required list, map or model")
            models[mdl["name"]] = {"name": mdl["name"], "fields": fields, "subsystem": doc["subsystem"],
                                   "formerNames": formers.get(mdl["name"], []), "nullForRequired": null_rule,
                                   "nestedErrors": nested}
    # Defaults of enum type need the enums of every file.
    for m in models.values():
        for fd in m["fields"]:
            if fd["has_default"] and fd["type"].kind == "enum":
                values = [v for v, _ in enums[fd["type"].name]["members"]]
                if fd["default"] not in values:
                    fail("model %s field %r" % (m["name"], fd["key"]), "default %r is no value of %s"
                         % (fd["default"], fd["type"].name))
    check_cycles(models)

    for doc in docs:
        f = doc["_file"]
        for g in doc.get("groups", []):
            gname = g.get("name")
            if not isinstance(gname, str) or not re.match(r"^[A-Z][A-Za-z0-9]*Api$", gname):
                fail(f, "group name %r must be UpperCamelCase ending in Api" % gname)
            if gname in groups or gname in names:
                fail(f, "duplicate group %s" % gname)
            for key in g:
                if key not in ("name", "operations", "pathEncoding"):
                    fail("%s: group %s" % (f, gname), "unknown key %r" % key)
            encoding = g.get("pathEncoding", "segment")
            if encoding not in PATH_ENCODINGS:
                fail("%s: group %s" % (f, gname), "\"pathEncoding\" must be one of %s" % ", ".join(PATH_ENCODINGS))
            ops, seen = [], set()
            for op in g.get("operations", []):
                o = check_operation(op, "%s: %s" % (f, gname), names, models, encoding)
                if o["name"] in seen:
                    fail("%s: %s" % (f, gname), "duplicate operation %s" % o["name"])
                seen.add(o["name"])
                ops.append(o)
            groups[gname] = {"name": gname, "operations": ops, "subsystem": doc["subsystem"], "file": f}
    return enums, models, groups


def check_nested_errors(mdl, fields, where):
    """"nestedErrors": model-typed fields whose incompleteness is reported as the nested-field error
    of this model, ahead of this model's own missing fields (in the order of the fields)."""
    if "nestedErrors" not in mdl:
        return []
    listed = mdl["nestedErrors"]
    if not isinstance(listed, list) or not listed:
        fail(where, "\"nestedErrors\" is a non-empty list of field keys")
    by_key = {fd["key"]: fd for fd in fields}
    for k in listed:
        if not isinstance(k, str) or k not in by_key:
            fail(where, "\"nestedErrors\" names %r, which is no field" % (k,))
        if by_key[k]["type"].kind != "model":
            fail(where, "\"nestedErrors\" field %r is no model" % k)
    if len(set(listed)) != len(listed):
        fail(where, "\"nestedErrors\" names a field twice")
    return [fd["key"] for fd in fields if fd["key"] in listed]


def check_former_names(docs, names, owner):
    """"formerNames" of an enum or model: earlier spellings kept as type aliases in its header."""
    formers, seen = {}, {}
    for doc in docs:
        for item in doc.get("enums", []) + doc.get("models", []):
            if "formerNames" not in item:
                continue
            where = "%s: %s" % (doc["_file"], item["name"])
            olds = item["formerNames"]
            if not isinstance(olds, list) or not olds:
                fail(where, "\"formerNames\" is a non-empty list of type names")
            for old in olds:
                if not isinstance(old, str) or not TYPE_NAME.match(old):
                    fail(where, "former name %r is no type name" % (old,))
                if old in names:
                    fail(where, "former name %s is a type of %s" % (old, owner[old]))
                if old in seen:
                    fail(where, "former name %s is also a former name of %s" % (old, seen[old]))
                seen[old] = item["name"]
            formers[item["name"]] = list(olds)
    return formers


def check_default(t, value, where, enums, names):
    k = t.kind
    if k == "enum":
        if not isinstance(value, str):
            fail(where, "an enum default is a wire value text")
        return value
    if k != "primitive":
        fail(where, "defaults are only for scalars and enums")
    n = t.name
    ok = {
        "string": isinstance(value, str),
        "integer": isinstance(value, int) and not isinstance(value, bool),
        "double": isinstance(value, (int, float)) and not isinstance(value, bool),
        "number": isinstance(value, (int, float)) and not isinstance(value, bool),
        "boolean": isinstance(value, bool),
    }.get(n)
    if not ok:
        fail(where, "default %r does not fit type %s" % (value, n))
    return value


def check_cycles(models):
    # A model may not hold itself through non-collection fields (a struct cannot contain itself).
    def visit(name, stack):
        if name in stack:
            fail("model %s" % name, "holds itself through %s; use a list" % " -> ".join(stack + [name]))
        for fd in models[name]["fields"]:
            if fd["type"].kind == "model":
                visit(fd["type"].name, stack + [name])

    for n in models:
        visit(n, [])


def check_operation(op, where, names, models, group_encoding="segment"):
    for key in op:
        if key not in ("name", "method", "path", "params", "body", "answer", "bearer", "cancellable", "pathEncoding"):
            fail(where, "unknown operation key %r" % key)
    name = op.get("name")
    if not isinstance(name, str) or not re.match(r"^[a-z][A-Za-z0-9]*$", name):
        fail(where, "operation name %r must be lowerCamelCase" % name)
    where = "%s.%s" % (where, name)
    if name in RESERVED:
        fail(where, "operation name collides with a C++ keyword or macro")
    method = op.get("method")
    if method not in METHODS:
        fail(where, "method must be one of %s" % ", ".join(METHODS))
    path = op.get("path")
    if not isinstance(path, str) or not path.startswith("/api/v1/"):
        fail(where, "path must begin with /api/v1/")
    if not isinstance(op.get("bearer"), bool):
        fail(where, "\"bearer\" must be true or false")
    cancellable = op.get("cancellable", False)
    if not isinstance(cancellable, bool):
        fail(where, "\"cancellable\" must be true or false")
    # How path values go in: "segment" percent-encodes each as one segment, "raw" inserts it unchanged.
    encoding = op.get("pathEncoding", group_encoding)
    if encoding not in PATH_ENCODINGS:
        fail(where, "\"pathEncoding\" must be one of %s" % ", ".join(PATH_ENCODINGS))
    placeholders = re.findall(r"\{([^{}]*)\}", path)
    if re.sub(r"\{[^{}]*\}", "", path).count("{") or re.sub(r"\{[^{}]*\}", "", path).count("}"):
        fail(where, "unbalanced braces in the path")
    params, cpp_names = [], set()
    for p in op.get("params", []):
        for key in p:
            if key not in ("name", "in", "type", "required", "default", "header"):
                fail(where, "unknown parameter key %r" % key)
        pn = p.get("name")
        pw = "%s parameter %r" % (where, pn)
        loc = p.get("in")
        if loc not in ("path", "query", "header"):
            fail(pw, "\"in\" must be path, query or header")
        if not isinstance(pn, str) or not IDENT.match(pn):
            fail(pw, "name must be an identifier")
        t = parse_type(p.get("type", ""), pw, names)
        if loc == "path":
            if t.kind != "primitive" or t.name not in ("string", "integer"):
                fail(pw, "path parameters are texts or integers")
            if "default" in p or p.get("required", True) is not True:
                fail(pw, "path parameters are always required")
            required = True
        else:
            ok = (t.kind == "primitive" and t.name in SCALAR_PARAM_TYPES) or t.kind == "enum" or (
                loc == "query" and t.kind == "list" and not t.nullable and
                ((t.elem.kind == "primitive" and t.elem.name in SCALAR_PARAM_TYPES) or t.elem.kind == "enum"))
            if not ok:
                fail(pw, "type %s cannot be a %s parameter" % (t.text(), loc))
            required = p.get("required", False)
            if not isinstance(required, bool):
                fail(pw, "\"required\" must be true or false")
        if loc == "header":
            h = p.get("header")
            if not isinstance(h, str) or not re.match(r"^[A-Za-z0-9-]+$", h):
                fail(pw, "header parameters name their \"header\"")
        elif "header" in p:
            fail(pw, "\"header\" only for header parameters")
        default = None
        if "default" in p:
            if required:
                fail(pw, "a required parameter has no default")
            default = check_default(t, p["default"], pw, {}, names)
        cpp = p.get("name")
        cpp = mangle(cpp)
        if cpp in PARAM_RESERVED:
            cpp = cpp + "_"
        if cpp in cpp_names:
            fail(pw, "duplicate parameter")
        cpp_names.add(cpp)
        if loc == "path" and pn not in placeholders:
            fail(pw, "path parameter without a placeholder in the path")
        params.append({"name": pn, "cpp": cpp, "in": loc, "type": t, "required": required, "default": default,
                       "has_default": "default" in p, "header": p.get("header")})
    path_names = [p["name"] for p in params if p["in"] == "path"]
    for ph in placeholders:
        if ph not in path_names:
            fail(where, "path placeholder {%s} has no path parameter" % ph)
    body = op.get("body")
    if body is not None:
        bt = parse_type(body, where + " body", names)
        if bt.kind != "model":
            fail(where, "a body is one model")
    else:
        bt = None
    answer = op.get("answer")
    if answer is not None:
        at = parse_type(answer, where + " answer", names)
        if not (at.kind == "model" or (at.kind == "list" and not at.nullable and at.elem.kind == "model")):
            fail(where, "an answer is a model or a list of a model")
    else:
        at = None
    if bt is not None and any(p["in"] == "query" for p in params):
        pass  # allowed, though the service has none
    return {"name": name, "method": method, "path": path, "params": params, "body": bt, "answer": at,
            "bearer": op["bearer"], "cancellable": cancellable, "pathEncoding": encoding}


# --- emitting ----------------------------------------------------------------------------

BANNER = "// Generated by quillmere_api_client/codegen/generate.py from %s. Do not edit.\n"


def include_of(name):
    return '#include "quillmere_api_client/model/%s.h"' % snake(name)


def cstr(s):
    return json.dumps(s)


def emit_enum_header(e, source):
    n = e["name"]
    lines = ["#pragma once", BANNER % source.rstrip(), '#include "quillmere_api_client/src/model_support.h"', "",
             "namespace qm::api {", "",
             "enum class %s {" % n]
    for _, m in e["members"]:
        lines.append("    %s," % m)
    lines += ["};", "",
              "// The wire text of a member (its name).",
              "const char* wireName(%s value);" % n,
              "// Looks a wire text up, exactly and case-sensitively; false when no member has it.",
              "bool fromWire(QStringView text, %s& out);" % n,
              "// Like fromWire, but throws EnumValueError carrying the text.",
              "%s valueOf%s(QStringView text);" % (n, n),
              "void readJson(const JsonIn& in, ReadContext& ctx, %s& out);" % n,
              "void writeJson(JsonWriter& writer, %s value);" % n,
              "quint32 hashValue(%s value);" % n,
              "void appendText(TextForm& out, %s value);" % n,
              "QString queryText(%s value);" % n,
              "inline size_t qHash(%s value, size_t seed = 0) noexcept { return static_cast<size_t>(value) ^ seed; }" % n]
    lines += former_aliases(e)
    lines += ["", "} // namespace qm::api", ""]
    return "\n".join(lines)


def emit_enum_source(e):
    n = e["name"]
    fn = n[0].lower() + n[1:] + "FromUtf8"
    out = []
    out.append("const char* wireName(%s value)\n{\n    switch (value) {" % n)
    for v, m in e["members"]:
        out.append("    case %s::%s: return %s;" % (n, m, cstr(v)))
    out.append("    }\n    return \"\";\n}\n")
    out.append("static bool %s(const char* s, std::size_t n, %s& out)\n{\n    switch (n) {" % (fn, n))
    by_len = OrderedDict()
    for v, m in e["members"]:
        by_len.setdefault(len(v.encode()), []).append((v, m))
    for ln, items in by_len.items():
        out.append("    case %d:" % ln)
        for v, m in items:
            out.append("        if (std::memcmp(s, %s, %d) == 0) { out = %s::%s; return true; }" % (cstr(v), ln, n, m))
        out.append("        break;")
    out.append("    default: break;\n    }\n    return false;\n}\n")
    out.append("bool fromWire(QStringView text, %s& out)\n{\n    const QByteArray utf8 = text.toUtf8();\n"
               "    return %s(utf8.constData(), static_cast<std::size_t>(utf8.size()), out);\n}\n" % (n, fn))
    out.append("%s valueOf%s(QStringView text)\n{\n    %s out{};\n    if (!fromWire(text, out)) throw EnumValueError(%s, text.toString());\n"
               "    return out;\n}\n" % (n, n, n, cstr(n)))
    out.append("void readJson(const JsonIn& in, ReadContext&, %s& out)\n{\n"
               "    if (!in.IsString()) throw EnumValueError(%s, QString());\n"
               "    if (!%s(in.GetString(), in.GetStringLength(), out))\n"
               "        throw EnumValueError(%s, QString::fromUtf8(in.GetString(), static_cast<qsizetype>(in.GetStringLength())));\n}\n"
               % (n, cstr(n), fn, cstr(n)))
    out.append("void writeJson(JsonWriter& writer, %s value)\n{\n    const char* text = wireName(value);\n"
               "    writer.String(text, static_cast<rapidjson::SizeType>(std::strlen(text)));\n}\n" % n)
    out.append("quint32 hashValue(%s value) { return hashValue(QString::fromLatin1(wireName(value))); }\n" % n)
    out.append("void appendText(TextForm& out, %s value) { out.text.append(QLatin1String(wireName(value))); }\n" % n)
    out.append("QString queryText(%s value) { return QString::fromLatin1(wireName(value)); }\n" % n)
    return "\n".join(out)


def default_expr(fd):
    t, v = fd["type"], fd["default"]
    if t.kind == "enum":
        return "%s::%s" % (t.name, mangle(v))
    n = t.name
    if n == "string":
        return "QStringLiteral(%s)" % cstr(v)
    if n == "integer":
        return "qint64(%d)" % v
    if n == "boolean":
        return "true" if v else "false"
    if n == "double":
        return repr(float(v))
    if n == "number":
        return "Number(qint64(%d))" % v if isinstance(v, int) else "Number(%r)" % float(v)
    raise AssertionError(n)


def member_decl(fd):
    t = fd["type"].cpp()
    if not fd["required"]:
        t = "std::optional<%s>" % t
    init = ""
    if fd["has_default"]:
        init = " = %s" % default_expr(fd)
    elif fd["required"] and fd["type"].kind == "primitive" and fd["type"].name in ("integer", "double", "boolean"):
        init = "{}"
    elif fd["required"] and fd["type"].kind == "enum":
        init = "{}"
    return "    %s %s%s;" % (t, fd["member"], init)


def emit_model_header(m, source):
    n = m["name"]
    deps = []
    for fd in m["fields"]:
        for d in fd["type"].models():
            if d != n and d not in deps:
                deps.append(d)
    lines = ["#pragma once", BANNER % source.rstrip(), '#include "quillmere_api_client/src/model_support.h"']
    lines += [include_of(d) for d in sorted(deps)]
    lines += ["", "namespace qm::api {", "", "struct %s {" % n]
    lines += [member_decl(fd) for fd in m["fields"]]
    if m["fields"]:
        lines.append("")
    lines += equality_decl(m)
    lines += ["};", "",
              "void readJson(const JsonIn& in, ReadContext& ctx, %s& out);" % n,
              "void readJson(JsonPull& in, ReadContext& ctx, %s& out);" % n,
              "void writeJson(JsonWriter& writer, const %s& value);" % n,
              "quint32 hashValue(const %s& value);" % n,
              "void appendText(TextForm& out, const %s& value);" % n,
              "QString toString(const %s& value);" % n,
              "inline size_t qHash(const %s& value, size_t seed = 0) noexcept { return hashValue(value) ^ seed; }" % n]
    lines += former_aliases(m)
    lines += ["", "} // namespace qm::api", ""]
    return "\n".join(lines)


def former_aliases(item):
    if not item["formerNames"]:
        return []
    return ["", "// Earlier spelling%s of the name, kept for code written against %s." % (
        "s" if len(item["formerNames"]) > 1 else "", "them" if len(item["formerNames"]) > 1 else "it")] + [
        "using %s = %s;" % (old, item["name"]) for old in item["formerNames"]]


def equality_decl(m):
    """Member-wise in declaration order, stopping at the first unequal pair; a value always equals
    itself (so one holding NaN is equal to itself, while two separate such values differ)."""
    n = m["name"]
    if not m["fields"]:
        return ["    bool operator==(const %s&) const { return true; }" % n]
    # this-> keeps a member that happens to be called "other" apart from the parameter.
    terms = ["this->%s == other.%s" % (fd["member"], fd["member"]) for fd in m["fields"]]
    lines = ["    bool operator==(const %s& other) const" % n, "    {",
             "        if (this == &other) return true;"]
    body = "        return " + terms[0]
    for t in terms[1:]:
        if len(body) + len(t) + 4 > 110:
            lines.append(body)
            body = "            && " + t
        else:
            body += " && " + t
    lines.append(body + ";")
    lines.append("    }")
    return lines


def tracked(fd):
    """Required fields whose absence is the missing-field error (scalars without a default)."""
    t = fd["type"]
    return fd["required"] and not fd["has_default"] and t.kind in ("primitive", "enum")


def null_checked(m, fd):
    """Required fields that an absent key leaves as they are (a list or map empty, a model read from
    `{}`, a default) but that a JSON null must not: with the model's null rule "missing", a null
    that is the key's only value is the missing-field error. Under the default rule "absent" a null
    is skipped like any absent key."""
    return m["nullForRequired"] == "missing" and fd["required"] and not tracked(fd)


def key_switch(fields, length_expr, action, indent):
    """A switch over the key's length, then its bytes: `action(fd)` reads the field's value."""
    out = [indent + "switch (%s) {" % length_expr]
    by_len = OrderedDict()
    for fd in fields:
        by_len.setdefault(len(fd["key"].encode()), []).append(fd)
    for ln in sorted(by_len):
        out.append(indent + "case %d:" % ln)
        for fd in by_len[ln]:
            out.append(indent + "    if (std::memcmp(key, %s, %d) == 0) {%s continue; }" % (cstr(fd["key"]), ln, action(fd)))
        out.append(indent + "    break;")
    out.append(indent + "default: break;")
    out.append(indent + "}")
    return out


def emit_quick_reader(m, seen, mark_of, reset_of):
    """The reader from JsonPull (src/json_pull.h): the same walk as the document reader's for a
    text that reads, giving up wherever that one would fail (a wrong kind, a missing member), so
    that the document reader reports the failure."""
    n = m["name"]
    fields = m["fields"]
    strict_null = m["nullForRequired"] == "wrongType"
    out = ["void readJson(JsonPull& in, ReadContext& ctx, %s& out)\n{" % n, "    in.beginObject();"]
    for fd in seen:
        out.append("    bool seen_%s = false;" % fd["member"])
    out.append("    const char* key = nullptr;")
    out.append("    std::size_t length = 0;")
    out.append("    while (in.nextMember(key, length)) {")
    if fields:
        # Null is skipped for every key at once, unless some key needs it: a wrong kind under a
        # required key, or one that the document reader may refuse (left to it).
        per_field = strict_null or any(null_checked(m, fd) for fd in fields)
        if not per_field:
            out.append("        if (in.isNull()) continue;")

        def quick_field(fd):
            if not per_field or (strict_null and fd["required"]):
                skip = ""
            elif null_checked(m, fd):
                skip = " if (in.isNull()) JsonPull::giveUp();"
            else:
                skip = " if (in.isNull()) continue;"
            return "%s%s readJson(in, ctx, out.%s);%s" % (skip, reset_of(fd), fd["member"], mark_of(fd))

        out += key_switch(fields, "length", quick_field, "        ")
    else:
        out.append("        (void)ctx;")
    out.append("        in.skip();")
    out.append("    }")
    for fd in seen:
        if fd["type"].kind == "model":
            out.append("    if (!seen_%s) readJson(emptyJsonObject(), ctx, out.%s);" % (fd["member"], fd["member"]))
        else:
            out.append("    if (!seen_%s) JsonPull::giveUp();" % fd["member"])
    out.append("}\n")
    return out


def emit_model_source(m):
    n = m["name"]
    fields = m["fields"]
    out = []
    # reader
    # A JSON null counts as an absent key: an optional member stays unset, a required list or map
    # empty, a required model reads from `{}`, a required scalar is the missing-field error. A
    # model may make a null under a required key fail: with "nullForRequired": "missing" as the
    # missing-field error of every kind, unless a non-null value of the same key came before it (a
    # repeated key keeps its last non-null value); with "wrongType" as a value of the wrong kind,
    # where it stands.
    strict_null = m["nullForRequired"] == "wrongType"
    nested = [fd for fd in fields if fd["key"] in m["nestedErrors"]]
    nulls = [fd for fd in fields if null_checked(m, fd)]
    out.append("void readJson(const JsonIn& in, ReadContext& ctx, %s& out)\n{" % n)
    out.append("    if (!in.IsObject()) throwWrongKind(\"an object\", in);")
    # Members whose absence the end of the read decides; the document reader also remembers
    # whether the others it checks for null were read.
    absent = [fd for fd in fields if tracked(fd) or (fd["required"] and fd["type"].kind == "model")]
    seen = absent + [fd for fd in nulls if fd not in absent]

    def mark_of(fd):
        return " seen_%s = true;" % fd["member"] if fd in seen else ""

    def quick_mark_of(fd):
        return " seen_%s = true;" % fd["member"] if fd in absent else ""

    def reset_of(fd):
        return " out.%s = {};" % fd["member"] if fd["required"] and fd["type"].kind == "model" else ""

    for fd in seen:
        out.append("    bool seen_%s = false;" % fd["member"])
    for fd in nulls:
        out.append("    bool null_%s = false;" % fd["member"])
    if fields:
        out.append("    for (auto it = in.MemberBegin(); it != in.MemberEnd(); ++it) {")
        out.append("        const JsonIn& value = it->value;")
        per_field = strict_null or bool(nulls)
        if not per_field:
            out.append("        if (value.IsNull()) continue;")
        out.append("        const char* key = it->name.GetString();")
        if nested:
            out.append("        const char* nestedField = nullptr;")
        out.append("        try {")

        def dom_field(fd):
            if not per_field or (strict_null and fd["required"]):
                skip = ""
            elif fd in nulls:
                skip = " if (value.IsNull()) { null_%s = true; continue; }" % fd["member"]
            else:
                skip = " if (value.IsNull()) continue;"
            note = " nestedField = %s;" % cstr(fd["member"]) if fd in nested else ""
            return "%s%s%s readJson(value, ctx, out.%s);%s" % (skip, note, reset_of(fd), fd["member"], mark_of(fd))

        out += key_switch(fields, "it->name.GetStringLength()", dom_field, "            ")
        out.append("        } catch (...) {")
        if nested:
            out.append("            if (nestedField) rethrowAsNestedField(%s, nestedField, it->name);" % cstr(n))
        out.append("            rethrowInField(%s, it->name);" % cstr(n))
        out.append("        }")
        out.append("    }")
    else:
        out.append("    (void)ctx;")
    # An incomplete nested value listed in "nestedErrors" is reported before this model's own
    # missing members; the other required members follow in declaration order.
    for fd in [f for f in seen if f in nested] + [f for f in seen if f not in nested]:
        missing = "throw MissingFieldError(%s, %s);" % (cstr(n), cstr(fd["member"]))
        if fd in nulls and fd not in nested:
            out.append("    if (null_%s && !seen_%s) %s" % (fd["member"], fd["member"], missing))
            if fd not in absent:
                continue
        if fd["type"].kind == "model":
            rethrow = "rethrowAsNestedField(%s, %s, JsonIn(%s))" % (cstr(n), cstr(fd["member"]), cstr(fd["key"])) \
                if fd in nested else "rethrowInField(%s, JsonIn(%s))" % (cstr(n), cstr(fd["key"]))
            out.append("    if (!seen_%s) {" % fd["member"])
            out.append("        try {")
            out.append("            readJson(emptyJsonObject(), ctx, out.%s);" % fd["member"])
            out.append("        } catch (...) {")
            out.append("            %s;" % rethrow)
            out.append("        }")
            if fd in nulls and fd in nested:
                # A null nested value is incomplete as a missing one is; one that would read from
                # `{}` still fails.
                out.append("        if (null_%s) %s" % (fd["member"], missing))
            out.append("    }")
        else:
            out.append("    if (!seen_%s) throw MissingFieldError(%s, %s);" % (fd["member"], cstr(n), cstr(fd["member"])))
    out.append("}\n")
    out += emit_quick_reader(m, absent, quick_mark_of, reset_of)
    # writer
    out.append("void writeJson(JsonWriter& writer, const %s& value)\n{" % n)
    if not fields:
        out.append("    (void)value;")
    out.append("    writer.StartObject();")
    for fd in fields:
        k = fd["key"]
        key = "writer.Key(%s, %d);" % (cstr(k), len(k.encode()))
        if fd["required"]:
            out.append("    %s writeJson(writer, value.%s);" % (key, fd["member"]))
        else:
            out.append("    if (value.%s) { %s writeJson(writer, *value.%s); }" % (fd["member"], key, fd["member"]))
    out.append("    writer.EndObject();")
    out.append("}\n")
    # hash
    out.append("quint32 hashValue(const %s& value)\n{" % n)
    if not fields:
        out.append("    (void)value;")
    out.append("    HashCombiner h;")
    for fd in fields:
        out.append("    h.add(hashValue(value.%s));" % fd["member"])
    out.append("    return h.finish();")
    out.append("}\n")
    # text form
    out.append("void appendText(TextForm& out, const %s& value)\n{" % n)
    if not fields:
        out.append("    (void)value;")
    out.append("    out.beginModel(%s);" % cstr(n))
    for fd in fields:
        mem = fd["member"]
        if fd["required"]:
            out.append("    out.beginField(%s); appendText(out, value.%s); out.endField();" % (cstr(mem), mem))
        else:
            out.append("    if (value.%s) { out.beginField(%s); appendText(out, *value.%s); out.endField(); }"
                       % (mem, cstr(mem), mem))
    out.append("    out.endModel();")
    out.append("}\n")
    out.append("QString toString(const %s& value)\n{\n    TextForm out;\n    appendText(out, value);\n    return out.text;\n}\n" % n)
    return "\n".join(out)


SOURCE_PRELUDE = """#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/json_io.h"
#include "quillmere_api_client/src/json_pull.h"
#include "quillmere_api_client/src/text_form.h"

#include <cstring>
"""

MODELS_PER_SOURCE = 30


def chunk(items, size):
    return [items[i:i + size] for i in range(0, len(items), size)] or [[]]


def cpp_param_type(p):
    t = p["type"].cpp()
    if not p["required"]:
        return "std::optional<%s>" % t
    return t


def param_default_expr(p):
    fd = {"type": p["type"], "default": p["default"]}
    return default_expr(fd)


def answer_cpp(op):
    return op["answer"].cpp() if op["answer"] is not None else None


def signature_params(op):
    req = [p for p in op["params"] if p["in"] == "path"]
    req += [p for p in op["params"] if p["in"] != "path" and p["required"]]
    opt = [p for p in op["params"] if p["in"] != "path" and not p["required"]]
    parts = []
    for p in req:
        parts.append((cpp_param_type(p), p["cpp"], None))
    if op["body"] is not None:
        parts.append((op["body"].name, "body", None))
    for p in opt:
        parts.append((cpp_param_type(p), p["cpp"], "std::nullopt"))
    parts.append(("CallOptions", "options", "{}"))
    return parts


def return_type(op):
    a = answer_cpp(op)
    return "QCoro::Task<ApiResponse<%s>>" % a if a else "QCoro::Task<RawResponse>"


def group_models(g):
    used = []
    for op in g["operations"]:
        ts = [p["type"] for p in op["params"]]
        if op["body"] is not None:
            ts.append(op["body"])
        if op["answer"] is not None:
            ts.append(op["answer"])
        for t in ts:
            for d in t.models():
                if d not in used:
                    used.append(d)
    return sorted(used)


def emit_group_header(g, source):
    n = g["name"]
    lines = ["#pragma once", BANNER % source.rstrip(),
             '#include "quillmere_api_client/src/api_request.h"',
             '#include "quillmere_api_client/src/transport.h"']
    lines += [include_of(d) for d in group_models(g)]
    lines += ["", "#include <QCoro/QCoroTask>", "", "#include <memory>", "#include <optional>", "#include <vector>", "",
              "namespace qm::api {", "",
              "// Stateless; one object may serve overlapping calls. Each operation copies its arguments into",
              "// the request before it returns the task.",
              "class %s {" % n, "public:",
              "    explicit %s(std::shared_ptr<Transport> transport);" % n]
    for op in g["operations"]:
        lines.append("")
        lines.append("    // %s %s (%s%s%s)" % (op["method"], op["path"], "bearer" if op["bearer"] else "open",
                                            ", cancellable" if op["cancellable"] else "",
                                            ", raw path values" if op["pathEncoding"] == "raw" and
                                            any(p["in"] == "path" for p in op["params"]) else ""))
        ps = ", ".join("%s %s%s" % (t, nm, " = %s" % d if d else "") for t, nm, d in signature_params(op))
        lines.append("    %s %s(%s) const;" % (return_type(op), op["name"], ps))
    lines += ["", "private:", "    std::shared_ptr<Transport> transport_;", "};", "", "} // namespace qm::api", ""]
    return "\n".join(lines)


def path_expr(op):
    parts = re.split(r"(\{[^{}]*\})", op["path"])
    pmap = {p["name"]: p for p in op["params"] if p["in"] == "path"}
    exprs = []
    for part in parts:
        if not part:
            continue
        if part.startswith("{"):
            fn = "rawPathValue" if op["pathEncoding"] == "raw" else "encodePathSegment"
            exprs.append("%s(%s)" % (fn, pmap[part[1:-1]]["cpp"]))
        else:
            exprs.append("QStringLiteral(%s)" % cstr(part))
    return "QString(%s)" % " % ".join(exprs) if len(exprs) > 1 else exprs[0]


def emit_group_source(g, source):
    n = g["name"]
    out = [BANNER % source.rstrip(), '#include "quillmere_api_client/api/%s.h"' % snake(n), "",
           '#include "quillmere_api_client/src/api_call.h"', "", "namespace qm::api {", "",
           "%s::%s(std::shared_ptr<Transport> transport) : transport_(std::move(transport)) {}" % (n, n)]
    for op in g["operations"]:
        ps = ", ".join("%s %s" % (t, nm) for t, nm, _ in signature_params(op))
        out.append("")
        out.append("%s %s::%s(%s) const\n{" % (return_type(op), n, op["name"], ps))
        out.append("    ApiRequest request_ = startRequest(%s, %s, %s, std::move(options));"
                   % (cstr(op["method"]), path_expr(op), "true" if op["bearer"] else "false"))
        for p in op["params"]:
            if p["in"] == "path":
                continue
            v = p["cpp"]
            if p["in"] == "query":
                key = "QStringLiteral(%s)" % cstr(p["name"])
                if p["type"].kind == "list":
                    if p["required"]:
                        out.append("    for (const auto& e : %s) request_.query.append({%s, queryText(e)});" % (v, key))
                    else:
                        out.append("    if (%s)\n        for (const auto& e : *%s) request_.query.append({%s, queryText(e)});"
                                   % (v, v, key))
                elif p["required"]:
                    out.append("    request_.query.append({%s, queryText(%s)});" % (key, v))
                elif p["has_default"]:
                    out.append("    request_.query.append({%s, queryText(%s.value_or(%s))});"
                               % (key, v, param_default_expr(p)))
                else:
                    out.append("    if (%s) request_.query.append({%s, queryText(*%s)});" % (v, key, v))
            else:
                key = "QByteArrayLiteral(%s)" % cstr(p["header"])
                if p["required"]:
                    out.append("    request_.headers.append({%s, queryText(%s).toUtf8()});" % (key, v))
                elif p["has_default"]:
                    out.append("    request_.headers.append({%s, queryText(%s.value_or(%s)).toUtf8()});"
                               % (key, v, param_default_expr(p)))
                else:
                    out.append("    if (%s) request_.headers.append({%s, queryText(*%s).toUtf8()});" % (v, key, v))
        if op["body"] is not None:
            out.append("    setJsonBody(request_, body);")
        a = answer_cpp(op)
        if a:
            out.append("    return sendAndRead<%s>(transport_, std::move(request_));" % a)
        else:
            out.append("    return sendRaw(transport_, std::move(request_));")
        out.append("}")
    out += ["", "} // namespace qm::api", ""]
    return "\n".join(out)


# --- the generated operation table for tests ---------------------------------------------


def sample_param_value(p, enums):
    """(C++ expression, text on the wire) for a parameter in the generated test table."""
    t = p["type"]
    if t.kind == "list":
        e = sample_param_value({"type": t.elem, "name": p["name"]}, enums)
        # (count, value), not a braced list: g++ 12 rejects initializer lists inside coroutines.
        return ("%s(2, %s)" % (t.cpp(), e[0]), [e[1], e[1]])
    if t.kind == "enum":
        return ("%s()" % t.name, enums[t.name]["members"][0][0])  # the first member
    n = t.name
    if n == "string":
        v = "%s v/1?&+" % p["name"]
        return ("QStringLiteral(%s)" % cstr(v), v)
    if n == "integer":
        return ("qint64(7)", "7")
    if n == "boolean":
        return ("true", "true")
    if n == "double":
        return ("1.5", "1.5")
    if n == "number":
        return ("Number(qint64(3))", "3")
    if n == "date-time":
        return ("Instant::fromCivil(2024, 3, 5, 14, 7, 9)", "2024-03-05T14:07:09.000Z")
    if n == "date":
        return ("Date::parse(QStringLiteral(\"2024-03-05\"))", "2024-03-05")
    raise AssertionError(n)


def minimal_json(t, models, enums, depth=0):
    """A JSON value that reads as type t (required members filled)."""
    if t.kind == "list":
        return []
    if t.kind == "map":
        return {}
    if t.kind == "enum":
        return enums[t.name]["members"][0][0]
    if t.kind == "model":
        obj = OrderedDict()
        for fd in models[t.name]["fields"]:
            if fd["required"] and not fd["has_default"]:
                obj[fd["key"]] = minimal_json(fd["type"], models, enums, depth + 1)
        return obj
    return {"string": "s", "integer": 1, "double": 1.5, "number": 1, "boolean": True,
            "date-time": "2024-03-05T14:07:09.000Z", "date": "2024-03-05", "json": 1}[t.name]


def quote(v):
    return urllib.parse.quote(v, safe="-._~")


def emit_operation_cases(subsystem, groups, models, enums, source):
    gs = [g for g in groups.values() if g["subsystem"] == subsystem]
    out = [BANNER % source.rstrip(), '#include "quillmere_api_client/gen_tests/operation_cases.h"', ""]
    for g in gs:
        out.append('#include "quillmere_api_client/api/%s.h"' % snake(g["name"]))
    out += ["", "namespace qm::api::testing {", ""]
    cases = []
    for g in gs:
        for op in g["operations"]:
            fn = "op%s_%s" % (g["name"], op["name"])
            args = []
            path = op["path"]
            query = []
            headers = []
            sent = {}
            for p in [q for q in op["params"] if q["in"] == "path"] + [q for q in op["params"] if q["in"] != "path" and q["required"]]:
                expr, wire = sample_param_value(p, enums)
                args.append(expr)
                sent[p["name"]] = wire
            if op["body"] is not None:
                # A named local: a braced temporary inside the co_await is what g++ 12 destroys twice.
                args.append("std::move(body)")
            # What goes out, in declared order: required values and the defaults of those left out.
            for p in op["params"]:
                if p["in"] != "path" and not p["required"] and p["has_default"]:
                    d = p["default"]
                    sent[p["name"]] = d if isinstance(d, str) else ("true" if d else "false") if isinstance(d, bool) else str(d)
                if p["name"] not in sent:
                    continue
                wire = sent[p["name"]]
                if p["in"] == "path":
                    path = path.replace("{%s}" % p["name"], wire if op["pathEncoding"] == "raw" else quote(wire))
                elif p["in"] == "query":
                    query += [(p["name"], w) for w in (wire if isinstance(wire, list) else [wire])]
                else:
                    headers.append((p["header"], wire))
            qs = "&".join("%s=%s" % (quote(k), quote(v)) for k, v in query)
            full = path + ("?" + qs if qs else "")
            api_var = "api"
            out.append("QCoro::Task<CaseOutcome> %s(std::shared_ptr<Transport> transport)\n{" % fn)
            out.append("    %s %s(std::move(transport));" % (g["name"], api_var))
            if op["body"] is not None:
                out.append("    %s body;" % op["body"].name)
            call = "%s.%s(%s)" % (api_var, op["name"], ", ".join(args))
            if op["answer"] is not None:
                out.append("    auto answer = co_await %s;" % call)
                out.append("    co_return CaseOutcome{answer.value.has_value(), answer.raw.statusCode};")
            else:
                out.append("    RawResponse raw = co_await %s;" % call)
                out.append("    co_return CaseOutcome{false, raw.statusCode};")
            out.append("}\n")
            if op["answer"] is None:
                kind, answer_json = "AnswerKind::None", ""
            elif op["answer"].kind == "list":
                kind = "AnswerKind::List"
                answer_json = json.dumps([minimal_json(op["answer"].elem, models, enums)])
            else:
                kind = "AnswerKind::Model"
                answer_json = json.dumps(minimal_json(op["answer"], models, enums))
            hdrs = ", ".join("{%s, %s}" % (cstr(k), cstr(v)) for k, v in headers)
            cases.append("    {%s, %s, %s, %s, %s, %s, %s, %s, {%s}, &%s}," % (
                cstr(g["name"]), cstr(op["name"]), cstr(op["method"]), cstr(full),
                "true" if op["bearer"] else "false", "true" if op["body"] is not None else "false",
                kind, cstr(answer_json), hdrs, fn))
    out.append("const std::vector<OperationCase>& operationCasesOfSubsystem%d()\n{" % subsystem)
    out.append("    static const std::vector<OperationCase> cases = {")
    out += cases
    out.append("    };\n    return cases;\n}\n")
    out += ["} // namespace qm::api::testing", ""]
    return "\n".join(out)


def emit_cases_header(subsystems, source):
    lines = ["#pragma once", BANNER % source.rstrip(),
             '#include "quillmere_api_client/src/transport.h"', "",
             "#include <QCoro/QCoroTask>", "", "#include <utility>", "#include <vector>", "",
             "namespace qm::api::testing {", "",
             "enum class AnswerKind { None, Model, List };",
             "struct CaseOutcome {", "    bool hasValue;", "    int statusCode;", "};",
             "struct OperationCase {",
             "    const char* group;", "    const char* operation;", "    const char* method;",
             "    const char* pathAndQuery;  // as sent with the sample arguments", "    bool bearer;",
             "    bool hasBody;", "    AnswerKind answer;", "    const char* sampleAnswer;  // JSON that reads as the answer type",
             "    std::vector<std::pair<const char*, const char*>> headers;",
             "    QCoro::Task<CaseOutcome> (*call)(std::shared_ptr<Transport>);", "};", ""]
    for s in subsystems:
        lines.append("const std::vector<OperationCase>& operationCasesOfSubsystem%d();" % s)
    lines += ["", "inline std::vector<OperationCase> allOperationCases()", "{",
              "    std::vector<OperationCase> all;"]
    for s in subsystems:
        lines.append("    for (const auto& c : operationCasesOfSubsystem%d()) all.push_back(c);" % s)
    lines += ["    return all;", "}", "", "} // namespace qm::api::testing", ""]
    return "\n".join(lines)


# --- the model table of the readers' fuzzing ------------------------------------------------


def emit_fuzz_table_header(subsystems, source):
    lines = ["#pragma once", BANNER % source.rstrip(),
             "// Every model of the description by name, each with the fuzz checks of the readers over it",
             "// (checkModel<T>, fuzz/fuzz_model_checks.h): read as the model, or as a list of it.",
             "#include <QByteArray>", "", "#include <span>", "#include <vector>", "",
             "namespace qm::fuzz {", "",
             "struct ModelEntry {",
             "    const char* name;",
             "    void (*read)(const QByteArray& text, bool asList);",
             "};", ""]
    for s in subsystems:
        lines.append("std::span<const ModelEntry> modelsOfSubsystem%d();" % s)
    lines += ["", "// In the description's order.", "inline std::vector<ModelEntry> allModels()", "{",
              "    std::vector<ModelEntry> all;"]
    for s in subsystems:
        lines.append("    for (const ModelEntry& e : modelsOfSubsystem%d()) all.push_back(e);" % s)
    lines += ["    return all;", "}", "", "} // namespace qm::fuzz", ""]
    return "\n".join(lines)


def emit_fuzz_table(s, names, source):
    lines = [BANNER % source.rstrip(), '#include "quillmere_api_client/gen_fuzz/model_table.h"', '#include "fuzz_model_checks.h"', ""]
    lines += [include_of(n) for n in names]
    lines += ["", "namespace qm::fuzz {", "", "std::span<const ModelEntry> modelsOfSubsystem%d()" % s, "{",
              "    static const ModelEntry entries[] = {"]
    lines += ["        {%s, &checkModel<api::%s>}," % (cstr(n), n) for n in names]
    lines += ["    };", "    return entries;", "}", "", "} // namespace qm::fuzz", ""]
    return "\n".join(lines)


# --- driver ------------------------------------------------------------------------------


def plan(docs, enums, models, groups):
    files = OrderedDict()  # relative path -> text
    lib_sources, test_sources, fuzz_sources = [], [], []
    for doc in docs:
        src = "api/" + doc["_file"]
        s = doc["subsystem"]
        for e in doc.get("enums", []):
            files["quillmere_api_client/model/%s.h" % snake(e["name"])] = emit_enum_header(enums[e["name"]], src)
        for m in doc.get("models", []):
            files["quillmere_api_client/model/%s.h" % snake(m["name"])] = emit_model_header(models[m["name"]], src)
        items = [("enum", e["name"]) for e in doc.get("enums", [])] + [("model", m["name"]) for m in doc.get("models", [])]
        parts = chunk(items, MODELS_PER_SOURCE)
        for i, part in enumerate(parts):
            name = "quillmere_api_client/model/models_%02d%s.cpp" % (s, "" if len(parts) == 1 else "_%d" % (i + 1))
            text = [BANNER % src.rstrip()]
            text += [include_of(n) for _, n in part]
            text += ["", SOURCE_PRELUDE, "namespace qm::api {", ""]
            for kind, n in part:
                text.append(emit_enum_source(enums[n]) if kind == "enum" else emit_model_source(models[n]))
            text += ["} // namespace qm::api", ""]
            files[name] = "\n".join(text)
            lib_sources.append(name)
        for g in doc.get("groups", []):
            base = "quillmere_api_client/api/%s" % snake(g["name"])
            files[base + ".h"] = emit_group_header(groups[g["name"]], src)
            files[base + ".cpp"] = emit_group_source(groups[g["name"]], src)
            lib_sources.append(base + ".cpp")
        if doc.get("models"):
            name = "quillmere_api_client/gen_fuzz/model_table_%02d.cpp" % s
            files[name] = emit_fuzz_table(s, [m["name"] for m in doc["models"]], src)
            fuzz_sources.append(name)
        if any(gg["subsystem"] == s and gg["operations"] for gg in groups.values()):
            name = "quillmere_api_client/gen_tests/operation_cases_%02d.cpp" % s
            files[name] = emit_operation_cases(s, groups, models, enums, src)
            test_sources.append(name)
    subs = [d["subsystem"] for d in docs if any(g["subsystem"] == d["subsystem"] and g["operations"]
                                                  for g in groups.values())]
    files["quillmere_api_client/gen_tests/operation_cases.h"] = emit_cases_header(subs, "api/*.json")
    files["quillmere_api_client/gen_fuzz/model_table.h"] = emit_fuzz_table_header(
        [d["subsystem"] for d in docs if d.get("models")], "api/*.json")
    return files, lib_sources, test_sources, fuzz_sources


def stats(docs, enums, models, groups):
    subsystems = OrderedDict()
    for d in docs:
        s = d["subsystem"]
        subsystems[str(s)] = {
            "models": len(d.get("models", [])),
            "enums": len(d.get("enums", [])),
            "operations": sum(len(g.get("operations", [])) for g in d.get("groups", [])),
        }
    ops = [op for g in groups.values() for op in g["operations"]]
    methods = OrderedDict((m, sum(1 for o in ops if o["method"] == m)) for m in METHODS)
    return OrderedDict([
        ("subsystems", subsystems),
        ("groups", OrderedDict((g["name"], len(g["operations"])) for g in groups.values())),
        ("totals", OrderedDict([
            ("models", len(models)), ("enums", len(enums)), ("operations", len(ops)), ("groups", len(groups)),
            ("methods", methods), ("bearer", sum(1 for o in ops if o["bearer"])),
            ("open", sum(1 for o in ops if not o["bearer"])),
        ])),
    ])


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as fh:
            if fh.read() == text:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(tmp, path)
    return True


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--api", required=True, help="folder of the description files")
    ap.add_argument("--out", help="folder to write the generated tree into")
    ap.add_argument("--list", action="store_true", help="print the files that would be written")
    ap.add_argument("--list-kind", choices=["library", "tests", "fuzz", "all"], default="all")
    ap.add_argument("--stats", action="store_true", help="print the counts as JSON")
    ap.add_argument("--check", action="store_true", help="validate only")
    ap.add_argument("--stamp", help="file to touch after a successful run")
    args = ap.parse_args(argv)
    try:
        docs = load(args.api)
        enums, models, groups = check(docs)
    except DescriptionError as e:
        print("API description error: %s" % e, file=sys.stderr)
        return 1
    if args.stats:
        print(json.dumps(stats(docs, enums, models, groups)))
        return 0
    if args.check:
        return 0
    files, lib_sources, test_sources, fuzz_sources = plan(docs, enums, models, groups)
    if args.list:
        chosen = {"library": lib_sources, "tests": test_sources, "fuzz": fuzz_sources,
                  "all": list(files)}[args.list_kind]
        for f in chosen:
            print(os.path.join(args.out or "", f))
        return 0
    if not args.out:
        print("--out is required to write", file=sys.stderr)
        return 1
    changed = 0
    for rel, text in files.items():
        if write_if_changed(os.path.join(args.out, rel), text):
            changed += 1
    # Leave no stale generated files behind.
    wanted = set(os.path.normpath(os.path.join(args.out, f)) for f in files)
    for sub in ("quillmere_api_client/model", "quillmere_api_client/api", "quillmere_api_client/gen_tests",
                "quillmere_api_client/gen_fuzz"):
        folder = os.path.join(args.out, sub)
        if os.path.isdir(folder):
            for f in os.listdir(folder):
                p = os.path.normpath(os.path.join(folder, f))
                if p not in wanted and (f.endswith(".h") or f.endswith(".cpp")):
                    os.remove(p)
    if args.stamp:
        with open(args.stamp, "w") as fh:
            fh.write("%d files, %d changed\n" % (len(files), changed))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
