"""Hostile INI files for the differential campaign, and the requests to ask
about each: seeded random files, and files and names at every buffer
boundary. Every file is bytes; every name is bytes, passed as they stand."""

import random
import unicodedata

# Line ends the service may meet, alone or mixed in one file.
LINE_ENDS = [b"\r\n", b"\n", b"\r", b"\n\r", b"\r\r\n"]
# Blanks and control bytes, where names and values begin and end.
BLANKS = [b" ", b"\t", b"\x0b", b"\x0c", b"\x01", b"\x1a", b"\x7f", b"\xa0"]
# Code page 1252 letters with their other case, the sharp s, the soft
# hyphen and bytes that look like letters but have no other case.
HIGH_NAMES = [b"\xc4", b"\xe4", b"\xc9", b"\xe9", b"\x8a", b"\x9a", b"\x8c", b"\x9c", b"\x8e",
              b"\x9e", b"\x9f", b"\xff", b"\xdf", b"ss", b"SS", b"x\xad", b"\xad", b"\xaa",
              b"\xb2", b"\xd7", b"\xf7", b"\xd0", b"\xf0", b"\xde", b"\xfe", b"stra\xdfe",
              b"\xc0\xe0", b"\x81", b"\x8d", b"\x90"]
CP1252_HIGH_NAMES = HIGH_NAMES
ASCII_NAMES = [b"a", b"A", b"s", b"S", b"Sec", b"sec", b"key", b"KEY", b"x y", b"k", b"K", b"1",
               b"[", b"]", b"=", b";c", b"#h", b"'q'", b'"q"', b"a b c", b"Name"]
LONG_LENGTHS = [255, 256, 257, 1023, 1024, 2047, 2048, 4095, 4096, 8191, 16384, 32766, 32767,
                65535, 65537, 70000]
# Request names past what the service can take, and file names from the
# length where a bare name no longer fits the path buffer together with the
# Windows directory (C:\windows\ takes 11 bytes) to past the buffer itself.
LONG_NAME_LENGTHS = [32766, 32767, 32768, 65535, 65536, 65541, 100000]
LONG_FILE_NAME_LENGTHS = [248, 249, 259, 260, 261, 1000, 20000]
# The portable reader's fast paths read 8, 16 and 32 bytes at a time: a
# piece after each count of filler bytes up to 33 lands at every offset of
# each block, and on both sides of each block's edge.
BLOCK_OFFSETS = range(34)
# UTF-8 at the edges of well-formed: leads C0, C1 and F5, the first and last
# of each length, the surrogates and the code points beside them, overlong
# forms, U+10FFFF and U+110000, the byte FF and a lone continuation byte.
UTF8_EDGES = [b"\xc0\x80", b"\xc1\xbf", b"\xc2\x80", b"\xdf\xbf", b"\xe0\x80\x80",
              b"\xe0\x9f\xbf", b"\xe0\xa0\x80", b"\xed\x9f\xbf", b"\xed\xa0\x80", b"\xed\xbf\xbf",
              b"\xee\x80\x80", b"\xef\xbf\xbf", b"\xf0\x80\x80\x80", b"\xf0\x8f\xbf\xbf",
              b"\xf0\x90\x80\x80", b"\xf4\x8f\xbf\xbf", b"\xf4\x90\x80\x80", b"\xf5\x80\x80\x80",
              b"\xff", b"\x80"]
# A UTF-8 file's end inside a character, and right after one.
UTF8_ENDS = [b"\xc3", b"\xe2\x82", b"\xf0\x90\x80", b"\xc3\xa9", b"\xef\xbc\xbd",
             b"\xf4\x8f\xbf\xbf"]
# Characters that look like a quote, a bracket or an '=' and are none: in a
# decoded file they come back as a look-alike byte of the code page, or as
# '?', and still close nothing.
LOOKALIKES = ("\u2018\u2019\u201a\u201c\u201d\u201e\u2032\u2033\u00b4`\u02bc\u02dd\uff02\uff07"
              "\u00ab\u00bb\u2039\u203a\u3010\u3011\uff3b\uff3d\u2329\u232a\uff5b\uff5d\u301a"
              "\u301b\uff1d")
