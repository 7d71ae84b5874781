/*
 * Converts heroes, levels, achievements, daily quests and a date to bytes and back, using the
 * object model of the .NET binary serialisation format. Each list writer starts a Builder, whose
 * List call reserves the ids of root, array and elements, then fills every element with Set and
 * turns the document into bytes. The readers go the other way: ListItems checks the root and its
 * count, and members are fetched by name with their exact type. A mismatch found here goes to Bad,
 * which throws, so a reader returns a full result or none. Class and member names must agree
 * between both halves.
 */
#include "game/data/SaveFormat.h"

#include "engine/services/Nrbf.h"

#include <bit>

namespace rs::SaveFormat {

// Part of each list's stored class name through ListName, and ListItems compares that name in full
// on reading. Changing this string therefore makes lists already saved unreadable, not just
// differently labelled.
const char* const LIBRARY_NAME = "Runstrike.Data, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

using namespace rs::nrbf;

constexpr std::int32_t kLib = 2;
const std::string kMscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// The value type is part of the class name, so an integer table and a float table are different
// classes, and ReadSteps refuses one where it expects the other.
const std::string kStepInt = "UpgradeLevel`1[[System.Int32, " + kMscorlib + "]]";
const std::string kStepFloat = "UpgradeLevel`1[[System.Single, " + kMscorlib + "]]";
// Stored order of the hero's plain members. The first two are flags and the other five are
// integers; the p < 2 tests in WriteHeroes and ReadHeroes depend on that, and so does the order of
// props and v there.
const char* const kHeroProps[7] = {"IsSelect", "IsBuy", "Price", "LifesLevel", "DamageLevel", "ShieldTimeLevel",
                                   "RateLevel"};

std::string ListName(const std::string& element) {
    return "System.Collections.Generic.List`1[[" + element + ", " + LIBRARY_NAME + "]]";
}
// C# keeps an auto-property in a generated field, and that field's name is what gets stored, so
// looking up plain Price would find nothing.
std::string Backing(const char* prop) { return std::string("<") + prop + ">k__BackingField"; }

// ---------------------------------------------------------------- building

struct Builder {
    // Objects are kept flat and point to each other by id. Add hands ids out from 1 upwards, so
    // the order of Add, Reserve, Class and Steps calls fixes the numbering.
    Document doc;
    std::int32_t next = 1;

    Builder() { doc.libraries[kLib] = LIBRARY_NAME; }
    std::int32_t Add(Object o) {
        std::int32_t id = next++;
        doc.objects.emplace(id, std::move(o));
        return id;
    }
    // Reserve an id now (breadth-first numbering) and fill the object in later.
    std::int32_t Reserve() { return Add(Object{std::string()}); }
    // Replaces the placeholder under an id taken from Reserve. A reserved id that is never set
    // would be written as an empty string object.
    void Set(std::int32_t id, Object o) { doc.objects[id] = std::move(o); }

    std::int32_t Class(const std::string& name, std::int32_t lib,
                       std::vector<std::tuple<std::string, TypeInfo, Value>> members) {
        ClassRecord c;
        c.name = name;
        c.libraryId = lib;
        for (auto& [n, t, v] : members) {
            c.memberNames.push_back(n);
            c.memberTypes.push_back(t);
            c.values.push_back(std::move(v));
        }
        return Add(Object{std::move(c)});
    }

    // An enum value is a small object of its own holding value__, so each use takes a new id, even
    // for equal values.
    Value Enum(AchieveType t) {
        return Ref{Class("AchieveType", kLib, {{"value__", TypeInfo::Prim(PrimitiveType::Int32), std::int32_t(t)}}),
                   true};
    }

