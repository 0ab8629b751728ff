"""A host written in Python: loads the shared object with ctypes and drives
it end to end through the C interface. Every buffer is freed and every
handle released once. Usage: host_test.py path/to/libkavro.so"""

import ctypes
import struct
import sys
import unittest

LIB_PATH = sys.argv.pop(1) if len(sys.argv) > 1 else "libkavro.so"


class FfiBuf(ctypes.Structure):
    _fields_ = [("ptr", ctypes.c_void_p), ("len", ctypes.c_size_t),
                ("cap", ctypes.c_size_t), ("align", ctypes.c_size_t)]


class FfiString(ctypes.Structure):
    _fields_ = [("ptr", ctypes.c_void_p), ("len", ctypes.c_size_t),
                ("cap", ctypes.c_size_t)]


lib = ctypes.CDLL(LIB_PATH)
P = ctypes.c_void_p
BYTES = (ctypes.c_char_p, ctypes.c_size_t)
U32 = ctypes.c_uint32
PREFIX = "boltffi_method_class_kavro_ffi_kavro_"
SIGNATURES = {
    "boltffi_init_class_kavro_ffi_kavro_new": (P, ()),
    "boltffi_init_class_kavro_ffi_kavro_format_create": (P, ()),
    "boltffi_init_class_kavro_ffi_kavro_query_create": (P, ()),
    "boltffi_release_class_kavro_ffi_kavro": (None, (P,)),
    "boltffi_release_class_kavro_ffi_kavro_format": (None, (P,)),
    "boltffi_release_class_kavro_ffi_kavro_query": (None, (P,)),
    "boltffi_free_buf": (None, (FfiBuf,)),
    "boltffi_free_string": (None, (FfiString,)),
    "boltffi_last_error_message": (ctypes.c_int32, (ctypes.POINTER(FfiString),)),
    PREFIX + "parse": (FfiBuf, (P, *BYTES, U32)),
    PREFIX + "search": (FfiBuf, (P, *BYTES, U32)),
    PREFIX + "complete": (FfiBuf, (P, *BYTES, U32, U32, U32, U32)),
    PREFIX + "contradiction": (FfiBuf, (P, P, ctypes.POINTER(FfiBuf))),
    PREFIX + "format_passage": (FfiBuf, (P, *BYTES, P)),
    PREFIX + "books": (FfiBuf, (P,)),
    PREFIX + "genres": (FfiBuf, (P,)),
    PREFIX + "format_book_separator": (P, (P, *BYTES)),
    PREFIX + "format_join_adjacent": (P, (P, ctypes.c_bool)),
    PREFIX + "format_with_json": (FfiBuf, (P, *BYTES, ctypes.POINTER(P))),
    PREFIX + "query_new_testament": (P, (P,)),
    PREFIX + "query_book": (P, (P, *BYTES)),
    PREFIX + "query_inside": (P, (P, *BYTES)),
}
for name, (restype, argtypes) in SIGNATURES.items():
    fn = getattr(lib, name)
    fn.restype, fn.argtypes = restype, list(argtypes)


def call(name, *args):
    return getattr(lib, name if name.startswith("boltffi_") else PREFIX + name)(*args)


def wire_string(text):
    data = text.encode("utf-8")
    return struct.pack("<I", len(data)) + data


def take(buf):
    """The bytes of a result buffer, which is freed."""
    data = ctypes.string_at(buf.ptr, buf.len) if buf.len else b""
    lib.boltffi_free_buf(buf)
    return data


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        (value,) = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += struct.calcsize(fmt)
        return value

    def u8(self):
        return self.take("<B")

    def u32(self):
        return self.take("<I")

    def text(self):
        n = self.u32()
        self.pos += n
        return self.data[self.pos - n:self.pos].decode("utf-8")

    def passage(self):
        book, name, text = self.u8(), self.text(), self.text()
        segments = []
        for _ in range(self.u32()):
            if self.u32() == 0:
                seg = ("verses", self.u8(), self.u8())
                segments.append(seg + ((self.u8(), self.u8()) if self.u8() else ()))
            else:
                seg = ("chapters", self.u8())
                segments.append(seg + ((self.u8(),) if self.u8() else ()))
        return book, name, text, segments, self.text()

    def done(self):
        return self.pos == len(self.data)


JOHN_3_16 = (43, "John", "John 3:16", [("verses", 3, 16)], "John.3.16")


