#!/usr/bin/env python3
"""Fails when a test uses one of Qt Test's check macros.

Every test program runs under GoogleTest. Qt Test's checks (QVERIFY, QCOMPARE,
their QTRY_ forms, QFAIL, QSKIP ...) only return from the function they are in
when they fail: GoogleTest counts the test passed and the checks after them
never run. Tests check with GoogleTest's EXPECT_/ASSERT_ and wait with
tests/support/EventWaits.h, whose failure fails the test.
"""
import os, re, sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
FOLDERS = ('tests', 'bench')
CHECK = re.compile(r'\bQ(?:TRY_)?(?:VERIFY|COMPARE)\w*\b|\bQ(?:FAIL|SKIP|EXPECT_FAIL)\b')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def code_of(text):
    """The text with comments and string literals blanked, line ends kept."""
    blank = lambda m: re.sub(r'[^\n]', ' ', m.group(0))
    return COMMENT.sub(blank, STRING.sub(blank, text))


def offences(root):
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding='utf-8') as f:
                    lines = code_of(f.read()).split('\n')
                for number, line in enumerate(lines, 1):
                    for m in CHECK.finditer(line):
                        yield os.path.relpath(path, root), number, m.group(0)


def main(argv):
    root = os.path.abspath(argv[1]) if len(argv) > 1 else ROOT
    found = list(offences(root))
    for path, number, macro in found:
        print(f'{path}:{number}: {macro} only returns when it fails; a GoogleTest test '
              f'checks with EXPECT_/ASSERT_ and waits with tests/support/EventWaits.h')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
