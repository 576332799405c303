#!/usr/bin/env python3
"""The page's copy in the browser build drops its comment lines and keeps every line of code."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import web_page  # noqa: E402


class StripCommentLines(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("a script's comment line", "a();\n  // why a\nb();", "a();\nb();"),
            ("a style's comment line", "#x { }\n  /* why x */\n#y { }", "#x { }\n#y { }"),
            ("a comment over lines", "a\n  /* one\n     two */\nb", "a\nb"),
            ("a comment after code", "a(); // why", "a(); // why"),
            ("code after a comment", "/* x */ a();", "/* x */ a();"),
            ("two comments on a line", "/* a */ b /* c */", "/* a */ b /* c */"),
            ("an address in a string", "  var u = 'http://x/';", "  var u = 'http://x/';"),
            ("a regular expression", "  /\\/\\//.test(s);", "  /\\/\\//.test(s);"),
            ("a page without comments", "<p>\n  text\n</p>", "<p>\n  text\n</p>"),
        ]
        for name, text, kept in cases:
            with self.subTest(name):
                self.assertEqual(web_page.strip_comment_lines(text), kept)

    def test_the_real_page_keeps_its_code(self):
        page = os.path.join(HERE, "..", "..", "platform", "web", "index.html")
        with open(page, encoding="utf-8") as f:
            text = f.read()
        stripped = web_page.strip_comment_lines(text)
        self.assertLess(len(stripped), len(text))
        # What is kept is the page's own lines, in their order (the browser tests play the built page).
        lines = iter(text.split("\n"))
        for line in stripped.split("\n"):
            self.assertIn(line, lines)
        self.assertEqual(stripped.count("<script>"), text.count("<script>"))

if __name__ == "__main__":
    unittest.main()
