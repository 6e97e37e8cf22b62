#pragma once
/// @file
/// Field access by name on record types: each record type lists its public
/// fields once in a static table. A derived type's table starts from its
/// base's; a field the derived type redeclares under the same name takes the
/// base field's place, so lookups by name find the derived one.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "kelto/color.h"

namespace KeltoEntities::DNA {

/// A record's text field; empty (null) until something sets it.
using KeltoText = std::optional<std::string>;

/// The kinds of field a record may have, in the order of FieldSlot.
enum class FieldKind { Bool, UInt, Text, Color };

/// One field of a live record, or nothing.
using FieldSlot = std::variant<std::monostate, bool*, uint32_t*, KeltoText*, kelto::Color*>;

/// A member of record type T of one of the field kinds.
template <class T>
using FieldMember = std::variant<bool T::*, uint32_t T::*, KeltoText T::*, kelto::Color T::*>;

/// One named field of T.
template <class T>
struct FieldEntry {
  std::string_view name;   ///< the field's name, as filter rules give it
  FieldMember<T> member;  ///< the member it names
};

/// The fields of record type T, by name.
template <class T>
class FieldTable {
 public:
  /// A table of T's own fields.
  FieldTable(std::initializer_list<FieldEntry<T>> own) : entries_(own) {}

  /// The fields of T's base `Base`, then T's own; an own field of a base
  /// field's name takes its place.
  template <class Base>
  FieldTable(const FieldTable<Base>& base, std::initializer_list<FieldEntry<T>> own) {
    static_assert(std::is_base_of_v<Base, T>);
    for (const auto& e : base.entries())
      entries_.push_back({e.name, std::visit([](auto m) { return Up(m); }, e.member)});
    for (const auto& e : own) {
      bool replaced = false;
      for (auto& mine : entries_)
        if (mine.name == e.name) {
          mine.member = e.member;
          replaced = true;
        }
      if (!replaced) entries_.push_back(e);
    }
  }

  /// The field named exactly `name` (letter case counts), or nullptr.
  const FieldEntry<T>* Find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }

  /// The field named exactly `name` in `record`, or nothing.
  FieldSlot Slot(T& record, std::string_view name) const {
    const FieldEntry<T>* e = Find(name);
    if (!e) return {};
    if (auto* m = std::get_if<bool T::*>(&e->member)) return &(record.**m);
    if (auto* m = std::get_if<uint32_t T::*>(&e->member)) return &(record.**m);
    if (auto* m = std::get_if<KeltoText T::*>(&e->member)) return &(record.**m);
    if (auto* m = std::get_if<kelto::Color T::*>(&e->member)) return &(record.**m);
    return {};
  }

  /// Base fields first, in declaration order, then the type's own.
  const std::vector<FieldEntry<T>>& entries() const { return entries_; }

 private:
  template <class X, class B>
  static FieldMember<T> Up(X B::*m) {
    return static_cast<X T::*>(m);
  }
  std::vector<FieldEntry<T>> entries_;
};

/// The kind of a non-empty slot.
inline FieldKind KindOf(const FieldSlot& slot) { return static_cast<FieldKind>(slot.index() - 1); }

/// The base of the decoded records: objects with identity (share them by
/// pointer; two records with equal fields are two assets) whose fields can be
/// reached by name on their run-time type.
class KeltoDNARecord {
 public:
  virtual ~KeltoDNARecord() = default;
  /// The public field named exactly `name`, on the record's run-time type.
  virtual FieldSlot FindField(std::string_view name) = 0;
  /// Every field name, in table order.
  virtual std::vector<std::string_view> FieldNames() const = 0;
  /// The one-line log text of the record.
  virtual std::string ToString() const = 0;
};

/// Implements FindField and FieldNames for a record type with a static
/// Fields() table.
#define KELTO_RECORD_FIELD_ACCESS(Type)                                     \
  ::KeltoEntities::DNA::FieldSlot FindField(std::string_view name) override { \
    return Fields().Slot(*this, name);                                       \
  }                                                                          \
  std::vector<std::string_view> FieldNames() const override {               \
    std::vector<std::string_view> names;                                     \
    for (const auto& e : Fields().entries()) names.push_back(e.name);        \
    return names;                                                            \
  }

}  // namespace KeltoEntities::DNA
