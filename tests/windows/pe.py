"""Reads what the tests check in a Windows program (a PE32+ file): its
machine and subsystem, the DLLs it imports, and its resources."""

import struct

# Resource types by number.
RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24

SUBSYSTEM_WINDOWS_GUI = 2
MACHINE_AMD64 = 0x8664


class Program:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        data = self.data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        if self.magic != 0x20B:
            raise ValueError("not a PE32+ (64-bit) program")
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + 112
        self.import_rva = struct.unpack_from("<I", data, directories + 8)[0]
        self.resource_rva = struct.unpack_from("<I", data, directories + 16)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((rva, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} in no section")

    def string_at(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii")

    def imports(self):
        """The names of the DLLs the program imports from, lower case."""
        names = []
        at = self.offset(self.import_rva)
        while True:
            entry = struct.unpack_from("<IIIII", self.data, at)
            if not any(entry):
                return names
            names.append(self.string_at(entry[3]).lower())
            at += 20

    def resources(self):
        """{type: [(name, language, bytes)]} for every resource with a numbered type."""
        base = self.offset(self.resource_rva)
        data = self.data

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", data, base + directory + 12)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
                yield name, target

        found = {}
        for kind, kind_target in entries(0):
            if kind & 0x80000000 or not kind_target & 0x80000000:
                continue
            for name, name_target in entries(kind_target & 0x7FFFFFFF):
                if not name_target & 0x80000000:
                    continue
                for language, leaf in entries(name_target & 0x7FFFFFFF):
                    rva, size = struct.unpack_from("<II", data, base + leaf)
                    at = self.offset(rva)
                    found.setdefault(kind, []).append((name, language, data[at:at + size]))
        return found
