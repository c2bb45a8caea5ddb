"""The campaign's classes at their limits: each rule is met on both sides."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign  # noqa: E402
import generate  # noqa: E402
from campaign import classify, names_in, separator_of  # noqa: E402
from generate import Request  # noqa: E402

FOLDER = 40  # length of the campaign folder's name as the DLL gets it


def values(section, file=b"f.ini", literal=False):
    return Request(file, section=section, literal=literal)


def quoted(length):
    return b"k=" + b"x" * length


def listing(*items):
    return b"[" + b",".join(b'"' + i + b'"' for i in items) + b"]"


# A UTF-16 file whose names hold U+0081, which code page 1252 writes as
# 0x81 though it has no character there, and a NUL.
C1_UTF16_FILE = b"\xff\xfe" + "\r\n".join([
    "\u00c7\0\u0081D\u00e3", "\u00c7\u0081D\u00e3", "\u00c7\u0081D\u00e3 = v",
    "\u00e7\u0081D\u00e3=[s]", '\u00c7\u0081D\u00e3 = " v "x']).encode("utf-16-le")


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
            ("valid UTF-8 names", values(b"s"), set(), listing(b"\xc3\xa9=a", b"\xc3\x89=b"),
             listing(b"\xc3\x89=b"), "utf8-names"),
            ("UTF-8 character and 1252 case pair", values(b"s"), set(),
             listing(b"\xcc\x91=1"), listing(b"\xec\x91=2", b"\xcc\x91=1"), "utf8-names"),
            ("UTF-8 character in a name no answer lists", values(b"s"), set(),
             listing(b"a=1"), listing(b"a=1", b"\xe2\xb0=2"), "utf8-names",
             [b"\xe2\xb0", b"\xc2\xb0"]),
            ("UTF-8 character in a name of another fold", values(b"s"), set(),
             listing(b"a=1"), listing(b"a=1", b"\xe2\xb0=2"), "cp1252-names",
             [b"\xe2\xb0", b"\xc2\xb1"]),
            ("ASCII names", values(b"s"), set(), listing(b"a=1"), listing(b"a=2"),
             "unclassified"),
            # Only the file's lines hold the UTF-8 character \xc7\x81, which
            # a UTF-16 file writes as U+00C7 U+0081.
            ("UTF-8 character of a UTF-16 file", values(b""), set(), b"[]",
             listing(b"\xe7\x81D\xe3=[s]"), "utf8-names", names_in(C1_UTF16_FILE)),
        ]
        for name, request, tags, wine, native, expected, *file_names in rows:
            with self.subTest(name):
                self.assertEqual(
                    classify(request, tags, wine, native, FOLDER, *file_names), expected)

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
            # Halfwidth \xb0\xdf (a prolonged sound mark, then a sound mark)
            # equals \xdf\xb0 in 932, which a UTF-8 locale reads as U+07F0;
            # a later \xdf\xb0="" deletes the first line on Windows only. The
            # portable answer without the UTF-8 rule tells the two apart.
            ("marks that the UTF-8 rule alone parts", listing(b"\xdf\xdf=v"),
             listing(b"\xb0\xdf=a=b", b"\xdf\xdf=v"), "utf8-names", listing(b"\xdf\xdf=v")),
            ("marks parted without the UTF-8 rule too", listing(b"\xdf\xdf=v"),
             listing(b"\xb0\xdf=a=b", b"\xdf\xdf=v"), "context-marks",
             listing(b"\xb0\xdf=a=b", b"\xdf\xdf=v")),
        ]
        generate.use_code_page(932)
        try:
            for name, wine, native, expected, *plain in rows:
                with self.subTest(name):
                    self.assertEqual(classify(values(b"s"), set(), wine, native, FOLDER, (),
                                              *plain), expected)
        finally:
            generate.use_code_page(1252)

    def test_rows_of_another_single_byte_code_page(self):
        # In 1253 \xbc and \xfc are the capital and small omicron with
        # tonos, and \xde\xbc is a UTF-8 character; \xbd is no letter.
        rows = [
            ("UTF-8 character and a 1253 case pair", [b"\xa0\xde\xfc\xb6", b"\xa0\xde\xbc\xb6"],
             "utf8-names"),
            ("UTF-8 character in a name of another fold",
             [b"\xa0\xde\xfc\xb6", b"\xa0\xde\xbd\xb6"], "cp1252-names"),
        ]
        generate.use_code_page(1253)
        try:
            for name, file_names, expected in rows:
                with self.subTest(name):
                    self.assertEqual(classify(values(b"s"), set(), listing(b"\xf1=1"),
                                              listing(b"\xf1=1", b"\xa0\xde\xfc\xb6=2"), FOLDER,
                                              file_names), expected)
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

    def test_names_in_files(self):
        self.assertEqual(names_in(b"[ S ]x\r\nk = v\n\rj\r"), [b"S", b"k", b"j"])
        self.assertEqual(names_in(b"\x1a\xd8\xa0=\r\n[\x1as\x1a]"), [b"\xd8\xa0", b"s"])
        self.assertEqual(names_in(b"\xef\xbb\xbf\xc3\xa9=1"), [b"\xe9"])
        self.assertEqual(names_in(b"\xff\xfe" + "\xe9=1".encode("utf-16-le")), [b"\xe9"])
        # As the service writes a UTF-16 file's text in 1252, and each name
        # cut at its first NUL.
        self.assertEqual(names_in(C1_UTF16_FILE), [b"\xc7", b"\xc7\x81D\xe3", b"\xc7\x81D\xe3",
                                                   b"\xe7\x81D\xe3", b"\xc7\x81D\xe3"])
        for text, name in [("\x80", b"?"), ("\x81", b"\x81"), ("\x82", b"?"), ("\x8d", b"\x8d"),
                           ("\x9d", b"\x9d"), ("\u0100", b"A"), ("\u20ac", b"\x80"),
                           ("\U0001d400", b"??"), ("\ud800", b"?"), ("\ufffd", b"?")]:
            with self.subTest(text):
                self.assertEqual(names_in(b"\xff\xfe" + (text + "=1").encode(
                    "utf-16-le", "surrogatepass")), [name])
                if text != "\ud800":  # no character in UTF-8
                    self.assertEqual(names_in(b"\xef\xbb\xbf" + (text + "=1").encode("utf-8")),
                                     [name])

    def test_names_in_files_of_another_code_page(self):
        # Read as the run's code page reads them: Cyrillic letters in 1251.
        generate.use_code_page(1251)
        try:
            self.assertEqual(names_in(b"\xff\xfe" + "\u041c=1".encode("utf-16-le")), [b"\xcc"])
            self.assertEqual(names_in(b"\xef\xbb\xbf" + "\u043c=1".encode("utf-8")), [b"\xec"])
            # A letter 1251 lacks is written as a look-alike.
            self.assertEqual(names_in(b"\xff\xfe" + "\u00c0=1".encode("utf-16-le")), [b"A"])
        finally:
            generate.use_code_page(1252)


if __name__ == "__main__":
    unittest.main()
