/*
 * Turns a Document, a set of class, array and string records keyed by id, into a stream of typed
 * records and back. The writer starts at the root and works through a queue of referenced ids,
 * writing inlined records in place; the reader takes records in stream order and stores each under
 * its id. Both handle a class's member names and types once and let later records of that class
 * point back to them, which makes record order matter. References may point forward, so the reader
 * checks them only at the end record.
 */
#include "engine/services/Nrbf.h"

#include "engine/services/LengthPrefixed.h"

#include <cstring>
#include <deque>
#include <set>

namespace rs::nrbf {
namespace {

// The byte that opens a record. The values are part of the stream format, written and compared as
// they stand, so they cannot be renumbered.
enum Rec : std::uint8_t {
    kHeader = 0, kClassWithId = 1, kSystemClassWithMembersAndTypes = 4, kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6, kBinaryArray = 7, kMemberPrimitiveTyped = 8, kMemberReference = 9,
    kObjectNull = 10, kMessageEnd = 11, kBinaryLibrary = 12, kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
};

constexpr int kMaxNesting = 32;  // value records inside value records; ours nest two deep

// Bytes a primitive takes in the stream. Zero doubles as the mark of an unsupported type, which
// ReadPrimitiveType refuses.
int PrimitiveSize(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16: case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
        case PrimitiveType::TimeSpan: case PrimitiveType::DateTime: return 8;
        default: return 0;  // Char, Decimal, Null, String: not used by our records
    }
}

// ---------------------------------------------------------------- writer

class Writer {
public:
    // Ids made up for bare strings start past the highest id in the document, so they cannot
    // collide with it: with ids 1, 2 and 7 the first new one is 8.
    explicit Writer(const Document& d) : _d(d) {
        for (auto& [id, o] : d.objects) _nextId = std::max(_nextId, id + 1);
    }

