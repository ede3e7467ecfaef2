#!/usr/bin/env python3
"""The check of Qt Test macros finds them in code and only there."""
import os, sys, tempfile, unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_test_checks


class FindsQtTestChecks(unittest.TestCase):
    def found_in(self, source, folder='tests'):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, folder, 'app'))
            with open(os.path.join(root, folder, 'app', 'SomeTest.cpp'), 'w', encoding='utf-8') as f:
                f.write(source)
            return [(line, macro) for _, line, macro in check_test_checks.offences(root)]

    def test_cases(self):
        cases = [
            ('QTRY_COMPARE(dialog.shown, 1);', [(1, 'QTRY_COMPARE')]),
            ('x();\n    QVERIFY(ok);', [(2, 'QVERIFY')]),
            ('QVERIFY2(ok, "why");', [(1, 'QVERIFY2')]),
            ('QTRY_VERIFY_WITH_TIMEOUT(ok, 5000);', [(1, 'QTRY_VERIFY_WITH_TIMEOUT')]),
            ('QCOMPARE_EQ(a, b);', [(1, 'QCOMPARE_EQ')]),
            ('if (bad) QFAIL("no");', [(1, 'QFAIL')]),
            ('QSKIP("later");', [(1, 'QSKIP')]),
            ('QEXPECT_FAIL("", "x", Continue);', [(1, 'QEXPECT_FAIL')]),
            ('// never QTRY_COMPARE here', []),
            ('/* QVERIFY(a)\n QCOMPARE(b, c) */ f();', []),
            ('EXPECT_EQ(text, "QVERIFY(x)");', []),
            ('ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));', []),
            ('EXPECT_TRUE(MyQVERIFYLike(x));', []),
        ]
        for source, expected in cases:
            self.assertEqual(self.found_in(source), expected, source)

    def test_benchmarks_are_checked_too(self):
        self.assertEqual(self.found_in('QVERIFY(ok);', folder='bench'), [(1, 'QVERIFY')])


if __name__ == '__main__':
    unittest.main()
