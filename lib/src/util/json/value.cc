// Value: reading one from the pull reader (recursive, bounded by kMaxDepth),
// writing it as compact text, and naming it in messages.

// GCC 12 at -O2 takes the variant inside a Value for maybe uninitialized when
// a Value is moved into a Result (a known false positive). The warning is
// reported in the standard headers, so it is turned off before they are
// included, for this file only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "util/json/value.h"

#include <cmath>   // std::isfinite
#include <cstdio>  // std::snprintf

#include "util/json/number.h"
#include "util/json/reader.h"
#include "util/json/record.h"  // read_all

namespace kavro::json {
namespace {

// The recursion is bounded by kMaxDepth, so its stack use is too.
bool read_at_depth(Reader& r, Value& out, std::size_t depth) {
  // On a failed peek the reader already holds the error, so each step here only returns false and
  // the caller reads the error from the reader.
  const std::optional<Kind> kind = r.peek();
  if (!kind) return false;
  switch (*kind) {
    case Kind::Null:
      out = Value();
      return r.read_null();
    case Kind::Bool: {
      bool b = false;
      if (!r.read_bool(b)) return false;
      out = Value(b);
      return true;
    }
    case Kind::Number: {
      Number n;
      if (!r.read_number(n)) return false;
      // Value(n.u) and Value(n.i) go through the integral constructor, which stores any value of
      // zero or above as unsigned 64-bit and only negatives as signed.
      switch (n.kind) {
        case Number::Kind::Unsigned:
          out = Value(n.u);
          break;
        case Number::Kind::Signed:
          out = Value(n.i);
          break;
        case Number::Kind::Float:
          out = Value(n.f);
          break;
      }
      return true;
    }
    case Kind::String: {
      std::string s;
      if (!r.read_string(s)) return false;
      out = Value(std::move(s));
      return true;
    }
    case Kind::Array:
    case Kind::Object:
      break;
  }
  // The limit is tested only after the scalar cases, so a string or number at depth kMaxDepth
  // still reads. Only an array or object there fails, before its bracket is consumed. With the top
  // value at depth 0, 128 nested brackets read and the 129th fails.
  if (depth == kMaxDepth) return r.fail_next(std::string(message::kRecursionLimitExceeded));
  if (*kind == Kind::Array) {
    Value::Array items;
    if (!r.begin_array()) return false;
    for (;;) {
      const Next next = r.next_element();
      if (next == Next::Failed) return false;
      if (next == Next::End) break;
      // Each element is read straight into its slot in `items`. On failure, `out` is left
      // unassigned and the partial array is dropped.
      if (!read_at_depth(r, items.emplace_back(), depth + 1)) return false;
    }
    if (!r.end_array()) return false;
    out = Value(std::move(items));
    return true;
  }
  Value::Object members;
  if (!r.begin_object()) return false;
  std::string key;
  for (;;) {
    const Next next = r.next_key(key);
    if (next == Next::Failed) return false;
    if (next == Next::End) break;
    Value member;
    if (!read_at_depth(r, member, depth + 1)) return false;
    // A key given again replaces the earlier value, so {"a":1,"a":2} holds a:2. `key` is moved
    // from here and refilled by the next next_key call.
    members.insert_or_assign(std::move(key), std::move(member));
  }
  if (!r.end_object()) return false;
  out = Value(std::move(members));
  return true;
}

// Bytes of 0x80 and above are copied unchanged, so UTF-8 text passes through unescaped.
void write_string(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

// Recursion bounded by the depth of the value: a parsed value is at most
// kMaxDepth deep; a value built by hand is as deep as its builder made it.
void write(std::string& out, const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      out += "null";
      return;
    case Value::Type::Bool:
      out += *v.if_bool() ? "true" : "false";
      return;
    case Value::Type::Integer:
      // Integers of zero and above are held as unsigned, so as_u64 is empty only for the signed
      // alternative, which is then printed through as_i64.
      out += v.as_u64() ? std::to_string(*v.as_u64()) : std::to_string(*v.as_i64());
      return;
    case Value::Type::Float: {
      const double f = *v.if_float();
      // JSON has no literal for NaN or infinity, so those are written as null.
      out += std::isfinite(f) ? format_float(f) : "null";
      return;
    }
    case Value::Type::String:
      write_string(out, *v.if_string());
      return;
    case Value::Type::Array: {
      out.push_back('[');
      bool first = true;
      for (const Value& item : *v.if_array()) {
        if (!first) out.push_back(',');
        first = false;
        write(out, item);
      }
      out.push_back(']');
      return;
    }
    case Value::Type::Object: {
      out.push_back('{');
      bool first = true;
      // The Object map iterates in byte order of the keys, which fixes the key order of the
      // output.
      for (const auto& [key, member] : *v.if_object()) {
        if (!first) out.push_back(',');
        first = false;
        write_string(out, key);
        out.push_back(':');
        write(out, member);
      }
      out.push_back('}');
      return;
    }
  }
}

}  // namespace

Value::Type Value::type() const {
  // The indices follow the order of the alternatives in v_: monostate, bool, uint64, int64,
  // double, string, Array, Object. Reordering the variant requires updating this switch. Both
  // integer alternatives report Integer.
  switch (v_.index()) {
    case 0:
      return Type::Null;
    case 1:
      return Type::Bool;
    case 2:
    case 3:
      return Type::Integer;
    case 4:
      return Type::Float;
    case 5:
      return Type::String;
    case 6:
      return Type::Array;
    default:
      return Type::Object;
  }
}

std::optional<std::uint64_t> Value::as_u64() const {
  if (const auto* u = std::get_if<std::uint64_t>(&v_)) return *u;
  return std::nullopt;
}

std::optional<std::int64_t> Value::as_i64() const {
  if (const auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  if (const auto* u = std::get_if<std::uint64_t>(&v_)) {
    // An unsigned value converts only up to INT64_MAX. For example, 2^63 gives none.
    if (*u <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(*u);
  }
  return std::nullopt;
}

const Value* Value::find(std::string_view key) const {
  const Object* object = if_object();
  if (!object) return nullptr;
  // The std::less<> comparator lets the string_view be looked up without building a std::string.
  const auto it = object->find(key);
  return it == object->end() ? nullptr : &it->second;
}

Result<Value, JsonError> parse_value(std::string_view text) {
  // read_all also requires that nothing but white space follow the value.
  return read_all<Value>(text, read_value);
}

// The value at the reader's position counts as depth 0, wherever it sits in the text.
bool read_value(Reader& reader, Value& out) { return read_at_depth(reader, out, 0); }

std::string to_json_text(const Value& value) {
  std::string out;
  write(out, value);
  return out;
}

std::string describe(const Value& value) {
  switch (value.type()) {
    case Value::Type::Null:
      return std::string(unexpected::kNull);
    case Value::Type::Bool:
      return unexpected::boolean(*value.if_bool());
    case Value::Type::Integer:
      // This uses the same unsigned-or-signed split as write.
      return value.as_u64() ? unexpected::integer(*value.as_u64())
                            : unexpected::integer(*value.as_i64());
    case Value::Type::Float:
      return unexpected::floating(*value.if_float());
    case Value::Type::String:
      return unexpected::string(*value.if_string());
    case Value::Type::Array:
      return std::string(unexpected::kSequence);
    case Value::Type::Object:
      // Object leaves the switch so that every path of the function ends in a return.
      break;
  }
  return std::string(unexpected::kMap);
}

JsonError invalid_type(const Value& value, std::string_view expected) {
  // The message carries no position, since a Value holds none.
  return JsonError(message::invalid_type(describe(value), expected));
}

}  // namespace kavro::json
