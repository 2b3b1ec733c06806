#!/usr/bin/env python3
"""Fails when one class, struct, union or enum name is defined in two places that can meet in one program.

The exported-symbol check cannot see types: two definitions of one record with different layouts link
without a complaint, and code inlined from one of them then reads the other's bytes. This scan reads the
sources (no build needed) and collects every type defined at namespace scope under its qualified name;
anonymous namespaces, function bodies and class members are skipped (nested types are covered by their
enclosing class).

Where two definitions can meet: every library's sources can end up in one process (the host loads them
all, and a test links several), so a library definition clashes with any other definition. Program-only
sources are separate programs: each *_test.cpp and each .cpp under bench/ is a program of its own, the other
files of a folder under tests/ or bench/ are fixtures shared by the programs of that folder and the folders
below it, and each folder of apps/ is one program. Two of those clash only when one can be built into the
other's program.

Usage: type_definitions.py ROOT [ALLOW_FILE]
ALLOW_FILE lines: "<qualified name>  <reason>"; '#' starts a comment. An entry that no longer matches a
duplicate fails the check too, so the list cannot go stale.
"""
import os
import re
import sys

SOURCE_EXT = ('.h', '.hpp', '.hh', '.hxx', '.inl', '.c', '.cc', '.cpp', '.cxx')
PROGRAM_TOPS = {'apps', 'tests', 'bench'}

TOKEN = re.compile(r'''
    (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<chr>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  | (?P<lcomment>//[^\n]*)
  | (?P<bcomment>/\*.*?\*/)
  | (?P<pp>^[ \t]*\#(?:[^\n\\]|\\.)*)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<scope>::)
  | (?P<punct>[{}();:<>,=\[\]*&])
  | (?P<other>[^\s\w])
''', re.VERBOSE | re.DOTALL | re.MULTILINE)

CLASS_KEYS = {'class', 'struct', 'union', 'enum'}
# Words that may stand between the class key and the name, or after the name, without changing it.
ATTR_WORDS = {'alignas', 'final', '__attribute__', '__declspec'}


def tokens(text):
    """(kind, value, offset) for the code of one file; comments, literals and preprocessor lines dropped."""
    out = []
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ('id', 'scope', 'punct'):
            out.append((kind, m.group(), m.start()))
        elif kind in ('raw', 'delim', 'str', 'chr'):
            out.append(('lit', '', m.start()))
    return out


def skip_balanced(toks, i, open_, close):
    """Index after the bracket group that starts at toks[i] (which is open_)."""
    depth = 0
    while i < len(toks):
        v = toks[i][1]
        if v == open_:
            depth += 1
        elif v == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def definitions(text):
    """(qualified name, line) of every type defined at namespace scope outside anonymous namespaces."""
    toks = tokens(text)
    found = []
    # Scope stack entries: ('ns', name) named namespace, ('anon',) anonymous namespace, ('open',) extern
    # "C" or similar transparent block, ('other',) anything else (classes, functions, initialisers).
    stack = []
    typedef_unnamed = []  # (stack depth, key) of "typedef struct {" blocks whose name follows the '}'
    i = 0
    n = len(toks)

    def at_namespace_scope():
        return all(s[0] in ('ns', 'open') for s in stack)

    def qualified(name):
        parts = [s[1] for s in stack if s[0] == 'ns']
        return '::'.join(parts + [name])

    while i < n:
        kind, v, offset = toks[i]
        if v == 'namespace' and kind == 'id':
            j = i + 1
            names = []
            while j < n and (toks[j][0] == 'id' or toks[j][1] == '::'):
                if toks[j][0] == 'id' and toks[j][1] != 'inline':
                    names.append(toks[j][1])
                j += 1
            if j < n and toks[j][1] == '{':
                stack.append(('ns', '::'.join(names)) if names else ('anon',))
                i = j + 1
                continue
            i = j  # namespace alias or using-directive
            continue
        if v == 'extern' and i + 2 < n and toks[i + 1][0] == 'lit' and toks[i + 2][1] == '{':
            stack.append(('open',))
            i += 3
            continue
        if kind == 'id' and v in CLASS_KEYS and at_namespace_scope():
            prev = toks[i - 1][1] if i > 0 else ''
            if prev in ('enum', '<', ',', '('):  # "enum class", template parameters
                i += 1
                continue
            j = i + 1
            if v == 'enum' and j < n and toks[j][1] in ('class', 'struct'):
                j += 1
            # Attributes and alignment between the key and the name.
            while j < n:
                if toks[j][1] == '[' and j + 1 < n and toks[j + 1][1] == '[':
                    j = skip_balanced(toks, j, '[', ']')
                elif toks[j][1] in ATTR_WORDS and j + 1 < n and toks[j + 1][1] == '(':
                    j = skip_balanced(toks, j + 1, '(', ')')
                elif toks[j][0] == 'id' and toks[j][1].isupper() and j + 1 < n and toks[j + 1][0] == 'id' \
                        and toks[j + 1][1] not in ('final', 'sealed'):
                    j += 1  # export macro
                else:
                    break
            name_parts = []
            while j < n and toks[j][0] == 'id':
                name_parts.append(toks[j][1])
                j += 1
                if j < n and toks[j][1] == '::':
                    j += 1
                    continue
                break
            if name_parts and j < n and toks[j][1] == '<':
                # A specialisation: keyed with its argument tokens.
                k = skip_balanced(toks, j, '<', '>')
                name_parts[-1] += '<' + ' '.join(t[1] for t in toks[j + 1:k - 1]) + '>'
                j = k
            while j < n and toks[j][1] in ('final', 'sealed'):
                j += 1
            # Base clause or enum base, up to the body or the end of the declaration.
            k = j
            if k < n and toks[k][1] == ':':
                depth = 0
                while k < n:
                    t = toks[k][1]
                    if t in ('(', '<', '['):
                        depth += 1
                    elif t in (')', '>', ']'):
                        depth -= 1
                    elif depth <= 0 and t in ('{', ';', ')', '='):
                        break
                    k += 1
            if k < n and toks[k][1] == '{':
                if name_parts:
                    found.append((qualified('::'.join(name_parts)), offset, v))
                elif prev == 'typedef':
                    typedef_unnamed.append((len(stack) + 1, v))
                stack.append(('other',))
                i = k + 1
                continue
            i = j if j > i else i + 1
            continue
        if v == '{':
            stack.append(('other',))
        elif v == '}':
            if stack:
                stack.pop()
            if typedef_unnamed and typedef_unnamed[-1][0] == len(stack) + 1:
                key = typedef_unnamed.pop()[1]
                j = i + 1
                while j < n and toks[j][1] in ('*', '&'):
                    j += 1
                if j < n and toks[j][0] == 'id' and at_namespace_scope():
                    found.append((qualified(toks[j][1]), toks[j][2], key))
        i += 1
    return [(name, text.count('\n', 0, offset) + 1, key) for name, offset, key in found]