    // Writes the header, then the root and whatever it reaches through references; an object that
    // nothing reachable refers to is left out.
    std::vector<std::uint8_t> Run() {
        U8(kHeader);
        I32(_d.rootId);
        // The header id, which Reader skips, then major 1 and minor 0, the only version it
        // accepts.
        I32(-1);
        I32(1);
        I32(0);
        _queue.push_back(_d.rootId);
        while (!_queue.empty()) {
            std::int32_t id = _queue.front();
            _queue.pop_front();
            // Several references can queue the same id before its turn comes, so it is checked
            // again here and written once.
            if (!_written.count(id)) WriteObject(id);
        }
        U8(kMessageEnd);
        return std::move(_out);
    }

private:
    void U8(std::uint8_t v) { _out.push_back(v); }
    // Least significant byte first, whatever the host's byte order: 0x0102 goes out as 02 01 and
    // six zeros.
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) _out.push_back(std::uint8_t(v >> (8 * i)));
    }
    void I32(std::int32_t v) {
        auto u = std::uint32_t(v);
        for (int i = 0; i < 4; ++i) _out.push_back(std::uint8_t(u >> (8 * i)));
    }
    void Str(const std::string& s) { lp::WriteString(_out, s); }

    [[noreturn]] static void Bad(const std::string& what) { throw FormatError("cannot write: " + what); }

    // Writes a library's name ahead of the first record that uses its id, once per id, because the
    // reader refuses an id it has not met. Id 0 stands for no library. Call it before the record's
    // own type byte goes out, or the library record would land in the middle of that record.
    void EnsureLibrary(std::int32_t lib) {
        if (lib == 0 || _libs.count(lib)) return;
        auto it = _d.libraries.find(lib);
        if (it == _d.libraries.end()) Bad("library " + std::to_string(lib) + " has no name");
        U8(kBinaryLibrary);
        I32(lib);
        Str(it->second);
        _libs.insert(lib);
    }

    // Details that complete a type byte; the kinds not listed have none. ReadAdditional takes the
    // same fields in the same order, so the two must change together.
    void WriteAdditional(const TypeInfo& t) {
        switch (t.type) {
            case BinaryType::Primitive: case BinaryType::PrimitiveArray: U8(std::uint8_t(t.primitive)); break;
            case BinaryType::SystemClass: Str(t.className); break;
            case BinaryType::Class: Str(t.className); I32(t.libraryId); break;
            default: break;
        }
    }

    // The value must hold exactly the C++ type that stands for p; nothing is converted, and a
    // mismatch throws. TimeSpan and DateTime travel as a raw 64-bit integer.
    void WritePrimitive(PrimitiveType p, const Value& v) {
        auto want = [&](auto* ptr) {
            if (!ptr) Bad("value does not match primitive type " + std::to_string(int(p)));
            return *ptr;
        };
        switch (p) {
            case PrimitiveType::Boolean: U8(want(std::get_if<bool>(&v)) ? 1 : 0); break;
            case PrimitiveType::Int32: I32(want(std::get_if<std::int32_t>(&v))); break;
            case PrimitiveType::Int64: case PrimitiveType::TimeSpan: case PrimitiveType::DateTime:
                U64(std::uint64_t(want(std::get_if<std::int64_t>(&v)))); break;
            case PrimitiveType::UInt64: U64(want(std::get_if<std::uint64_t>(&v))); break;
            case PrimitiveType::Single: {
                float f = want(std::get_if<float>(&v));
                std::uint32_t u;
                // Copies the bit pattern, where a cast would convert the number: 1.0f goes out as
                // 00 00 80 3F.
                std::memcpy(&u, &f, 4);
                I32(std::int32_t(u));
                break;
            }
            case PrimitiveType::Double: {
                double f = want(std::get_if<double>(&v));
                std::uint64_t u;
                std::memcpy(&u, &f, 8);
                U64(u);
                break;
            }
            default: Bad("primitive type " + std::to_string(int(p)) + " is not supported");
        }
    }

    // A value in a member or array slot whose type is not primitive.
    void WriteSlot(const Value& v) {
        if (std::holds_alternative<std::monostate>(v)) {
            U8(kObjectNull);
        } else if (auto* s = std::get_if<std::string>(&v)) {
            U8(kBinaryObjectString);
            // A string held directly in the value has no id in the document, so it takes a fresh
            // one.
            I32(_nextId++);
            Str(*s);
        } else if (auto* r = std::get_if<Ref>(&v)) {
            // An inlined object is written in full at this spot. Any other is only named here, and
            // queued unless it has been written already, to follow later as a top-level record.
            if (r->inlined) {
                WriteObject(r->id);
            } else {
                U8(kMemberReference);
                I32(r->id);
                if (!_written.count(r->id)) _queue.push_back(r->id);
            }
        } else {
            Bad("a primitive value in an object slot");
        }
    }

    // Primitives are bare bytes with no record type in front, since the class metadata already
    // gives their type; anything else is a complete record.
    void WriteValue(const TypeInfo& t, const Value& v) {
        if (t.type == BinaryType::Primitive) WritePrimitive(t.primitive, v);
        else WriteSlot(v);
    }

    void WriteObject(std::int32_t id) {
        auto it = _d.objects.find(id);
        if (it == _d.objects.end()) Bad("object " + std::to_string(id) + " is missing");
        // Marked before the body is written, so a reference from inside the body back to this
        // object does not queue it again.
        _written.insert(id);
        const Object& o = it->second;
        if (auto* c = std::get_if<ClassRecord>(&o.body)) WriteClass(id, *c);
        else if (auto* a = std::get_if<ArrayRecord>(&o.body)) WriteArray(id, *a);
        else {
            U8(kBinaryObjectString);
            I32(id);
            Str(std::get<std::string>(o.body));
        }
    }

    // The first record of a class carries its names and types; later ones carry only the id of
    // that first record. With three records of one class under ids 4, 5 and 6, the first is
    // written in full and the other two point to 4. The layout is looked up by name and library
    // alone, so the first one written stands for every later record with the same pair.
    void WriteClass(std::int32_t id, const ClassRecord& c) {
        if (c.memberNames.size() != c.memberTypes.size() || c.values.size() != c.memberTypes.size())
            Bad("class " + c.name + " has mismatched members");
        auto key = std::make_pair(c.name, c.libraryId);
        auto meta = _classes.find(key);
        if (meta != _classes.end()) {
            U8(kClassWithId);
            I32(id);
            I32(meta->second);
        } else {
            // The class's own library and those its member types name must come out before the
            // record starts.
            EnsureLibrary(c.libraryId);
            for (auto& t : c.memberTypes)
                if (t.type == BinaryType::Class) EnsureLibrary(t.libraryId);
            U8(c.libraryId ? kClassWithMembersAndTypes : kSystemClassWithMembersAndTypes);
            I32(id);
            Str(c.name);
            I32(std::int32_t(c.memberNames.size()));
            for (auto& n : c.memberNames) Str(n);
            // The type bytes go out as one block and their details as a second block, not in
            // pairs; ReadClass reads them in the same two passes.
            for (auto& t : c.memberTypes) U8(std::uint8_t(t.type));
            for (auto& t : c.memberTypes) WriteAdditional(t);
            if (c.libraryId) I32(c.libraryId);
            // Recorded before the values, so a member that holds an inlined record of the same
            // class can already point back to this one.
            _classes.emplace(key, id);
        }
        for (std::size_t i = 0; i < c.values.size(); ++i) WriteValue(c.memberTypes[i], c.values[i]);
    }

    // Writes a one-dimensional array: its length, the element type, then the items, bare for
    // primitives and as slot records otherwise.
    void WriteArray(std::int32_t id, const ArrayRecord& a) {
        if (a.element.type == BinaryType::Class) EnsureLibrary(a.element.libraryId);
        U8(kBinaryArray);
        I32(id);
        U8(0);  // single-dimensional
        I32(1);
        I32(std::int32_t(a.items.size()));
        U8(std::uint8_t(a.element.type));
        WriteAdditional(a.element);
        if (a.element.type == BinaryType::Primitive) {
            for (auto& v : a.items) WritePrimitive(a.element.primitive, v);
            return;
        }
        // Runs of nulls are folded into one record. A single null takes one byte, 2 to 255 take
        // two because the count fits in a byte, and 256 or more take five.
        for (std::size_t i = 0; i < a.items.size();) {
            if (!std::holds_alternative<std::monostate>(a.items[i])) {
                WriteSlot(a.items[i++]);
                continue;
            }
            std::size_t n = 0;
            while (i + n < a.items.size() && std::holds_alternative<std::monostate>(a.items[i + n])) ++n;
            if (n == 1) U8(kObjectNull);
            else if (n < 256) { U8(kObjectNullMultiple256); U8(std::uint8_t(n)); }
            else { U8(kObjectNullMultiple); I32(std::int32_t(n)); }
            i += n;
        }
    }

    const Document& _d;
    std::vector<std::uint8_t> _out;
    std::set<std::int32_t> _libs, _written;
    // Class name and library id, mapped to the id of the record that carried the metadata.
    std::map<std::pair<std::string, std::int32_t>, std::int32_t> _classes;
    // Ids referred to but not yet written when they were added, first in, first out.
    std::deque<std::int32_t> _queue;
    std::int32_t _nextId = 1;
};