    // The list root and its _items array; elements are filled in by the caller with the reserved ids.
    std::vector<std::int32_t> List(const std::string& element, std::size_t count) {
        // Root, array and elements get consecutive ids before anything else: with three elements
        // they are 1, 2 and 3 to 5, and whatever the caller adds starts at 6. This needs a fresh
        // builder; a second call would move rootId to the new list.
        std::int32_t root = Reserve(), items = Reserve();
        doc.rootId = root;
        std::vector<std::int32_t> ids;
        for (std::size_t i = 0; i < count; ++i) ids.push_back(Reserve());
        ClassRecord c;
        c.name = ListName(element);
        c.memberNames = {"_items", "_size", "_version"};
        c.memberTypes = {TypeInfo::Class(element + "[]", kLib), TypeInfo::Prim(PrimitiveType::Int32),
                         TypeInfo::Prim(PrimitiveType::Int32)};
        // _version gets the count because a .NET list raises it by one on each Add.
        c.values = {Ref{items, false}, std::int32_t(count), std::int32_t(count)};
        Set(root, Object{std::move(c)});
        // Capacity grows as Add would grow it: 0, 4, 8, 16 …; the slots past the count are null.
        std::size_t capacity = count == 0 ? 0 : std::max<std::size_t>(4, std::bit_ceil(count));
        ArrayRecord a;
        a.element = TypeInfo::Class(element, kLib);
        for (auto id : ids) a.items.push_back(Ref{id, false});
        a.items.resize(capacity);
        Set(items, Object{std::move(a)});
        return ids;
    }

    // The array's id is reserved first, so it comes before its steps: if the array is 5, three
    // steps are 6, 7 and 8. Unlike a list, the array has no spare slots, since ReadSteps expects a
    // step in each of them.
    template <typename T>
    std::int32_t Steps(const std::vector<UpgradeLevel<T>>& steps) {
        const bool isFloat = std::is_same_v<T, float>;
        std::int32_t id = Reserve();
        ArrayRecord a;
        a.element = TypeInfo::Class(isFloat ? kStepFloat : kStepInt, kLib);
        for (auto& s : steps) {
            Value v = s.GetValue();
            a.items.push_back(Ref{Class(isFloat ? kStepFloat : kStepInt, kLib,
                                        {{"_value", TypeInfo::Prim(isFloat ? PrimitiveType::Single : PrimitiveType::Int32), v},
                                         {"_price", TypeInfo::Prim(PrimitiveType::Int32), std::int32_t(s.GetPrice())}}),
                                  true});
        }
        Set(id, Object{std::move(a)});
        return id;
    }

