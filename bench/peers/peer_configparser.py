"""The configparser peer: Python's standard INI reader doing our two jobs.

    peer_configparser.py names|values FILE SECTION CALLS [--dump]

strict=False lets repeated keys and sections through (the last value wins, in
the place of the first); no interpolation, so "%" is an ordinary character.
configparser has no way to delete a key by an empty value, so lines with an
empty value are left out of the answer, which is our rule wherever the empty
value comes last.
"""
import configparser
import sys
import time


def answer(operation, path, section):
    parser = configparser.ConfigParser(strict=False, interpolation=None)
    # Latin-1 passes every byte through, as our 8-bit reader does.
    with open(path, encoding="latin-1") as file:
        parser.read_file(file)
    if operation == "names":
        return parser.sections()
    if not parser.has_section(section):
        return []
    return [f"{name}={value}" for name, value in parser.items(section, raw=True) if value]


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: peer_configparser.py names|values FILE SECTION CALLS [--dump]")
    operation, path, section, calls = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    if sys.argv[5:6] == ["--dump"]:
        for item in answer(operation, path, section):
            print(item)
        return
    sink = 0
    start = time.perf_counter()
    for _ in range(calls):
        sink += len(answer(operation, path, section))
    print(f"{time.perf_counter() - start:.9f} {sink}")


if __name__ == "__main__":
    main()