// ---------------------------------------------------------------- reader

class Reader {
public:
    // The span is only a view, so the caller's bytes must stay alive until Run returns; the
    // Document it returns holds copies.
    explicit Reader(std::span<const std::uint8_t> b) : _b(b) {}

    Document Run() {
        if (U8() != kHeader) Fail(0, "not a binary object file (no stream header)");
        _doc.rootId = I32();
        I32();  // header id
        // The declarators are evaluated from left to right, so major is read before minor.
        std::int32_t major = I32(), minor = I32();
        if (major != 1 || minor != 0)
            Fail(_pos - 8, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            // Offset of the record's type byte, kept so that errors found deep inside a record can
            // name where it starts.
            std::size_t at = _pos;
            std::uint8_t rec = U8();
            switch (rec) {
                case kBinaryLibrary: ReadLibrary(); break;
                case kClassWithId: case kSystemClassWithMembersAndTypes: case kClassWithMembersAndTypes:
                    ReadClass(rec, at, 0); break;
                case kBinaryObjectString: ReadString(at); break;
                case kBinaryArray: ReadArray(at, 0); break;
                // The only way out without an exception: data that stops before an end record
                // fails in U8.
                case kMessageEnd: return Finish();
                default: Fail(at, "unexpected record type " + std::to_string(rec));
            }
        }
    }

private:
    [[noreturn]] static void Fail(std::size_t at, const std::string& what) {
        throw FormatError("byte " + std::to_string(at) + ": " + what);
    }