    std::vector<std::uint8_t> Bytes() const { return Write(doc); }
};

TypeInfo I32T() { return TypeInfo::Prim(PrimitiveType::Int32); }
TypeInfo BoolT() { return TypeInfo::Prim(PrimitiveType::Boolean); }
TypeInfo EnumT() { return TypeInfo::Class("AchieveType", kLib); }

// ---------------------------------------------------------------- reading

[[noreturn]] void Bad(const std::string& what) { throw FormatError(what); }

// Returns a reference into doc, so the document must outlive the result. Null is not a Ref and is
// refused, which is why members that may be null are tested before this is called.
const ClassRecord& Expect(const Document& doc, const Value& v, const std::string& name) {
    auto* r = std::get_if<Ref>(&v);
    if (!r) Bad("expected a " + name + " record");
    const ClassRecord& c = doc.GetClass(r->id);
    if (c.name != name) Bad("expected a " + name + " record, found " + c.name);
    return c;
}

template <typename T>
T Get(const ClassRecord& c, const std::string& member) {
    const Value& v = Member(c, member);
    // Only the exact stored type matches; an integer is not converted for a float member. Bad
    // never returns, so the function has no path without a result.
    if (auto* p = std::get_if<T>(&v)) return *p;
    Bad("member " + member + " of " + c.name + " has the wrong type");
}

AchieveType GetEnum(const Document& doc, const ClassRecord& c, const std::string& member) {
    const Value& v = Member(c, member);
    // Accept the bare 32-bit value too, as some writers record enumerations that way.
    if (auto* i = std::get_if<std::int32_t>(&v)) return AchieveType(*i);
    return AchieveType(Get<std::int32_t>(Expect(doc, v, "AchieveType"), "value__"));
}

std::string GetString(const Document& doc, const ClassRecord& c, const std::string& member) {
    return AsString(doc, Member(c, member));
}

// The records of a list root, in order.
std::vector<const ClassRecord*> ListItems(const Document& doc, const std::string& element) {
    const ClassRecord& root = doc.GetClass(doc.rootId);
    if (root.name != ListName(element)) Bad("expected a list of " + element + ", found " + root.name);
    std::int32_t size = Get<std::int32_t>(root, "_size");
    const Value& itemsV = Member(root, "_items");
    std::vector<const ClassRecord*> out;
    if (std::holds_alternative<std::monostate>(itemsV)) {
        if (size != 0) Bad("list of " + std::to_string(size) + " without items");
        return out;
    }
    auto* r = std::get_if<Ref>(&itemsV);
    if (!r) Bad("_items is not an array");
    const ArrayRecord& a = doc.GetArray(r->id);
    // The array may be longer than the list but not shorter: a count of 5 fits 8 slots, 9 doesn't.
    // Slots past the count are padding and are not read, while a null before it fails in Expect.
    if (size < 0 || std::size_t(size) > a.items.size())
        Bad("list count " + std::to_string(size) + " exceeds its " + std::to_string(a.items.size()) + " slots");
    for (std::int32_t i = 0; i < size; ++i) out.push_back(&Expect(doc, a.items[std::size_t(i)], element));
    return out;
}

template <typename T>
std::vector<UpgradeLevel<T>> ReadSteps(const Document& doc, const ClassRecord& hero, const char* member) {
    const Value& v = Member(hero, member);
    std::vector<UpgradeLevel<T>> out;
    // Null gives an empty table here, and CheckLevel later refuses the hero, since no level fits a
    // table of size 0.
    if (std::holds_alternative<std::monostate>(v)) return out;
    auto* r = std::get_if<Ref>(&v);
    if (!r) Bad(std::string(member) + " is not an array");
    const std::string& stepName = std::is_same_v<T, float> ? kStepFloat : kStepInt;
    for (const Value& item : doc.GetArray(r->id).items) {
        const ClassRecord& s = Expect(doc, item, stepName);
        out.emplace_back(Get<T>(s, "_value"), Get<std::int32_t>(s, "_price"));
    }
    return out;
}

// A hero's levels index its tables: refuse a file that would index past them.
void CheckLevel(int level, std::size_t tableSize, const char* what) {
    if (level < 0 || std::size_t(level) >= tableSize)
        Bad(std::string(what) + " level " + std::to_string(level) + " is outside its table of " +
            std::to_string(tableSize));
}

}  // namespace

std::vector<std::uint8_t> WriteHeroes(const std::vector<HeroData>& heroes) {
    Builder b;
    // Ids of all heroes are reserved before any table is added: with two heroes they are 3 and 4,
    // and the first hero's lives table is 5.
    auto ids = b.List("HeroData", heroes.size());
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        const HeroData& h = heroes[i];
        // Tables get ids after the hero, as a breadth-first serialiser numbers them.
        ClassRecord c;
        c.name = "HeroData";
        c.libraryId = kLib;
        const int props[7] = {h.IsSelect, h.IsBuy, h.Price, h.LifesLevel, h.DamageLevel, h.ShieldTimeLevel,
                              h.RateLevel};
        for (int p = 0; p < 7; ++p) {
            c.memberNames.push_back(Backing(kHeroProps[p]));
            c.memberTypes.push_back(p < 2 ? BoolT() : I32T());
            c.values.push_back(p < 2 ? Value(props[p] != 0) : Value(std::int32_t(props[p])));
        }
        c.memberNames.insert(c.memberNames.end(),
                             {"_lifesLevelsData", "_damageLevelsData", "_shieldTimeLevelsData", "_rateLevelsData"});
        for (int t = 0; t < 3; ++t) c.memberTypes.push_back(TypeInfo::Class(kStepInt + "[]", kLib));
        c.memberTypes.push_back(TypeInfo::Class(kStepFloat + "[]", kLib));
        c.values.push_back(Ref{b.Steps(h.GetLifesLevelsData()), false});
        c.values.push_back(Ref{b.Steps(h.GetDamageLevelsData()), false});
        c.values.push_back(Ref{b.Steps(h.GetShieldTimeLevelsData()), false});
        c.values.push_back(Ref{b.Steps(h.GetRateLevelsData()), false});
        b.Set(ids[i], Object{std::move(c)});
    }
    return b.Bytes();
}