# Buffers grow by powers of two; each is met from both sides.
BOUNDARY_POWERS = range(8, 17)


def boundary_lengths():
    for k in BOUNDARY_POWERS:
        for length in range((1 << k) - 2, (1 << k) + 2):
            yield length


class Request:
    """GetSectionNames (section is absent) or GetSectionValues (section is
    bytes or None for a null pointer) about file, a file name of the
    campaign's folder or, when literal, a name passed as it stands.
    expected, when known by construction, is the answer both builds owe."""

    __slots__ = ("expected", "file", "literal", "names", "section")

    def __init__(self, file, names=False, section=None, literal=False, expected=None):
        self.file, self.literal, self.names, self.section = file, literal, names, section
        self.expected = expected

    def line(self):
        file = ("l" if self.literal else "p") + self.file.hex()
        if self.names:
            return "N " + file
        return "V %s %s" % (file, "-" if self.section is None else self.section.hex())



def literal(items):
    """The list literal of items with the "," separator both runners see."""
    return b"[" + b",".join(b'"' + item + b'"' for item in items) + b"]"


def other_case(name, rng=None):
    """name with the case of its letters, the code page's ones too, flipped
    (all or, with rng, some)."""
    if CODE_PAGE.number != 1252:
        return CODE_PAGE.other_case(name, rng)
    out = bytearray(name)
    for i, c in enumerate(out):
        if rng is not None and rng.random() < 0.5:
            continue
        if 0x41 <= c <= 0x5A or (0xC0 <= c <= 0xDE and c != 0xD7):
            out[i] = c + 0x20
        elif 0x61 <= c <= 0x7A or (0xE0 <= c <= 0xFE and c != 0xF7):
            out[i] = c - 0x20
        elif c in (0x8A, 0x8C, 0x8E):
            out[i] = c + 0x10
        elif c in (0x9A, 0x9C, 0x9E):
            out[i] = c - 0x10
        elif c == 0x9F:
            out[i] = 0xFF
        elif c == 0xFF:
            out[i] = 0x9F
    return bytes(out)


# Python's codec of each code page, for the letters the names are drawn
# from and for the text of files with a byte-order mark.
CODECS = {874: "cp874", 932: "cp932", 936: "gbk", 949: "cp949", 950: "cp950", 1250: "cp1250",
          1251: "cp1251", 1253: "cp1253", 1254: "cp1254", 1255: "cp1255", 1256: "cp1256",
          1257: "cp1257", 1258: "cp1258"}
# Lead bytes of the double-byte code pages.
LEADS = {932: set(range(0x81, 0xA0)) | set(range(0xE0, 0xFD)), 936: set(range(0x81, 0xFF)),
         949: set(range(0x81, 0xFF)), 950: set(range(0x81, 0xFF))}
# Letters of a double-byte code page with their other case, beside ASCII:
# fullwidth Latin, Greek and Cyrillic, and the square units that are
# letters too.
DOUBLE_BYTE_LETTERS = "ＡａＺｚＭｍΑαΣσωΩАаЯяЁё㎜㎝㎏"
# Marks whose weight depends on what stands before them (sound, iteration
# and prolonged sound marks, the modifier low macron), and characters they
# meet: kana with and without the voiced mark, a hanzi, a digit, a symbol.
DOUBLE_BYTE_MARKS = "ー―ｰゝゞヽヾ々゛゜ﾞﾟˍ"
DOUBLE_BYTE_MARKED = "カガかがｶホボ℃中１・"