    std::size_t Left() const { return _b.size() - _pos; }
    // Comparing with what is left, instead of adding n to the position, cannot overflow. Each
    // advance is checked first, so _pos stays within the data and Left() cannot wrap.
    void Need(std::size_t n) {
        if (n > Left()) Fail(_pos, "unexpected end of data (" + std::to_string(n) + " bytes needed, " +
                                       std::to_string(Left()) + " left)");
    }
    std::uint8_t U8() {
        Need(1);
        return _b[_pos++];
    }
    // Reads n bytes, least significant first: 34 12 gives 0x1234. n is at most 8, the width of the
    // result.
    std::uint64_t UN(int n) {
        Need(std::size_t(n));
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint64_t(_b[_pos + std::size_t(i)]) << (8 * i);
        _pos += std::size_t(n);
        return v;
    }
    // Goes through uint32 so that the top bit becomes the sign: FF FF FF FF gives -1.
    std::int32_t I32() { return std::int32_t(std::uint32_t(UN(4))); }
    // A count that must be non-negative and can be paid for by the bytes left (one byte per item at least).
    std::int32_t Count(const char* what) {
        std::size_t at = _pos;
        std::int32_t n = I32();
        // The sign is tested first, because a negative count turned into size_t would be huge.
        // Callers reserve memory by this count, so it has to be refused here.
        if (n < 0 || std::size_t(n) > Left())
            Fail(at, std::string(what) + " " + std::to_string(n) + " does not fit in the " + std::to_string(Left()) +
                         " bytes left");
        return n;
    }
    std::string Str() {
        try {
            // The whole buffer is passed along with _pos, so offsets in the error text count from
            // the start of the stream; the error is rethrown as this namespace's own type.
            return lp::ReadString(_b.data(), _b.size(), _pos);
        } catch (const lp::FormatError& e) {
            throw FormatError(e.what());
        }
    }

    // Classes, arrays and strings share one id space, so a repeated id fails whatever kinds the
    // two objects are.
    void Register(std::size_t at, std::int32_t id, Object o) {
        if (!_doc.objects.emplace(id, std::move(o)).second) Fail(at, "object id " + std::to_string(id) + " used twice");
    }
    // Every slot read costs budget, so null runs cannot expand a small file into a huge graph.
    void Spend(std::size_t at, std::size_t n) {
        // Tested before subtracting, since the unsigned budget would wrap. It is shared by the
        // whole stream: after a 60-member class in a 100-byte stream, 40 values remain for
        // everything else.
        if (n > _budget) Fail(at, "more values than the file can hold");
        _budget -= n;
    }

    void ReadLibrary() {
        std::size_t at = _pos;
        std::int32_t id = I32();
        std::string name = Str();
        if (!_doc.libraries.emplace(id, std::move(name)).second)
            Fail(at, "library id " + std::to_string(id) + " used twice");
    }
    // Libraries must be declared earlier in the stream than the records that use them.
    void CheckLibrary(std::size_t at, std::int32_t lib) {
        if (!_doc.libraries.count(lib)) Fail(at, "unknown library id " + std::to_string(lib));
    }

    PrimitiveType ReadPrimitiveType() {
        std::size_t at = _pos;
        auto p = PrimitiveType(U8());
        // Refusing the type here means ReadPrimitive and the array size check only see types with
        // a known width.
        if (PrimitiveSize(p) == 0) Fail(at, "unsupported primitive type " + std::to_string(int(p)));
        return p;
    }

