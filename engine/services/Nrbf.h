#pragma once
// Reader and writer of the .NET Remoting Binary Format [MS-NRBF] for the small object graphs the
// game saves. A Document is the graph: objects by id (class records, single-dimension arrays and
// strings), library names by id, and the root id.
//
// Records handled (anything else is refused): SerializedStreamHeader, BinaryLibrary,
// ClassWithMembersAndTypes, SystemClassWithMembersAndTypes, ClassWithId, BinaryObjectString,
// BinaryArray (single, rank 1), MemberPrimitiveTyped, MemberReference, ObjectNull,
// ObjectNullMultiple256, ObjectNullMultiple, MessageEnd.
//
// The writer emits objects breadth-first from the root as a general-purpose serialiser does:
// a library record right before the first record that names it, full class metadata on the first
// object of a class and ClassWithId after, value records (Ref::inlined) in place, other objects as
// MemberReference and later, strings as BinaryObjectString in place.
//
// The reader trusts nothing: every length and count is checked against the bytes left before
// anything is allocated, nesting of in-place records is bounded, ids must be unique, metadata and
// library ids must have been seen, and every reference must resolve once the stream ends. Any
// violation throws nrbf::FormatError naming the byte offset.
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace rs::nrbf {

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
    Null = 17, String = 18,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5,
    StringArray = 6, PrimitiveArray = 7,
};

// The type of a member or of an array's elements.
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
    std::string className;                           // SystemClass, Class
    std::int32_t libraryId = 0;                      // Class

    static TypeInfo Prim(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
    static TypeInfo Str() { return {BinaryType::String, PrimitiveType::Int32, {}, 0}; }
    static TypeInfo Class(std::string name, std::int32_t lib) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), lib};
    }
    static TypeInfo System(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), 0};
    }
};

// A reference to another object; inlined marks a value record written in place.
struct Ref {
    std::int32_t id = 0;
    bool inlined = false;
};

// Primitive values (narrow integer types widen to int32/int64 when read), null, refs, and strings
// (the writer gives a std::string value a fresh id; the reader yields an inlined Ref to the string).
using Value = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::uint64_t, float, double,
                           std::string, Ref>;

struct ClassRecord {
    std::string name;
    std::int32_t libraryId = 0;  // 0: a system class (no library record)
    std::vector<std::string> memberNames;
    std::vector<TypeInfo> memberTypes;
    std::vector<Value> values;
};

struct ArrayRecord {
    TypeInfo element;
    std::vector<Value> items;
};

struct Object {
    std::variant<ClassRecord, ArrayRecord, std::string> body;
};

struct Document {
    std::int32_t rootId = 1;
    std::map<std::int32_t, std::string> libraries;
    std::map<std::int32_t, Object> objects;

    // Lookups that throw FormatError when the id is missing or the object is of another kind.
    const ClassRecord& GetClass(std::int32_t id) const;
    const ArrayRecord& GetArray(std::int32_t id) const;
};

std::vector<std::uint8_t> Write(const Document& doc);
Document Read(std::span<const std::uint8_t> bytes);

// Helpers for mapping a class record to a game type.
const Value& Member(const ClassRecord& c, const std::string& name);  // throws when absent
// The string a value holds, inline or by reference; null reads as "".
std::string AsString(const Document& doc, const Value& v);

}  // namespace rs::nrbf