std::vector<HeroData> ReadHeroes(std::span<const std::uint8_t> bytes) {
    Document doc = Read(bytes);
    std::vector<HeroData> out;
    for (const ClassRecord* c : ListItems(doc, "HeroData")) {
        int v[7];
        for (int p = 0; p < 7; ++p)
            v[p] = p < 2 ? int(Get<bool>(*c, Backing(kHeroProps[p]))) : Get<std::int32_t>(*c, Backing(kHeroProps[p]));
        // v follows kHeroProps, where IsSelect is 0 and IsBuy is 1, while the constructor is given
        // IsBuy first, hence v[1] before v[0].
        HeroData h(v[1] != 0, v[0] != 0, v[2], v[3], v[4], v[5], v[6]);
        h.SetUpgradeData(ReadSteps<std::int32_t>(doc, *c, "_lifesLevelsData"),
                         ReadSteps<std::int32_t>(doc, *c, "_damageLevelsData"),
                         ReadSteps<std::int32_t>(doc, *c, "_shieldTimeLevelsData"),
                         ReadSteps<float>(doc, *c, "_rateLevelsData"));
        // The checks need the tables in place, so they come after SetUpgradeData. One hero that
        // fails ends the whole read with an exception, and heroes already read are dropped.
        CheckLevel(h.LifesLevel, h.GetLifesLevelsData().size(), "lives");
        CheckLevel(h.DamageLevel, h.GetDamageLevelsData().size(), "damage");
        CheckLevel(h.ShieldTimeLevel, h.GetShieldTimeLevelsData().size(), "shield time");
        CheckLevel(h.RateLevel, h.GetRateLevelsData().size(), "fire rate");
        out.push_back(std::move(h));
    }
    return out;
}

std::vector<std::uint8_t> WriteLevels(const std::vector<LevelData>& levels) {
    Builder b;
    auto ids = b.List("LevelData", levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelData& l = levels[i];
        // Names, types and values are matched by position, so a new field has to go into the same
        // place in all three lists and be read in ReadLevels too.
        ClassRecord c{"LevelData", kLib,
                      {"_levelIndex", "_isBonusLevel", "_importantCountKills", "_importantRemainingLifes",
                       "_countKills", "_remaningLifes", "_noData"},
                      {I32T(), BoolT(), I32T(), I32T(), I32T(), I32T(), BoolT()},
                      {std::int32_t(l._levelIndex), l._isBonusLevel, std::int32_t(l._importantCountKills),
                       std::int32_t(l._importantRemainingLifes), std::int32_t(l._countKills),
                       std::int32_t(l._remaningLifes), l._noData}};
        b.Set(ids[i], Object{std::move(c)});
    }
    return b.Bytes();
}

std::vector<LevelData> ReadLevels(std::span<const std::uint8_t> bytes) {
    Document doc = Read(bytes);
    std::vector<LevelData> out;
    for (const ClassRecord* c : ListItems(doc, "LevelData")) {
        LevelData l(Get<std::int32_t>(*c, "_importantCountKills"), Get<std::int32_t>(*c, "_importantRemainingLifes"),
                    Get<bool>(*c, "_isBonusLevel"), Get<std::int32_t>(*c, "_countKills"),
                    Get<std::int32_t>(*c, "_remaningLifes"), Get<std::int32_t>(*c, "_levelIndex"));
        // The six-argument constructor leaves _noData false. Without this line a saved placeholder
        // would come back as a finished level, and its zero counts would earn 3 stars.
        l._noData = Get<bool>(*c, "_noData");
        out.push_back(l);
    }
    return out;
}

std::vector<std::uint8_t> WriteAchieves(const std::vector<std::shared_ptr<AchieveItemData>>& items) {
    Builder b;
    auto ids = b.List("AchieveItemData", items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const AchieveItemData& a = *items[i];
        ClassRecord c{"AchieveItemData", kLib,
                      {"_header", "_subscription", "_giftCrystals", "_count", "_type", "_giftGeted"},
                      {TypeInfo::Str(), TypeInfo::Str(), I32T(), I32T(), EnumT(), BoolT()},
                      {a._header, a._subscription, std::int32_t(a._giftCrystals), std::int32_t(a._count),
                       b.Enum(a._type), a._giftGeted}};
        b.Set(ids[i], Object{std::move(c)});
    }
    return b.Bytes();
}

