"""The campaign's classes at their limits: each rule is met on both sides."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign  # noqa: E402
import generate  # noqa: E402
from campaign import classify, separator_of  # noqa: E402
from generate import Request  # noqa: E402

FOLDER = 40  # length of the campaign folder's name as the DLL gets it


def values(section, file=b"f.ini", literal=False):
    return Request(file, section=section, literal=literal)


def quoted(length):
    return b"k=" + b"x" * length


def listing(*items):
    return b"[" + b",".join(b'"' + i + b'"' for i in items) + b"]"


class ClassifyTest(unittest.TestCase):
    def test_rows(self):
        rows = [
            ("odd UTF-16 file", values(b"s"), {"odd-utf16"}, b"[]", b'["?"]', "odd-length-utf16"),
            ("portable crash", values(b"s"), set(), b"[]", ("crash", -11), "native-crash"),
            ("section name of 32,767", values(b"a" * 32767), set(), ("crash", 5), b"[]",
             "long-request-name"),
            ("section name of 32,766", values(b"a" * 32766), set(), ("crash", 5), b"[]",
             "unclassified"),
            ("bare file name of 259", Request(b"f" * 259, names=True, literal=True), set(),
             ("crash", 5), b"[]", "long-request-name"),
            ("bare file name of 258", Request(b"f" * 258, names=True, literal=True), set(),
             ("crash", 5), b"[]", "unclassified"),
            ("full path of 260", values(b"s", b"d" * (260 - FOLDER)), set(), b"[]",
             b'["k=1"]', "long-file-path"),
            ("full path of 259", values(b"s", b"d" * (259 - FOLDER)), set(), b"[]",
             b'["k=1"]', "unclassified"),
            ("key name of 32,767", values(b"s"), set(), listing(b"a=1"),
             listing(b"a=1", b"K" * 32767 + b"=2"), "long-key-in-file"),
            ("key name of 32,766", values(b"s"), set(), listing(b"a=1"),
             listing(b"a=1", b"K" * 32766 + b"=2"), "unclassified"),
            ("quoted value of 2,047 cut", values(b"s"), set(), listing(quoted(2046)),
             listing(quoted(2047)), "quoted-value-cut"),
            ("quoted value of 1,023 cut", values(b"s"), set(), listing(quoted(1022)),
             listing(quoted(1023)), "unclassified"),
            ("value of 2,048 cut", values(b"s"), set(), listing(quoted(2047)),
             listing(quoted(2048)), "unclassified"),
            ("value cut by two", values(b"s"), set(), listing(quoted(4093)),
             listing(quoted(4095)), "unclassified"),
            ("both at once", values(b"s"), set(), listing(quoted(4094)),
             listing(quoted(4095), b"K" * 40000 + b"=1"), "long-key-in-file+quoted-value-cut"),
            ("1252 case pair", values(b"s"), set(), listing(b"\xc9=b"),
             listing(b"\xe9=a", b"\xc9=b"), "cp1252-names"),
            ("1252 byte with no case", values(b"s"), set(), listing(b"\xa2=b"),
             listing(b"\xa2=a", b"\xa2=b"), "unclassified"),
            # Bytes that are valid UTF-8 are code page letters like any.
            ("valid UTF-8 names", values(b"s"), set(), listing(b"\xc3\xa9=a", b"\xc3\x89=b"),
             listing(b"\xc3\x89=b"), "cp1252-names"),
            ("ASCII names", values(b"s"), set(), listing(b"a=1"), listing(b"a=2"),
             "unclassified"),
        ]
        for name, request, tags, wine, native, expected in rows:
            with self.subTest(name):
                self.assertEqual(classify(request, tags, wine, native, FOLDER), expected)

    def test_rows_of_a_double_byte_code_page(self):
        # In 932 the prolonged sound mark \x81\x5B is a mark, the sound
        # mark's neighbour \x81\x49 (!) and a fullwidth letter are not.
        rows = [
            ("prolonged sound mark", listing(b"A\x81\x5b=1"), listing(b"AA=2", b"A\x81\x5b=1"),
             "context-marks"),
            ("fullwidth exclamation mark", listing(b"A\x81\x49=1"),
             listing(b"AA=2", b"A\x81\x49=1"), "unclassified"),
            ("fullwidth letter", listing(b"\x82\x81=1"), listing(b"\x82\x60=2", b"\x82\x81=1"),
             "unclassified"),
            # Halfwidth \xb0\xdf, a prolonged sound mark and then a sound
            # mark, which are valid UTF-8 too.
            ("halfwidth marks", listing(b"\xdf\xdf=v"), listing(b"\xb0\xdf=a=b", b"\xdf\xdf=v"),
             "context-marks"),
        ]
        generate.use_code_page(932)
        try:
            for name, wine, native, expected in rows:
                with self.subTest(name):
                    self.assertEqual(classify(values(b"s"), set(), wine, native, FOLDER),
                                     expected)
        finally:
            generate.use_code_page(1252)

    def test_separator_of_the_answers(self):
        owed = Request(b"f.ini", names=True, expected=listing(b"a", b"b"))
        one = Request(b"g.ini", names=True, expected=listing(b"a"))
        for wine, separator in [(b'["a";"b"]', b";"), (b'["a","b"]', b","),
                                (b'["a"\xba"b"]', b"\xba"), (b'["a"|"b"]', b",")]:
            with self.subTest(wine):
                self.assertEqual(separator_of([one, owed], {0: b'["a"]', 1: wine}), separator)
        campaign.SEPARATOR = b";"
        try:
            self.assertEqual(classify(values(b"s"), set(), b'["\xc9=b"]',
                                      b'["\xe9=a";"\xc9=b"]', FOLDER), "cp1252-names")
        finally:
            campaign.SEPARATOR = b","


if __name__ == "__main__":
    unittest.main()
