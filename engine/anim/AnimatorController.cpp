/*
 * Turns a controller's JSON into the index-based tables that playback runs on. Parse works in
 * dependency order: parameters first, then for each layer its states, its default state and its
 * transitions, so that every name can be resolved to an index into something already read.
 * Conditions become a parameter index, an operator and a float. The curves of all clips are merged
 * into one slot table through AddSlot. Mistakes end the load through the document's Fail, which is
 * handed the JSON value at fault.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <sstream>

namespace rs {
namespace {

using json = nlohmann::json;

// The whole token is compared, so the order of the table does not matter and ">" cannot match
// ">=". There is no return after Fail, so this relies on Fail not returning.
CmpOp ParseOp(const JsonLineDoc& d, const json& at, const std::string& s) {
    static const std::pair<const char*, CmpOp> ops[] = {{"==", CmpOp::Eq}, {"!=", CmpOp::Ne}, {">=", CmpOp::Ge},
                                                        {"<=", CmpOp::Le}, {">", CmpOp::Gt},  {"<", CmpOp::Lt}};
    for (auto& [t, op] : ops)
        if (s == t) return op;
    d.Fail(at, fmt::format("\"{}\" is not a comparison (==, !=, >, <, >=, <=)", s));
}

AnimCondition ParseCondition(const JsonLineDoc& d, const json& cj, const AnimatorController& c) {
    if (!cj.is_string()) d.Fail(cj, "a condition is a text like \"MainLayer == 3\"");
    std::istringstream ss(cj.get<std::string>());
    std::string param, op, value, extra;
    // Tokens are split at white space only. "Speed > 0.5" gives three, but "Speed>0.5" is one
    // token and is reported as an unknown parameter. The fourth string exists to catch trailing
    // text.
    ss >> param >> op >> value >> extra;
    AnimCondition cond;
    if (param.empty()) d.Fail(cj, "empty condition");
    cond.param = c.FindParam(param);
    if (cond.param < 0) d.Fail(cj, fmt::format("condition names the parameter \"{}\", which the controller does not have", param));
    const AnimParam& p = c.params[std::size_t(cond.param)];
    // Only a bool may stand alone. "Speed" by itself, for a float parameter, goes on to the check
    // below and fails because it has no value.
    if (op.empty() && p.type == ParamType::Bool) {  // "Grounded" alone: the bool is true
        cond.op = CmpOp::Eq;
        cond.value = 1;
        return cond;
    }
    if (!extra.empty() || value.empty()) d.Fail(cj, "a condition is \"parameter op value\"");
    cond.op = ParseOp(d, cj, op);
    // Bools are stored as 1 and 0 like their parameters, so "Grounded == false" becomes a
    // comparison with 0.
    if (p.type == ParamType::Bool && (value == "true" || value == "false")) {
        cond.value = value == "true" ? 1.f : 0.f;
        return cond;
    }
    try {
        std::size_t used = 0;
        cond.value = std::stof(value, &used);
        // stof stops at the first character it cannot use, so "3x" would read as 3. Comparing the
        // used length rejects it, and the throw lands in the same handler as stof's own failures.
        if (used != value.size()) throw std::invalid_argument(value);
    } catch (const std::exception&) {
        d.Fail(cj, fmt::format("\"{}\" is not a number", value));
    }
    // For an int parameter 2.5 truncates to 2, differs from the value read and is refused; an
    // integer could never equal it.
    if (p.type == ParamType::Int && cond.value != float(int(cond.value)))
        d.Fail(cj, fmt::format("\"{}\" is an integer parameter; compare it with a whole number", param));
    return cond;
}

}  // namespace

// Curves with the same path and property share one slot, whichever clip they come from, which is
// what lets states and layers blend the same property. If two clips both key one property, the
// second gets the first's index back. A slot has a single value kind, so a mismatch throws and
// names both places. Indices stay valid as the table grows, since entries are only appended.
int AddSlot(std::vector<AnimSlot>& slots, const AnimCurve& c, const std::string& clipFile) {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].path == c.path && slots[i].property == c.property) {
            if (slots[i].kind != c.kind)
                throw AssetFileError(fmt::format("{}:{}: \"{}\" of \"{}\" is keyed with another kind of value than at {}",
                                                 clipFile, c.line, c.property, c.path, slots[i].where));
            return int(i);
        }
    slots.push_back({c.path, c.property, c.kind, fmt::format("{}:{}", clipFile, c.line)});
    return int(slots.size() - 1);
}

int AnimatorController::FindParam(const std::string& n) const {
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].name == n) return int(i);
    return -1;
}

int AnimatorController::FindLayer(const std::string& n) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return int(i);
    return -1;
}

int AnimatorController::FindState(int layer, const std::string& n) const {
    // The range check lets callers pass any layer index; a bad one gives the same -1 as an unknown
    // state.
    if (layer < 0 || layer >= int(layers.size())) return -1;
    const auto& st = layers[std::size_t(layer)].states;
    for (std::size_t i = 0; i < st.size(); ++i)
        if (st[i].name == n) return int(i);
    return -1;
}

AnimatorController AnimatorController::Parse(const JsonLineDoc& d, std::string name, const ClipLoader& clips) {
    const json& r = d.RootObject("a controller");
    AnimatorController c;
    c.name = std::move(name);
    c.file = d.file();

    for (const json& pj : d.Array(r, "parameters")) {
        AnimParam p;
        p.name = d.String(pj, "name");
        std::string type = d.String(pj, "type");
        if (type == "int") p.type = ParamType::Int;
        else if (type == "float") p.type = ParamType::Float;
        else if (type == "bool") p.type = ParamType::Bool;
        else d.Fail(d.Require(pj, "type"), "\"type\" should be \"int\", \"float\" or \"bool\"");
        // The check comes before the push, otherwise the parameter would find itself.
        if (c.FindParam(p.name) >= 0) d.Fail(pj, fmt::format("parameter \"{}\" is declared twice", p.name));
        if (const json* v = d.Find(pj, "default")) {
            if (v->is_boolean()) p.initial = v->get<bool>() ? 1.f : 0.f;
            else if (v->is_number()) p.initial = v->get<float>();
            else d.Fail(*v, "\"default\" should be a number or true/false");
        }
        c.params.push_back(p);
    }

    const json& layers = d.Array(r, "layers");
    if (layers.empty()) d.Fail(r, "a controller needs at least one layer");
    for (const json& lj : layers) {
        AnimLayer L;
        L.name = d.String(lj, "name");
        if (c.FindLayer(L.name) >= 0) d.Fail(lj, fmt::format("layer \"{}\" is declared twice", L.name));
        // The first layer gets weight 1 whatever the file says; "weight" is read for later layers
        // only.
        L.weight = c.layers.empty() ? 1.f : d.Float(lj, "weight", 1.f);
        const json& states = d.Array(lj, "states");
        if (states.empty()) d.Fail(lj, fmt::format("layer \"{}\" has no states", L.name));
        for (const json& sj : states) {
            AnimState s;
            s.name = d.String(sj, "name");
            if (s.name == "*") d.Fail(sj, "\"*\" means any state; a state cannot be named so");
            for (auto& other : L.states)
                if (other.name == s.name) d.Fail(sj, fmt::format("state \"{}\" is declared twice", s.name));
            if (const json* cl = d.Find(sj, "clip"); cl && !cl->is_null()) {
                if (!cl->is_string()) d.Fail(*cl, "\"clip\" should be a clip name");
                try {
                    s.clip = clips(cl->get<std::string>());
                } catch (const AssetFileError& e) {
                    // The loader's error is raised again at the place in the controller that names
                    // the clip, with the original text kept inside the message.
                    d.Fail(*cl, fmt::format("state \"{}\": clip \"{}\": {}", s.name, cl->get<std::string>(), e.what()));
                }
            }
            s.speed = d.Float(sj, "speed", 1.f);
            if (const json* sp = d.Find(sj, "speedParam")) {
                std::string pn = sp->is_string() ? sp->get<std::string>() : "";
                s.speedParam = c.FindParam(pn);
                if (s.speedParam < 0) d.Fail(*sp, fmt::format("\"speedParam\" names \"{}\", which the controller does not have", pn));
                // The parameter is used as a factor on the state's speed, so an int or bool is
                // refused.
                if (c.params[std::size_t(s.speedParam)].type != ParamType::Float)
                    d.Fail(*sp, fmt::format("\"speedParam\" \"{}\" should be a float parameter", pn));
            }
            // The state's own "loop" overrides the clip's; a state without a clip defaults to
            // looping.
            s.loop = d.Bool(sj, "loop", s.clip ? s.clip->loop : true);
            // The slot list runs parallel to the clip's curves: entry i is the slot of curve i.
            // Sampling relies on equal length and order.
            if (s.clip)
                for (const AnimCurve& cv : s.clip->curves) s.slots.push_back(AddSlot(c.slots, cv, s.clip->file));
            L.states.push_back(std::move(s));
        }
        // Looks only at this layer's states, so it must be used after they are all read. Default
        // and transition targets therefore cannot point into another layer.
        auto stateIndex = [&](const json& at, const std::string& n) {
            for (std::size_t i = 0; i < L.states.size(); ++i)
                if (L.states[i].name == n) return int(i);
            d.Fail(at, fmt::format("layer \"{}\" has no state \"{}\"", L.name, n));
        };
        if (const json* def = d.Find(lj, "default")) {
            if (!def->is_string()) d.Fail(*def, "\"default\" should be a state name");
            L.defaultState = stateIndex(*def, def->get<std::string>());
        }
        // One list per state, even if empty, because a step indexes this by the current state
        // without a check.
        L.transitions.resize(L.states.size());
        for (const json& tj : d.Array(lj, "transitions")) {
            AnimTransition t;
            std::string from = d.String(tj, "from");
            t.from = from == "*" ? -1 : stateIndex(d.Require(tj, "from"), from);
            t.to = stateIndex(d.Require(tj, "to"), d.String(tj, "to"));
            for (const json& cj : d.Array(tj, "when")) t.when.push_back(ParseCondition(d, cj, c));
            // A negative exit time means none, so leaving it out makes the transition depend on
            // its conditions alone.
            t.exitTime = d.Float(tj, "exitTime", -1.f);
            t.duration = d.Float(tj, "duration", 0.f);
            if (t.duration < 0) d.Fail(d.Require(tj, "duration"), "\"duration\" should not be negative");
            t.self = d.Bool(tj, "self", false);
            // With neither, the transition would hold on every step and leave its source state at
            // once.
            if (t.when.empty() && t.exitTime < 0) d.Fail(tj, "a transition needs \"when\" conditions or an \"exitTime\"");
            if (t.from < 0) L.anyTransitions.push_back(std::move(t));
            else L.transitions[std::size_t(t.from)].push_back(std::move(t));
        }
        c.layers.push_back(std::move(L));
    }
    return c;
}

}  // namespace rs