std::vector<std::shared_ptr<AchieveItemData>> ReadAchieves(std::span<const std::uint8_t> bytes) {
    Document doc = Read(bytes);
    std::vector<std::shared_ptr<AchieveItemData>> out;
    for (const ClassRecord* c : ListItems(doc, "AchieveItemData")) {
        auto a = std::make_shared<AchieveItemData>(GetString(doc, *c, "_header"), GetString(doc, *c, "_subscription"),
                                                   Get<std::int32_t>(*c, "_giftCrystals"),
                                                   Get<std::int32_t>(*c, "_count"), GetEnum(doc, *c, "_type"));
        // The flag isn't a constructor argument here, so it is set afterwards; otherwise the saved
        // value would be lost on loading.
        a->_giftGeted = Get<bool>(*c, "_giftGeted");
        out.push_back(std::move(a));
    }
    return out;
}

std::vector<std::uint8_t> WriteDailyQuests(const std::vector<std::shared_ptr<DailyQuestItemData>>& items) {
    Builder b;
    auto ids = b.List("DailyQuestItemData", items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DailyQuestItemData& q = *items[i];
        ClassRecord c{"DailyQuestItemData", kLib,
                      {"_header", "_giftCrystals", "_giftGeted", "_description", "_count", "_type", "_description2",
                       "_count2", "_type2"},
                      {TypeInfo::Str(), I32T(), BoolT(), TypeInfo::Str(), I32T(), EnumT(), TypeInfo::Str(), I32T(),
                       EnumT()},
                      {q._header, std::int32_t(q._giftCrystals), q._giftGeted, q._description, std::int32_t(q._count),
                       b.Enum(q._type), q._description2, std::int32_t(q._count2), b.Enum(q._type2)}};
        b.Set(ids[i], Object{std::move(c)});
    }
    return b.Bytes();
}

std::vector<std::shared_ptr<DailyQuestItemData>> ReadDailyQuests(std::span<const std::uint8_t> bytes) {
    Document doc = Read(bytes);
    std::vector<std::shared_ptr<DailyQuestItemData>> out;
    for (const ClassRecord* c : ListItems(doc, "DailyQuestItemData")) {
        // The constructor is given both descriptions, then both counts, then both types, whereas
        // the stored record keeps each condition together. Members are fetched by name, so the two
        // orders are independent.
        auto q = std::make_shared<DailyQuestItemData>(
            GetString(doc, *c, "_header"), Get<std::int32_t>(*c, "_giftCrystals"), GetString(doc, *c, "_description"),
            GetString(doc, *c, "_description2"), Get<std::int32_t>(*c, "_count"), Get<std::int32_t>(*c, "_count2"),
            GetEnum(doc, *c, "_type"), GetEnum(doc, *c, "_type2"));
        q->_giftGeted = Get<bool>(*c, "_giftGeted");
        out.push_back(std::move(q));
    }
    return out;
}

std::vector<std::uint8_t> WriteDate(const DateTime& date) {
    Document doc;
    doc.rootId = 1;
    // A date is stored as the root itself, with no list around it and no library. ReadDate uses
    // dateData, which carries both ticks and kind; ticks is written beside it but not read back.
    doc.objects.emplace(1, Object{ClassRecord{"System.DateTime", 0, {"ticks", "dateData"},
                                              {TypeInfo::Prim(PrimitiveType::Int64), TypeInfo::Prim(PrimitiveType::UInt64)},
                                              {date.ticks, date.DateData()}}});
    return Write(doc);
}

DateTime ReadDate(std::span<const std::uint8_t> bytes) {
    Document doc = Read(bytes);
    const ClassRecord& c = doc.GetClass(doc.rootId);
    if (c.name != "System.DateTime") Bad("expected a System.DateTime, found " + c.name);
    DateTime d = DateTime::FromDateData(Get<std::uint64_t>(c, "dateData"));
    // Accepts ticks from 0 to MaxTicks inclusive and kinds 0 to 2; the packed form is checked only
    // after decoding.
    if (d.ticks < 0 || d.ticks > DateTime::MaxTicks || int(d.kind) > 2) Bad("date out of range");
    return d;
}

}  // namespace rs::SaveFormat
