#!/usr/bin/env python3
"""The type-definition scan over small planted trees: what it must report and what it must let pass."""
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import type_definitions  # noqa: E402


def run(tree, allow=None):
    """(exit code, output) of the check over a tree given as {path: text}."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as fh:
                fh.write(text)
        argv = ['type_definitions.py', root]
        if allow is not None:
            argv.append(os.path.join(root, 'allow.txt'))
            with open(argv[-1], 'w', encoding='utf-8') as fh:
                fh.write(allow)
        out = io.StringIO()
        with redirect_stdout(out):
            try:
                code = type_definitions.main(argv)
            except SystemExit as e:
                code = e.code if isinstance(e.code, int) else 2
                out.write(str(e.code))
        return code, out.getvalue()


def reported(output):
    return sorted(line.split()[1] for line in output.splitlines() if line.endswith('in more than one place:'))


# The record that two libraries once defined apart, with different field types.
PLANTED = {
    'uiframe/src/Quotes/include/Columns.h':
        'struct COL_ITEM {\n  char16_t caption[24];\n  int width, align, kind;\n};\n',
    'uiframe/src/Grid/include/Columns.h':
        '#pragma once\nenum SORT : int { TEXT };\nstruct COL_ITEM {\n  char16_t name[24];\n  int w, f;\n  SORT s;\n};\n',
}


class PlantedDuplicate(unittest.TestCase):
    def test_is_reported_with_both_places(self):
        code, out = run(PLANTED)
        self.assertEqual(code, 1)
        self.assertEqual(reported(out), ['COL_ITEM'])
        self.assertIn('uiframe/src/Grid/include/Columns.h:3', out)
        self.assertIn('uiframe/src/Quotes/include/Columns.h:1', out)

    def test_passes_once_merged_into_one_header(self):
        code, out = run({
            'uiframe/include/Columns.h': PLANTED['uiframe/src/Grid/include/Columns.h'],
            'uiframe/src/Quotes/Table.cpp': '#include "Columns.h"\nCOL_ITEM Make() { return {}; }\n',
            'uiframe/src/Grid/Table.cpp': '#include "Columns.h"\nstruct COL_ITEM;\nint Width(const COL_ITEM& c);\n',
        })
        self.assertEqual((code, reported(out)), (0, []), out)

    def test_allow_list_needs_a_reason_and_fails_when_stale(self):
        self.assertEqual(run(PLANTED, 'COL_ITEM  both are built only into separate programs\n')[0], 0)
        code, out = run(PLANTED, 'COL_ITEM\n')
        self.assertNotEqual(code, 0)
        self.assertIn('needs a reason', out)
        code, out = run(PLANTED, 'COL_ITEM  reason\nGONE  merged long ago\n')
        self.assertEqual(code, 1)
        self.assertIn('GONE is no longer defined twice', out)


class WhatCounts(unittest.TestCase):
    """Each case: two library files (a, b) and the names the check must report."""
    CASES = [
        ('global struct', 'struct X { int a; };', 'struct X { short a; };', ['X']),
        ('same namespace, written two ways', 'namespace a { namespace b { class X {}; } }',
         'namespace a::b {\nclass X final : public Base<int, 2> {};\n}', ['a::b::X']),
        ('different namespaces', 'namespace a { struct X {}; }', 'namespace b { struct X {}; }', []),
        ('anonymous namespaces', 'namespace { struct X { int a; }; }', 'namespace {\nstruct X {};\n}', []),
        ('inline namespace is transparent', 'namespace a { inline namespace v1 { struct X {}; } }',
         'namespace a::v1 { struct X {}; }', ['a::v1::X']),
        ('extern "C" block', 'extern "C" {\nstruct X { int a; };\n}', 'struct X { long a; };', ['X']),
        ('nested and function-local types', 'struct A { struct X {}; };\nvoid f() { struct X {}; }',
         'struct B { enum X { k }; };\nint g() { struct X { int v; } x{}; return x.v; }', []),
        ('declarations only', 'struct X;\nclass Y;\nfriend class Z;',
         'struct X* p;\nvoid f(struct Y* y);\ntemplate <class T, class U> void h(T, U) {}\nstruct X f() {}', []),
        ('comments, strings and macros', '// struct X { int a; };\n/* class Y {\n}; */\nconst char* s = "struct Z {";',
         '#define DEF struct X { int a; }\nauto r = R"(class Y { })";\nchar q = \'{\';\nstruct Z_ {};', []),
        ('unnamed typedef struct', 'typedef struct {\n  int a;\n} POINT_T;', 'typedef struct { short a; } POINT_T;',
         ['POINT_T']),
        ('tagged typedef struct and enum class', 'typedef struct tagR { int a; } R;\nenum class E : int { a };',
         'struct tagR { int b; };\nenum class E { b };', ['E', 'tagR']),
        ('export macro and attributes', 'class LIB_EXPORT CWnd : public CObject {\n};',
         'class [[nodiscard]] alignas(8) CWnd {};', ['CWnd']),
        ('templates and specialisations', 'template <typename T> struct Box { T v; };\n'
         'template <> struct std::hash<Key> { size_t operator()(Key) const; };',
         'template <class T, int N = 1> struct Box {};\n'
         'template <> struct std::hash<Other> {};\nnamespace std { template <> struct hash<Key> {}; }',
         ['Box', 'std::hash<Key>']),
        ('preprocessor alternatives in one file', '#if A\nstruct X { int a; };\n#else\nstruct X { long a; };\n#endif', '',
         []),
    ]

    def test_cases(self):
        for name, a, b, want in self.CASES:
            with self.subTest(name):
                code, out = run({'platform/liba/a.h': a + '\n', 'codec/libb/b.cpp': b + '\n'})
                self.assertEqual(reported(out), want, out)
                self.assertEqual(code, 1 if want else 0)


class WhereDefinitionsMeet(unittest.TestCase):
    """Libraries meet everything; separate programs (tests, benchmarks, apps) meet only libraries."""
    CASES = [
        ('library and test', 'uiframe/src/Lib/X.h', 'tests/uiframe/Lib/x_test.cpp', True),
        ('library and app', 'transport/common/X.h', 'apps/tool/main.cpp', True),
        ('two test programs of one folder', 'tests/uiframe/Lib/a_test.cpp', 'tests/uiframe/Lib/b_test.cpp', False),
        ('test programs of two folders', 'tests/codec/a_test.cpp', 'tests/platform/win/a_test.cpp', False),
        ('two benchmark programs', 'bench/a/a_bench.cpp', 'bench/a/b_bench.cpp', False),
        ('two apps', 'apps/one/main.cpp', 'apps/two/main.cpp', False),
        ('two files of one app', 'apps/one/main.cpp', 'apps/one/Window.cpp', True),
        ('a test fixture and a program beside it', 'tests/uiframe/Lib/Fixture.h', 'tests/uiframe/Lib/a_test.cpp',
         True),
        ('two fixtures of one folder', 'tests/peers/server/Server.h', 'tests/peers/server/Wire.cpp', True),
        ('a fixture and a program in a subfolder', 'tests/uiframe/Fixture.h', 'tests/uiframe/grid/a_test.cpp', True),
    ]

    def test_cases(self):
        for name, a, b, meet in self.CASES:
            with self.subTest(name):
                code, out = run({a: 'struct Shared { int a; };\n', b: 'struct Shared { char a; };\n'})
                self.assertEqual(reported(out), ['Shared'] if meet else [], out)


if __name__ == '__main__':
    unittest.main()