class Host(unittest.TestCase):
    def setUp(self):
        self.kavro = call("boltffi_init_class_kavro_ffi_kavro_new")
        self.assertTrue(self.kavro)

    def tearDown(self):
        call("boltffi_release_class_kavro_ffi_kavro", self.kavro)

    def test_parse(self):
        arg = wire_string("John 3:16")
        r = Reader(take(call("parse", self.kavro, arg, len(arg), 0)))
        self.assertEqual(r.u8(), 1)
        self.assertEqual(r.passage(), JOHN_3_16)
        self.assertTrue(r.done())

    def test_search_in_three_units(self):
        arg = wire_string("\n\U0001F600 John 3:16")
        for unit, (start, end, column) in enumerate([(6, 15, 6), (3, 12, 3), (4, 13, 4)]):
            r = Reader(take(call("search", self.kavro, arg, len(arg), unit)))
            self.assertEqual(r.u32(), 1)
            self.assertEqual(r.passage(), JOHN_3_16)
            self.assertEqual([r.u32() for _ in range(4)], [start, end, 2, column])
            self.assertTrue(r.done())

    def test_complete(self):
        arg = wire_string("Joh")
        r = Reader(take(call("complete", self.kavro, arg, len(arg), 3, 0, 0, 0)))
        count = r.u32()
        self.assertGreaterEqual(count, 1)
        label, kind, start, end, _insert = r.text(), r.u32(), r.u32(), r.u32(), r.text()
        self.assertEqual((label, kind, start, end), ("John", 0, 0, 3))

    def test_format_chain(self):
        passage = bytes([43]) + bytes(8) + struct.pack("<I", 2) \
            + struct.pack("<IBBB", 0, 3, 16, 0) + struct.pack("<IBBB", 0, 3, 17, 0) + bytes(4)
        sep = wire_string(" ")
        base = call("boltffi_init_class_kavro_ffi_kavro_format_create")
        spaced = call("format_book_separator", base, sep, len(sep))
        joined = call("format_join_adjacent", spaced, True)
        json = wire_string('{"verse_separator": " & ", "book": "osis"}')
        from_json = P()
        error = take(call("format_with_json", base, json, len(json), ctypes.byref(from_json)))
        self.assertEqual(error, b"")
        written = {}
        for name, handle in [("base", base), ("joined", joined), ("json", from_json)]:
            r = Reader(take(call("format_passage", self.kavro, passage, len(passage), handle)))
            self.assertEqual(r.u8(), 1)
            written[name] = r.text()
        self.assertEqual(written, {"base": "John 3:16,17", "joined": "John 3:16-17",
                                   "json": "John 3:16 & 17"})
        for handle in (from_json, joined, spaced, base):
            call("boltffi_release_class_kavro_ffi_kavro_format", handle)

    def test_contradiction(self):
        gen = wire_string("Gen 1")
        empty = call("boltffi_init_class_kavro_ffi_kavro_query_create")
        new = call("query_new_testament", empty)
        inside = call("query_inside", new, gen, len(gen))
        unknown = call("query_book", empty, wire_string("Nope"), 8)
        out = FfiBuf()
        self.assertEqual(take(call("contradiction", self.kavro, inside, ctypes.byref(out))), b"")
        r = Reader(take(out))
        self.assertEqual((r.u8(), r.text()), (1, "Gen 1 is in books that aren't searched"))
        out = FfiBuf()
        error = Reader(take(call("contradiction", self.kavro, unknown, ctypes.byref(out))))
        self.assertEqual((error.u32(), error.text()), (1, 'unknown book "Nope"'))
        self.assertIsNone(out.ptr)
        for handle in (unknown, inside, new, empty):
            call("boltffi_release_class_kavro_ffi_kavro_query", handle)

    def test_books_and_genres(self):
        r = Reader(take(call("books", self.kavro)))
        ids = []
        for _ in range(r.u32()):
            ids.append(r.u8())
            r.text(), r.text(), r.text(), r.u8()
        self.assertEqual(ids, list(range(1, 67)))
        r = Reader(take(call("genres", self.kavro)))
        self.assertEqual(r.u32(), 15)

    def test_argument_failure(self):
        buf = call("search", self.kavro, None, 3, 0)
        self.assertEqual((buf.ptr, buf.len, buf.cap, buf.align), (None, 0, 0, 1))
        message = FfiString()
        self.assertEqual(lib.boltffi_last_error_message(ctypes.byref(message)), 0)
        text = ctypes.string_at(message.ptr, message.len).decode()
        lib.boltffi_free_string(message)
        self.assertEqual(text, "text: null pointer with non-zero length (buf_len=3)")


if __name__ == "__main__":
    unittest.main()