    // Reads what follows a type byte; a kind with no details consumes nothing.
    TypeInfo ReadAdditional(BinaryType t) {
        TypeInfo ti;
        ti.type = t;
        switch (t) {
            case BinaryType::Primitive: case BinaryType::PrimitiveArray: ti.primitive = ReadPrimitiveType(); break;
            case BinaryType::SystemClass: ti.className = Str(); break;
            case BinaryType::Class: {
                ti.className = Str();
                std::size_t at = _pos;
                ti.libraryId = I32();
                CheckLibrary(at, ti.libraryId);
                break;
            }
            default: break;
        }
        return ti;
    }
    BinaryType ReadBinaryType() {
        std::size_t at = _pos;
        std::uint8_t t = U8();
        // Checked before the cast, so later switches only meet the values 0 to 7.
        if (t > 7) Fail(at, "unknown member type " + std::to_string(t));
        return BinaryType(t);
    }

    // Small integers are widened: types up to 16 bits become int32 with their sign kept, so an
    // SByte of FF gives -1, and UInt32 becomes int64, so 4294967295 stays positive.
    Value ReadPrimitive(PrimitiveType p) {
        switch (p) {
            case PrimitiveType::Boolean: return U8() != 0;
            case PrimitiveType::Byte: return std::int32_t(U8());
            case PrimitiveType::SByte: return std::int32_t(std::int8_t(U8()));
            case PrimitiveType::Int16: return std::int32_t(std::int16_t(UN(2)));
            case PrimitiveType::UInt16: return std::int32_t(UN(2));
            case PrimitiveType::Int32: return I32();
            case PrimitiveType::UInt32: return std::int64_t(UN(4));
            case PrimitiveType::Int64: case PrimitiveType::TimeSpan: case PrimitiveType::DateTime:
                return std::int64_t(UN(8));
            case PrimitiveType::UInt64: return UN(8);
            case PrimitiveType::Single: {
                auto u = std::uint32_t(UN(4));
                float f;
                std::memcpy(&f, &u, 4);
                return f;
            }
            case PrimitiveType::Double: {
                std::uint64_t u = UN(8);
                double f;
                std::memcpy(&f, &u, 8);
                return f;
            }
            default: Fail(_pos, "unsupported primitive type");
        }
    }

    // A record in a member or array slot. nulls receives the run length of a null-multiple record
    // (only allowed in arrays).
    Value ReadSlot(int depth, std::int32_t* nulls) {
        // Library records may stand in front of the slot's own record. They are stored without
        // filling the slot, and the loop goes on to the next record.
        for (;;) {
            std::size_t at = _pos;
            std::uint8_t rec = U8();
            switch (rec) {
                case kBinaryLibrary: ReadLibrary(); continue;
                case kObjectNull: return std::monostate{};
                case kObjectNullMultiple256: case kObjectNullMultiple: {
                    if (!nulls) Fail(at, "null run outside an array");
                    std::int32_t n = rec == kObjectNullMultiple256 ? std::int32_t(U8()) : I32();
                    // A run of at least 1 lets the caller tell a run from a single record, for
                    // which the count stays 0.
                    if (n < 1) Fail(at, "null run of " + std::to_string(n));
                    *nulls = n;
                    return std::monostate{};
                }
                case kMemberReference: {
                    std::int32_t id = I32();
                    // The target may come later in the stream, so the id and its offset are kept
                    // for Finish to check.
                    _refs.emplace_back(at, id);
                    return Ref{id, false};
                }
                // The string is stored as an object under its own id, and the slot holds an
                // inlined reference to it, not the text.
                case kBinaryObjectString: return Ref{ReadString(at), true};
                case kClassWithId: case kSystemClassWithMembersAndTypes: case kClassWithMembersAndTypes:
                    // Each nested class record adds a level of recursion, so the limit bounds the
                    // stack that a stream can use up.
                    if (depth >= kMaxNesting) Fail(at, "value records nested too deeply");
                    return Ref{ReadClass(rec, at, depth + 1), true};
                case kMemberPrimitiveTyped: return ReadPrimitive(ReadPrimitiveType());
                default: Fail(at, "unexpected record type " + std::to_string(rec) + " in a value slot");
            }
        }
    }