def unit_of(rel):
    """Where a file's definitions live: ('lib', folder) for library code, ('prog', key) for program-only code."""
    parts = rel.split('/')
    top = parts[0]
    if top not in PROGRAM_TOPS:
        return ('lib', '/'.join(parts[:3]) if top == 'uiframe' and len(parts) > 3 else '/'.join(parts[:2]))
    if top == 'apps':
        return ('prog', '/'.join(parts[:2]))
    name = parts[-1]
    if name.endswith('_test.cpp') or (top == 'bench' and name.endswith('.cpp')):
        return ('prog', rel)  # a program of its own
    return ('prog', '/'.join(parts[:-1]))  # shared fixtures of one folder's programs


def can_meet(a, b):
    return a[0] == 'lib' or b[0] == 'lib' or a[1] == b[1] or \
        b[1].startswith(a[1] + '/') or a[1].startswith(b[1] + '/')


def scan(root):
    defs = {}
    for dirpath, dirnames, filenames in os.walk(root):
        top = os.path.samefile(dirpath, root)
        dirnames[:] = sorted(d for d in dirnames if not d.startswith('.') and not (top and d.startswith('build')))
        for f in sorted(filenames):
            if not f.endswith(SOURCE_EXT):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, root).replace(os.sep, '/')
            with open(path, encoding='utf-8', errors='replace') as fh:
                text = fh.read()
            for name, line, key in definitions(text):
                defs.setdefault(name, []).append((rel, line, key))
    return defs


def duplicates(defs):
    out = {}
    for name, places in defs.items():
        files = {}
        for rel, line, key in places:
            files.setdefault(rel, (rel, line, key))  # several in one file are preprocessor alternatives
        places = list(files.values())
        if len(places) < 2:
            continue
        clash = [(a, b) for x, a in enumerate(places) for b in places[x + 1:]
                 if can_meet(unit_of(a[0]), unit_of(b[0]))]
        if clash:
            involved = sorted({p for pair in clash for p in pair})
            out[name] = involved
    return out


def read_allow(path):
    allow = {}
    if not path:
        return allow
    with open(path, encoding='utf-8') as fh:
        for n, raw in enumerate(fh, 1):
            text = raw.split('#', 1)[0].strip()
            if not text:
                continue
            parts = text.split(None, 1)
            if len(parts) < 2:
                sys.exit(f'{path}:{n}: an allowed duplicate needs a reason: {text}')
            allow[parts[0]] = parts[1]
    return allow


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    root = argv[1]
    allow = read_allow(argv[2] if len(argv) == 3 else None)
    defs = scan(root)
    dups = duplicates(defs)
    bad = {k: v for k, v in dups.items() if k not in allow}
    stale = sorted(k for k in allow if k not in dups)
    for name in sorted(bad):
        print(f'{bad[name][0][2]} {name} is defined in more than one place:')
        for rel, line, _ in bad[name]:
            print(f'  {rel}:{line}')
    for name in stale:
        print(f'allowed duplicate {name} is no longer defined twice: remove it from the list')
    if bad or stale:
        return 1
    print(f'{sum(len(v) for v in defs.values())} type definitions, {len(defs)} names, '
          f'{len(dups)} allowed duplicates, none other defined twice')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