class CodePage:
    """The letters of one code page other than 1252 that names are drawn
    from, and their other case."""

    def __init__(self, number):
        self.number = number
        self.codec = CODECS.get(number)
        self.leads = LEADS.get(number, set())
        self.swap = {}
        self.names = []
        self.marks = []
        if self.codec is None:
            return
        if self.leads:
            self.double_byte_letters()
        else:
            self.single_byte_letters()

    def encoded(self, text):
        try:
            return text.encode(self.codec)
        except UnicodeEncodeError:
            return None

    def single_byte_letters(self):
        for c in range(0x80, 0x100):
            try:
                text = bytes([c]).decode(self.codec)
            except UnicodeDecodeError:
                continue
            if not text.isalpha():
                continue
            self.names.append(bytes([c]))
            other = self.encoded(text.swapcase())
            if other is not None and len(other) == 1 and other != bytes([c]):
                self.swap[bytes([c])] = other
        # Letters that some code page takes for two, and a letter beside
        # ASCII ones.
        self.names += [b"ss", b"SS", b"x\xad", b"k" + self.names[len(self.names) // 2]]
        self.marked_letters()

    def marked_letters(self):
        """Where the code page has marks that sit on the letter before them
        (Thai tones, Hebrew points, Arabic vowels, Vietnamese tones): letters
        with one mark and with two in both orders, a mark at the start and
        beside a hyphen, and each letter with an accent spelled as its base
        letter and the mark."""
        marks = []
        for c in range(0x80, 0x100):
            try:
                text = bytes([c]).decode(self.codec)
            except UnicodeDecodeError:
                continue
            if unicodedata.category(text) == "Mn":
                marks.append(bytes([c]))
        if not marks:
            return
        letters = self.names[:8] + [b"a", b"E"]
        for i, mark in enumerate(marks):
            letter = letters[i % len(letters)]
            other = marks[(i + 1) % len(marks)]
            self.names += [letter + mark, letter + mark + other, letter + other + mark,
                           mark + letter, letter + b"-" + mark, letter + mark + b"-"]
        for c in range(0x80, 0x100):
            try:
                text = bytes([c]).decode(self.codec)
            except UnicodeDecodeError:
                continue
            spelled = self.encoded(unicodedata.normalize("NFD", text))
            if spelled is not None and len(spelled) > 1:
                self.names += [bytes([c]), spelled]
        # Two ASCII letters that Vietnamese weighs as one, in each case.
        self.names += [b"ch", b"CH", b"cH", b"Ch", b"ng", b"nG"]

    def double_byte_letters(self):
        for text in DOUBLE_BYTE_LETTERS:
            letter = self.encoded(text)
            if letter is None:
                continue
            self.names.append(letter)
            other = self.encoded(text.swapcase())
            if other is not None and other != letter:
                self.swap[letter] = other
        self.names += [b"mm", b"MM", b"cm", b"kg"]
        self.marks = [c for c in map(self.encoded, DOUBLE_BYTE_MARKS) if c is not None]
        self.names += self.marks
        self.names += [c for c in map(self.encoded, DOUBLE_BYTE_MARKED) if c is not None]
        # Characters whose second byte is an ASCII letter or the syntax of
        # a line, with the lead byte alone and the pair's neighbours.
        for lead in sorted(self.leads)[::16]:
            for trail in b"AaZz[]\\;":
                pair = bytes([lead, trail])
                try:
                    pair.decode(self.codec)
                except UnicodeDecodeError:
                    continue
                self.names.append(pair)
        self.names += [bytes([min(self.leads)]), b"a" + bytes([max(self.leads)])]

    def characters(self, name):
        i = 0
        while i < len(name):
            width = 2 if name[i] in self.leads and i + 1 < len(name) else 1
            yield name[i:i + width]
            i += width

    def other_case(self, name, rng=None):
        out = b""
        for c in self.characters(name):
            if rng is not None and rng.random() < 0.5:
                out += c
            elif c in self.swap:
                out += self.swap[c]
            elif len(c) == 1 and c.isalpha():
                out += c.swapcase()
            else:
                out += c
        return out

    def to_text(self, ansi):
        return ansi.decode(self.codec, errors="replace")


CODE_PAGE = CodePage(1252)


def use_code_page(number):
    """Draws the names from the letters of code page number, and writes the
    text of files with a byte-order mark from it."""
    global CODE_PAGE, HIGH_NAMES
    CODE_PAGE = CodePage(number)
    HIGH_NAMES = CODE_PAGE.names if CODE_PAGE.names else CP1252_HIGH_NAMES


def to_text(ansi):
    """The characters that 1252 bytes stand for; the five bytes 1252 leaves
    undefined pass as the control characters of the same number. In another
    code page, what its bytes stand for, U+FFFD for what it leaves
    undefined."""
    if CODE_PAGE.codec is not None:
        return CODE_PAGE.to_text(ansi)
    return "".join(bytes([c]).decode("cp1252", errors="strict") if c not in (0x81, 0x8D, 0x8F,
                                                                              0x90, 0x9D)
                   else chr(c) for c in ansi)


def with_lookalikes(text, rng):
    """text with some of its quotes and brackets, and its last character
    but line ends, turned into look-alikes."""
    out = []
    for c in text:
        if c in "\"'[]=" and rng.random() < 0.2:
            c = rng.choice(LOOKALIKES)
        out.append(c)
    text = "".join(out)
    if rng.random() < 0.3:
        text = text.rstrip("\r\n") + rng.choice(LOOKALIKES) + text[len(text.rstrip("\r\n")):]
    return text


def encode(ansi, encoding, rng=None, lookalikes=False):
    """The file's bytes for 1252 content in the given encoding; UTF-16 files
    sometimes lose or gain a byte at the end when rng is given, and with
    lookalikes a decoded file's quotes and brackets may be look-alikes."""
    if encoding == "ansi":
        return ansi
    text = to_text(ansi)
    if lookalikes and rng is not None:
        text = with_lookalikes(text, rng)
    if encoding == "utf8":
        return b"\xef\xbb\xbf" + text.encode("utf-8", errors="surrogatepass")
    if encoding == "utf8-nobom":
        return text.encode("utf-8")
    data = {"utf16le": b"\xff\xfe" + text.encode("utf-16-le"),
            "utf16be": b"\xfe\xff" + text.encode("utf-16-be"),
            "utf16le-nobom": text.encode("utf-16-le")}[encoding]
    if rng is not None and rng.random() < 0.25:
        data = data[:-1] if rng.random() < 0.5 and len(data) > 2 else data + b"x"
    return data


class RandomFile:
    """One seeded random file: its 1252 content, its encoding and the names
    it was built from."""

    def __init__(self, rng):
        self.rng = rng
        self.sections = self.pool(rng.randint(1, 5))
        self.keys = self.pool(rng.randint(1, 6))
        self.long = rng.random() < 0.06
        fixed_end = rng.choice(LINE_ENDS + [None])
        lines = [self.line() for _ in range(rng.randint(0, 16))]
        out = b""
        for i, line in enumerate(lines):
            out += line
            if i + 1 < len(lines) or rng.random() < 0.7:
                out += fixed_end if fixed_end else rng.choice(LINE_ENDS)
        self.content = out
        self.encoding = rng.choices(
            ["ansi", "utf8", "utf8-nobom", "utf16le", "utf16be", "utf16le-nobom"],
            [60, 12, 4, 16, 4, 4])[0]
        self.data = encode(out, self.encoding, rng, lookalikes=rng.random() < 0.3)
        if self.encoding.startswith("utf8") and rng.random() < 0.3:
            at = rng.randint(3 if self.encoding == "utf8" else 0, len(self.data))
            self.data = self.data[:at] + rng.choice(UTF8_EDGES) + self.data[at:]
        # A file that ends inside a character or right after one, with no
        # line break after it.
        if rng.random() < 0.1:
            if self.encoding == "ansi":
                self.data += self.character()
            elif self.encoding.startswith("utf8"):
                self.data += rng.choice(UTF8_ENDS)
        self.tags = set()
        # Only a byte-order mark makes Wine read a file as UTF-16: odd-length
        # files without one answer alike.
        if self.encoding in ("utf16le", "utf16be") and len(self.data) % 2:
            self.tags.add("odd-utf16")

    def pool(self, count):
        names = [self.name() for _ in range(count)]
        # A mark that weighs by what stands before it, after a name and
        # before it, and that name twice, as a repeat mark weighs after most
        # characters.
        if CODE_PAGE.marks and names and self.rng.random() < 0.5:
            before = self.rng.choice(CODE_PAGE.names + [b"A", b"1", b"-"])
            mark = self.rng.choice(CODE_PAGE.marks)
            names += [before + mark, mark + before, before + before]
        return names

    def character(self):
        """A character of the code page that is no ASCII one: in a
        double-byte code page a lead byte before an ASCII letter or a byte of
        the syntax, or alone; else a byte above 0x7F."""
        rng = self.rng
        if CODE_PAGE.leads:
            lead = bytes([rng.choice(sorted(CODE_PAGE.leads))])
            return lead + rng.choice([b"", b"]", b"=", b"[", b"\\", b"A", b"a", b";", b'"'])
        return bytes([rng.randint(0x80, 0xFF)])

    def name(self):
        r = self.rng.random()
        if r < 0.06:
            # Filler up to past the fast paths' widest block, so that what
            # comes after it (an '=', a ']', a character) lands at every
            # offset of the blocks.
            return b"n" * self.rng.choice(BLOCK_OFFSETS) + (
                self.character() if self.rng.random() < 0.5 else b"")
        if r < 0.1:
            # A NUL at the start cuts the name to nothing.
            return b"\0" + self.rng.choice(ASCII_NAMES)
        r = self.rng.random()
        if r < 0.45:
            name = self.rng.choice(ASCII_NAMES)
        elif r < 0.7:
            name = self.rng.choice(HIGH_NAMES)
        elif r < 0.9:
            name = bytes(self.rng.choice(b"abcXYZ019 _.-") for _ in range(self.rng.randint(1, 8)))
        else:
            name = bytes(self.rng.randint(0x20, 0xFF) for _ in range(self.rng.randint(1, 6)))
        if self.rng.random() < 0.15:
            name = self.rng.choice(BLANKS) + name
        if self.rng.random() < 0.15:
            name += self.rng.choice(BLANKS)
        return name

    def pick(self, names):
        name = self.rng.choice(names)
        return other_case(name, self.rng) if self.rng.random() < 0.3 else name

    def long_text(self, letter):
        return letter * self.rng.choice(LONG_LENGTHS)

    def value(self):
        rng = self.rng
        text = self.long_text(b"v") if self.long and rng.random() < 0.3 else rng.choice(
            [b"", b"1", b"v", b"a b", b" v ", b"x;y", b"v ;c", b"=", b"a=b", b"\xe9t\xe9",
             b"\t", b"[s]"])
        form = rng.randrange(10)
        if form == 0:
            return b'"' + text + b'"'
        if form == 1:
            return b"'" + text + b"'"
        if form == 2:
            return b'"' + text
        if form == 3:
            return text + b'"'
        if form == 4:
            return rng.choice([b' "', b"'", b'"']) + text + rng.choice([b'" ', b"'", b'"x'])
        return text

    def line(self):
        rng = self.rng
        kind = rng.choices(["header", "key", "comment", "blank", "junk"], [20, 50, 8, 10, 5])[0]
        if kind == "header":
            name = self.long_text(b"S") if self.long and rng.random() < 0.2 else self.pick(
                self.sections)
            form = rng.randrange(12)
            line = [b"[" + name + b"]", b"[ " + name + b" ]", b"[" + name,
                    b"[" + name + b"]junk", b"[" + name + b"] ;c", b"  [" + name + b"]",
                    b"\t[" + name + b"]", b"[]", b"[" + name + b"]]", b"[[" + name + b"]",
                    b"[" + name + b"=v]", b"[" + name + b"]"][form]
        elif kind == "key":
            name = self.long_text(b"K") if self.long and rng.random() < 0.2 else self.pick(
                self.keys)
            equals = rng.choices([b"=", b" = ", b"==", b"\t=", b"= ", b"", b" ="],
                                 [60, 10, 5, 5, 5, 10, 5])[0]
            if equals == b"":
                line = name
            elif rng.random() < 0.05:
                line = equals + self.value()
            else:
                line = name + equals + self.value()
        elif kind == "comment":
            line = rng.choice([b";", b" ;", b"#", b"//", b"\t;"]) + rng.choice(
                [b"c", b"k=v", b"[s]", b""])
        elif kind == "blank":
            line = b"".join(rng.choice(BLANKS[:4]) for _ in range(rng.randint(0, 3)))
        else:
            line = bytes(rng.choice([rng.randint(1, 255), 0x3D, 0x5B, 0x5D])
                         for _ in range(rng.randint(1, 12)))
            line = line.replace(b"\r", b"").replace(b"\n", b"")
        if rng.random() < 0.04:
            at = rng.randint(0, len(line))
            line = line[:at] + b"\0" + line[at:]
        return line

    def requests(self, file):
        rng = self.rng
        out = [Request(file, names=True)]
        present = list(dict.fromkeys(self.sections))
        rng.shuffle(present)
        for name in present[:3]:
            out.append(Request(file, section=name))
        if present:
            out.append(Request(file, section=other_case(present[0])))
        out.append(Request(file, section=rng.choice([b"no such", b"zz", self.name()])))
        out.append(Request(file, section=rng.choice([b"", None])))
        if rng.random() < 0.02:
            out.append(Request(file, section=b"S" * rng.choice(LONG_NAME_LENGTHS)))
        return out


def random_files(seed, count):
    """count seeded random files as (name, bytes, requests)."""
    rng = random.Random(seed)
    for i in range(count):
        file = RandomFile(rng)
        name = b"r%05d.ini" % i
        yield name, file.data, file.requests(name), file.tags


def listing_of(length, stem, body):
    """Lines stem+digits+padding whose names and terminating zero bytes sum
    to length, so a listing of them is length bytes before its last zero."""
    lines, left, i = [], length, 0
    while left > 0:
        size = min(left, 200) if left - min(left, 200) >= 9 or left <= 200 else left - 9
        name = (stem + b"%06d" % i).ljust(size - 1, b"p")[:size - 1] if size > 1 else b""
        lines.append(name + body)
        left -= size
        i += 1
    return lines


def boundary_files():
    """Files and requests at every buffer boundary, the same in every run,
    with the answers they must give where names fit the service."""
    crlf = b"\r\n"
    for length in boundary_lengths():
        fits = length < 32767
        name = b"S" * length
        file = b"section%d.ini" % length
        yield (file, b"[" + name + b"]\r\nk=v\r\n",
               [Request(file, names=True, expected=literal([name]) if fits else None),
                Request(file, section=name, expected=literal([b"k=v"]) if fits else None),
                Request(file, section=other_case(name),
                        expected=literal([b"k=v"]) if fits else None),
                Request(file, section=name[:-1], expected=b"[]" if fits else None)])
        file = b"key%d.ini" % length
        key = b"K" * length
        yield file, b"[s]\r\n" + key + b"=v\r\n", [
            Request(file, section=b"s", expected=literal([key + b"=v"]) if fits else None)]
        value = literal([b"k=" + b"x" * length])
        file = b"value%d.ini" % length
        yield (file, b"[s]\r\nk=" + b"x" * length + b"\r\n",
               [Request(file, section=b"s", expected=value)])
        for quote, label in ((b'"', b"dq"), (b"'", b"sq")):
            for encoding in ("ansi", "utf8", "utf16le"):
                file = b"quoted%s%s%d.ini" % (label, encoding.encode(), length)
                content = b"[s]\r\nk=" + quote + b"x" * length + quote + b"\r\n"
                yield file, encode(content, encoding), [
                    Request(file, section=b"s", expected=value)]
        file = b"sections%d.ini" % length
        sections = listing_of(length, b"s", b"")
        yield (file, crlf.join(b"[" + n + b"]" for n in sections) + crlf,
               [Request(file, names=True, expected=literal(sections))])
        file = b"keys%d.ini" % length
        keys = listing_of(length, b"k", b"=1")
        yield (file, b"[s]\r\n" + crlf.join(keys) + crlf,
               [Request(file, section=b"s", expected=literal(keys))])


def block_offset_files():
    """A key's '=', a header's ']' and each kind of character of the code
    page at every offset of the fast paths' blocks, and files that end
    inside a character or right after one."""
    characters = [b"\xe9", b"\x81", b"\xff"]
    for lead in sorted(CODE_PAGE.leads)[:: max(1, len(CODE_PAGE.leads) // 2)]:
        for trail in (b"]", b"=", b"[", b"\\", b"A", b"\r", b"\n", b"\0"):
            characters.append(bytes([lead]) + trail)
    crlf = b"\r\n"
    file = b"offsetequals.ini"
    yield file, b"[s]\r\n" + crlf.join(b"n" * k + b"%d=v" % k for k in BLOCK_OFFSETS) + crlf, [
        Request(file, section=b"s")]
    file = b"offsetheaders.ini"
    yield file, crlf.join(b"[" + b"n" * k + b"]" + crlf + b"k=%d" % k for k in BLOCK_OFFSETS), [
        Request(file, names=True)] + [Request(file, section=b"n" * k) for k in (7, 8, 15, 16, 31, 32)]
    for i, character in enumerate(characters):
        file = b"offsetcharacter%d.ini" % i
        lines = [b"k%d=" % k + b"n" * k + character + b"]=v" for k in BLOCK_OFFSETS]
        lines += [b"[" + b"n" * k + character + b"]" + crlf + b"k=%d" % k for k in BLOCK_OFFSETS]
        yield file, b"[s]\r\n" + crlf.join(lines) + crlf, [
            Request(file, names=True), Request(file, section=b"s")]
        for k in (0, 8, 16, 31, 32):
            file = b"endcharacter%d_%d.ini" % (i, k)
            yield file, b"[s]\r\nk=" + b"n" * k + character, [Request(file, section=b"s")]
            file = b"endheader%d_%d.ini" % (i, k)
            yield file, b"[" + b"n" * k + character, [Request(file, names=True)]


def long_name_files():
    """Names the service cannot take: in requests, in files, as file names."""
    small = b"small.ini"
    requests = [Request(small, names=True)]
    for length in LONG_NAME_LENGTHS:
        requests += [Request(small, section=b"a" * length), Request(small, section=b"s" * length)]
    yield small, b"a=b\r\n[s]\r\nk=1\r\n", requests
    for length in LONG_NAME_LENGTHS:
        file = b"longsection%d.ini" % length
        yield (file, b"[" + b"S" * length + b"]\r\nk=1\r\n[t]\r\nk=2\r\n",
               [Request(file, names=True), Request(file, section=b"S" * length),
                Request(file, section=b"t")])
        file = b"longkey%d.ini" % length
        yield (file, b"[s]\r\na=1\r\n" + b"K" * length + b"=2\r\nb=3\r\n",
               [Request(file, section=b"s")])
    for length in LONG_FILE_NAME_LENGTHS:
        # Bare names are looked for where the two builds look; with the
        # campaign's folder in front they name missing files there.
        yield None, None, [Request(b"f" * length, names=True, literal=True),
                           Request(b"f" * length, section=b"s", literal=True),
                           Request(b"f" * length, names=True)]


def long_path_files(folder_length):
    """Files that exist under full paths about the service's path buffer long,
    for a campaign folder whose full name (with its final separator) is
    folder_length bytes: each must still be read."""
    for total in (258, 259, 260, 261, 300, 1000):
        left = total - folder_length
        if left < 12:
            continue
        parts, tail = [], b"f.ini"
        left -= len(tail)
        while left > 0:
            # Each folder is at most 200 bytes, and never shorter than one
            # byte plus its separator.
            size = min(left, 201) if left - min(left, 201) == 0 or left - min(left, 201) >= 2 \
                else left - 2
            parts.append(b"d" * (size - 1))
            left -= size
        name = b"/".join(parts + [tail])
        yield name, b"[s]\r\nk=%d\r\n" % total, [Request(name, names=True),
                                                 Request(name, section=b"s")]