    std::int32_t ReadString(std::size_t at) {
        std::int32_t id = I32();
        // The id was read in its own statement because it precedes the text in the stream, and the
        // order in which call arguments are evaluated is not fixed.
        Register(at, id, Object{Str()});
        return id;
    }

    // Reads a class record of any of the three kinds and returns its id. A record that only points
    // back copies names, types and library from the earlier metadata; the others read them and
    // save them for later records. The values follow in both cases.
    std::int32_t ReadClass(std::uint8_t rec, std::size_t at, int depth) {
        std::int32_t id = I32();
        ClassRecord c;
        if (rec == kClassWithId) {
            std::size_t mat = _pos;
            std::int32_t metaId = I32();
            auto m = _meta.find(metaId);
            if (m == _meta.end()) Fail(mat, "class metadata " + std::to_string(metaId) + " not seen before");
            // A reference into the map stays valid, but the members are copied, since this record
            // owns its lists.
            const ClassRecord& proto = m->second;
            c.name = proto.name;
            c.libraryId = proto.libraryId;
            c.memberNames = proto.memberNames;
            c.memberTypes = proto.memberTypes;
        } else {
            c.name = Str();
            std::int32_t n = Count("member count");
            c.memberNames.reserve(std::size_t(n));
            for (std::int32_t i = 0; i < n; ++i) c.memberNames.push_back(Str());
            // Type bytes first, then the details for each, in the order WriteClass writes them.
            std::vector<BinaryType> types;
            for (std::int32_t i = 0; i < n; ++i) types.push_back(ReadBinaryType());
            for (auto t : types) c.memberTypes.push_back(ReadAdditional(t));
            if (rec == kClassWithMembersAndTypes) {
                std::size_t lat = _pos;
                c.libraryId = I32();
                CheckLibrary(lat, c.libraryId);
                // 0 in a ClassRecord means a system class without a library, so a library class
                // may not use it even if the stream declares that id.
                if (c.libraryId == 0) Fail(lat, "library id 0");
            }
            ClassRecord proto{c.name, c.libraryId, c.memberNames, c.memberTypes, {}};
            // Saved before the values are read, because a nested record in one of them may already
            // point back to this class.
            if (!_meta.emplace(id, std::move(proto)).second) Fail(at, "object id " + std::to_string(id) + " used twice");
        }
        // Paid before memory is reserved for the values.
        Spend(at, c.memberTypes.size());
        c.values.reserve(c.memberTypes.size());
        for (auto& t : c.memberTypes)
            c.values.push_back(t.type == BinaryType::Primitive ? ReadPrimitive(t.primitive) : ReadSlot(depth, nullptr));
        // Registered after the values, when the record is complete; records nested in it are in
        // the document by then.
        Register(at, id, Object{std::move(c)});
        return id;
    }

    // Reads an array, which is accepted only as a top-level record: ReadSlot refuses one in a
    // member or item slot, so arrays are reached through references.
    void ReadArray(std::size_t at, int depth) {
        std::int32_t id = I32();
        std::size_t tat = _pos;
        std::uint8_t kind = U8();
        if (kind != 0) Fail(tat, "unsupported array kind " + std::to_string(kind));
        std::size_t rat = _pos;
        if (I32() != 1) Fail(rat, "array rank other than 1");
        std::int32_t length = Count("array length");
        ArrayRecord a;
        a.element = ReadAdditional(ReadBinaryType());
        Spend(at, std::size_t(length));
        if (a.element.type == BinaryType::Primitive) {
            // Count allowed for one byte per item, but a primitive can take up to 8: ten Doubles
            // need 80 bytes, checked here before the memory is reserved.
            Need(std::size_t(length) * std::size_t(PrimitiveSize(a.element.primitive)));
            a.items.reserve(std::size_t(length));
            for (std::int32_t i = 0; i < length; ++i) a.items.push_back(ReadPrimitive(a.element.primitive));
        } else {
            // i advances by the number of items filled, one for a plain record or the whole run
            // for a null run.
            for (std::int32_t i = 0; i < length;) {
                std::size_t sat = _pos;
                std::int32_t nulls = 0;
                Value v = ReadSlot(depth, &nulls);
                if (nulls > 0) {
                    // With length 10 and 7 items filled, a run of 3 fits and a run of 4 fails.
                    // Testing against the remainder also avoids overflow in i + nulls.
                    if (nulls > length - i) Fail(sat, "null run of " + std::to_string(nulls) + " overruns the array");
                    a.items.insert(a.items.end(), std::size_t(nulls), std::monostate{});
                    i += nulls;
                } else {
                    a.items.push_back(std::move(v));
                    ++i;
                }
            }
        }
        Register(at, id, Object{std::move(a)});
    }

