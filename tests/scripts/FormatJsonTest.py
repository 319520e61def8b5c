#!/usr/bin/env python3
"""scripts/format-json.py on small files: what it keeps, how it lays a file out, that a second run
changes nothing, and that it leaves a file that is not JSON as it is."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "format-json.py")


class FormatJsonTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(text.encode("utf-8"))
        return path

    def read(self, path):
        with open(path, "rb") as f:
            return f.read().decode("utf-8")

    def run_script(self, *args):
        return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)

    def format(self, text, *options):
        path = self.write("f.json", text)
        r = self.run_script(*options, path)
        self.assertEqual(r.returncode, 0, r.stderr)
        return self.read(path)

    def test_numbers_and_keys_stay_as_written(self):
        out = self.format('{"z": 1.0, "a": 0.001, "m": 1e-3, "b": -0.0, "c": 1E+2, '
                          '"d": 12345678901234567890123, "e": "caf\\u00e9 \\/"}')
        self.assertEqual(out, '{\n  "z": 1.0,\n  "a": 0.001,\n  "m": 1e-3,\n  "b": -0.0,\n'
                              '  "c": 1E+2,\n  "d": 12345678901234567890123,\n'
                              '  "e": "caf\\u00e9 \\/"\n}\n')

    def test_layout(self):
        long_names = ", ".join(f'"Interactable Object {i}"' for i in range(6))
        cases = [
            ("a vector is one line, however it was written",
             '{"position": [\n 1.2,\n 0.9,\n 3.4\n]}',
             '{\n  "position": [1.2, 0.9, 3.4]\n}\n'),
            ("a long list of numbers is still one line",
             '{"v": [' + ", ".join(["0.125"] * 30) + ']}',
             '{\n  "v": [' + ", ".join(["0.125"] * 30) + ']\n}\n'),
            ("short lists and list entries stay on one line",
             '{"names": ["Default", "UI"], "keys": [[0, [0, -80]], [0.25, [0, 0], "OutBack"]], '
             '"components": [{"type": "BoxCollider", "size": [1, 2, 1]}, {"type": "A"}]}',
             '{\n  "names": ["Default", "UI"],\n  "keys": [\n    [0, [0, -80]],\n'
             '    [0.25, [0, 0], "OutBack"]\n  ],\n  "components": [\n'
             '    {"type": "BoxCollider", "size": [1, 2, 1]},\n    {"type": "A"}\n  ]\n}\n'),
            ("a list too long for a line has one entry a line",
             '{"names": [' + long_names + ']}',
             '{\n  "names": [\n' + ",\n".join(
                 f'    "Interactable Object {i}"' for i in range(6)) + '\n  ]\n}\n'),
            ("a record under a key has one field a line; deeper entries open up",
             '{"entries": {"Got it": "Got it"}, "objects": [{"name": "A", "children": '
             '[{"name": "B", "components": [{"type": "Light"}]}]}]}',
             '{\n  "entries": {\n    "Got it": "Got it"\n  },\n  "objects": [\n    {\n'
             '      "name": "A",\n      "children": [\n        {\n          "name": "B",\n'
             '          "components": [{"type": "Light"}]\n        }\n      ]\n    }\n  ]\n}\n'),
            ("empty lists and records", '{"a": [ ], "b": {\n}}', '{\n  "a": [],\n  "b": {}\n}\n'),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                out = self.format(text)
                self.assertEqual(out, expected)
                self.assertEqual(self.format(out), out, "a second run changes the file")

    def test_check_lists_what_it_would_change_and_touches_nothing(self):
        messy = self.write("messy.json", '{"a": [\n1,\n2]}')
        tidy = self.write("tidy.json", '{\n  "a": [1, 2]\n}\n')
        r = self.run_script("--check", messy, tidy)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stdout, messy + "\n")
        self.assertEqual(self.read(messy), '{"a": [\n1,\n2]}')
        self.assertEqual(self.run_script("--check", tidy).returncode, 0)

    def test_add_format_puts_it_first(self):
        cases = [
            ("missing", '{"object": {"name": "A"}}',
             '{\n  "format": 1,\n  "object": {\n    "name": "A"\n  }\n}\n'),
            ("written later", '{"scene": "T", "format": 1, "objects": []}',
             '{\n  "format": 1,\n  "scene": "T",\n  "objects": []\n}\n'),
            ("another format is kept as it is", '{"format": 2, "object": {}}',
             '{\n  "format": 2,\n  "object": {}\n}\n'),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.format(text, "--add-format"), expected)

    def test_a_file_that_is_not_json_is_refused_and_left_as_it_is(self):
        cases = [
            ("a trailing comma", '{"a": [1, 2,]}', "line 1"),
            ("a cut-off file", '{\n  "entries": {\n    "Got it": "Got it",\n', "line 4"),
            ("NaN", '{"a": NaN}', "NaN"),
            ("two documents", '{"a": 1}\n{"b": 2}', "line 2"),
            ("an empty file", "", "line 1"),
            ("not UTF-8", '{"a": "\udcff"}', "UTF-8"),
        ]
        for what, text, where in cases:
            with self.subTest(what):
                path = os.path.join(self.dir.name, "bad.json")
                with open(path, "wb") as f:
                    f.write(text.encode("utf-8", "surrogateescape"))
                for options in ([], ["--check"], ["--add-format"]):
                    r = self.run_script(*options, path)
                    self.assertEqual(r.returncode, 1)
                    self.assertIn(path + ": not valid JSON", r.stderr)
                    self.assertIn(where, r.stderr)
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(), text.encode("utf-8", "surrogateescape"))


if __name__ == "__main__":
    unittest.main()