    // Checks what could not be known earlier: that nothing follows the end record, that the root
    // exists and that every recorded reference has its object. Offset 1 in the root error is where
    // the header holds the root id.
    Document Finish() {
        if (_pos != _b.size()) Fail(_pos, std::to_string(Left()) + " bytes after the end record");
        if (!_doc.objects.count(_doc.rootId)) Fail(1, "root object " + std::to_string(_doc.rootId) + " is missing");
        for (auto& [at, id] : _refs)
            if (!_doc.objects.count(id)) Fail(at, "reference to missing object " + std::to_string(id));
        return std::move(_doc);
    }

    std::span<const std::uint8_t> _b;
    std::size_t _pos = 0;
    // Starts at the stream's size in bytes. Members are initialised in the order declared, so this
    // must stay below _b.
    std::size_t _budget = _b.size();
    Document _doc;
    // Names and types by the id of the record that introduced them; the values in these copies
    // stay empty.
    std::map<std::int32_t, ClassRecord> _meta;
    // Offset and target id of each reference by id.
    std::vector<std::pair<std::size_t, std::int32_t>> _refs;
};

}  // namespace

// Throws for an id that is absent and for one that holds another kind of object. The result points
// into the Document, so it must not outlive it.
const ClassRecord& Document::GetClass(std::int32_t id) const {
    auto it = objects.find(id);
    if (it == objects.end()) throw FormatError("object " + std::to_string(id) + " is missing");
    if (auto* c = std::get_if<ClassRecord>(&it->second.body)) return *c;
    throw FormatError("object " + std::to_string(id) + " is not a class record");
}

const ArrayRecord& Document::GetArray(std::int32_t id) const {
    auto it = objects.find(id);
    if (it == objects.end()) throw FormatError("object " + std::to_string(id) + " is missing");
    if (auto* a = std::get_if<ArrayRecord>(&it->second.body)) return *a;
    throw FormatError("object " + std::to_string(id) + " is not an array");
}

// Searches by name and returns the first match, as a reference into the record. It relies on names
// and values having the same length, which holds for records the reader built.
const Value& Member(const ClassRecord& c, const std::string& name) {
    for (std::size_t i = 0; i < c.memberNames.size(); ++i)
        if (c.memberNames[i] == name) return c.values[i];
    throw FormatError("class " + c.name + " has no member " + name);
}

// Accepts text held directly or through a reference, as the reader stores it. Null gives an empty
// string, so callers cannot tell the two apart; anything else throws.
std::string AsString(const Document& doc, const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* r = std::get_if<Ref>(&v)) {
        auto it = doc.objects.find(r->id);
        if (it != doc.objects.end())
            if (auto* s = std::get_if<std::string>(&it->second.body)) return *s;
        throw FormatError("object " + std::to_string(r->id) + " is not a string");
    }
    throw FormatError("expected a string");
}

// Each call uses a new Writer or Reader, because Run moves its result out of the object and cannot
// be repeated.
std::vector<std::uint8_t> Write(const Document& doc) { return Writer(doc).Run(); }
Document Read(std::span<const std::uint8_t> bytes) { return Reader(bytes).Run(); }

}  // namespace rs::nrbf
