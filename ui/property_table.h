// One property table per control kind: each property's stored name, type, place, default and what
// a change of it asks of the control. The setters, saving and loading through the property bag,
// and setting a property by name from text (window designs, language files) all walk it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ui/font_info.h"
#include "ui/property_bag.h"

namespace nimbra::ui {

// The types a property can have; the order is that of PropertyValue's alternatives.
enum class PropertyType { kText, kInt, kBool, kColour, kFont };
using PropertyValue = std::variant<std::string, int, bool, uint32_t, FontInfo>;

enum class ApplyStatus {
  kApplied,
  kUnknownName,      // the kind has no property of that name
  kUnreadableValue,  // the text is no value of the property's type
  kRefusedValue,     // the property's setter does not take the value; nothing changed
};

template <typename Change>
struct ApplyResult {
  ApplyStatus status = ApplyStatus::kApplied;
  Change change{};  // what the control has to do, when applied
  bool applied() const { return status == ApplyStatus::kApplied; }
};

// The text as a value of `type`; empty when it does not read as one.
std::optional<PropertyValue> ReadPropertyText(PropertyType type, const std::string& text);

namespace property_table_detail {

template <typename Member>
struct MemberTraits;
template <typename Owner, typename T>
struct MemberTraits<T Owner::*> {
  using OwnerType = Owner;
};

template <typename Setter>
struct SetterTraits;
template <typename Model, typename Change, typename Arg>
struct SetterTraits<Change (Model::*)(Arg)> {
  using ModelType = Model;
  using ChangeType = Change;
  using ValueType = std::decay_t<Arg>;
};

template <auto First, auto... Rest>
auto& Reach(typename MemberTraits<decltype(First)>::OwnerType& object) {
  return ((object.*First).*....*Rest);
}

template <auto Setter>
ApplyResult<typename SetterTraits<decltype(Setter)>::ChangeType> CallSetter(
    typename SetterTraits<decltype(Setter)>::ModelType& model, const PropertyValue& value,
    typename SetterTraits<decltype(Setter)>::ChangeType /*change*/) {
  using Value = typename SetterTraits<decltype(Setter)>::ValueType;
  const Value* typed = std::get_if<Value>(&value);
  if (typed == nullptr) return {ApplyStatus::kUnreadableValue};
  return {ApplyStatus::kApplied, (model.*Setter)(*typed)};
}

// Keeps a parameter out of deduction: the place alone decides the type.
template <typename T>
struct Exactly {
  using Type = T;
};

}  // namespace property_table_detail

// Where a property lives: Field<&LabelProperties::Caption>, or a member of a member,
// Field<&ProgressModel::colours, &ProgressColours::ColorTop>.
template <auto First, auto... Rest>
constexpr auto Field = &property_table_detail::Reach<First, Rest...>;

// A setter as a row's way of setting its property: Through<&ButtonModel::SetEnabled>.
template <auto Setter>
constexpr auto Through = &property_table_detail::CallSetter<Setter>;

// `Props` holds the properties; `Model` is what a row's own setter is called on (the same unless
// the kind keeps its properties in a struct of their own).
template <typename Props, typename Change, typename Model = Props>
struct PropertyRow {
  template <typename T>
  using Place = T& (*)(Props&);
  // Called with the value read and the row's change; a setter that reports its own ignores it.
  using Setter = ApplyResult<Change> (*)(Model&, const PropertyValue&, Change);

  const char* name;
  std::variant<Place<std::string>, Place<int>, Place<bool>, Place<uint32_t>, Place<FontInfo>> place;
  // What storing the property asks of the control.
  Change change;
  // For a property whose setter does more than store it (checks the value, keeps other properties
  // in step, changes the control's state): setting it by name goes through the setter.
  Setter setter = nullptr;
  // A colour that designs store against this rather than against the new control's colour.
  std::optional<uint32_t> storedAgainst;

  PropertyType type() const { return static_cast<PropertyType>(place.index()); }
};

template <typename Props, typename Change, typename Model = Props>
class PropertyTable {
 public:
  using Row = PropertyRow<Props, Change, Model>;

  // The rows in the order designs store the properties in; a name may come twice when designs
  // store it twice.
  PropertyTable(std::initializer_list<Row> rows) : rows_(rows) {}

  const std::vector<Row>& rows() const { return rows_; }

  // Each name once, in the order of the table.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Row& row : rows_) {
      if (Find(row.name) == &row) names.push_back(row.name);
    }
    return names;
  }

  const Row* Find(const std::string& name) const {
    for (const Row& row : rows_) {
      if (name == row.name) return &row;
    }
    return nullptr;
  }

  // Stores the value and gives what its row says the change asks.
  template <typename T>
  Change Store(Props& props, T& (*place)(Props&),
               typename property_table_detail::Exactly<T>::Type value) const {
    place(props) = std::move(value);
    return ChangeOf(place);
  }

  template <typename T>
  Change ChangeOf(T& (*place)(Props&)) const {
    for (const Row& row : rows_) {
      const auto* at = std::get_if<T& (*)(Props&)>(&row.place);
      if (at != nullptr && *at == place) return row.change;
    }
    return Change{};
  }

  // Each property that differs from its default, in the order of the table.
  void Save(const Props& props, const Props& defaults, PropertyBag& bag) const {
    // The places only find the members; nothing is written through them here.
    Props& from = const_cast<Props&>(props);
    Props& byDefault = const_cast<Props&>(defaults);
    for (const Row& row : rows_) {
      std::visit(
          [&](auto place) { Write(bag, row, place(from), StoredDefault(row, place(byDefault))); },
          row.place);
    }
  }

  // Every property: the stored value, or the default when it is missing or unreadable.
  void Load(Props& props, const Props& defaults, const PropertyBag& bag) const {
    Props& byDefault = const_cast<Props&>(defaults);
    for (const Row& row : rows_) {
      std::visit(
          [&](auto place) { place(props) = Read(bag, row, StoredDefault(row, place(byDefault))); },
          row.place);
    }
  }

  // Sets the property `name` from its text as designs store it: through the row's setter when
  // it has one, else stored. `props` are those of `model`.
  ApplyResult<Change> ApplyText(Model& model, Props& props, const std::string& name,
                                const std::string& text) const {
    const Row* row = Find(name);
    if (row == nullptr) return {ApplyStatus::kUnknownName};
    std::optional<PropertyValue> value = ReadPropertyText(row->type(), text);
    if (!value) return {ApplyStatus::kUnreadableValue};
    if (row->setter != nullptr) return row->setter(model, *value, row->change);
    return {ApplyStatus::kApplied, std::visit(
                                       [&](auto place) {
                                         using T = std::decay_t<decltype(place(props))>;
                                         return Store(props, place, std::get<T>(*value));
                                       },
                                       row->place)};
  }

  template <typename Same = Model, typename = std::enable_if_t<std::is_same_v<Same, Props>>>
  ApplyResult<Change> ApplyText(Props& props, const std::string& name,
                                const std::string& text) const {
    return ApplyText(props, props, name, text);
  }

 private:
  template <typename T>
  static const T& StoredDefault(const Row& row, const T& byDefault) {
    if constexpr (std::is_same_v<T, uint32_t>) {
      if (row.storedAgainst) return *row.storedAgainst;
    }
    return byDefault;
  }

  static void Write(PropertyBag& bag, const Row& row, const std::string& value,
                    const std::string& byDefault) {
    bag.WriteText(row.name, value, byDefault);
  }
  static void Write(PropertyBag& bag, const Row& row, int value, int byDefault) {
    bag.WriteInt(row.name, value, byDefault);
  }
  static void Write(PropertyBag& bag, const Row& row, bool value, bool byDefault) {
    bag.WriteBool(row.name, value, byDefault);
  }
  static void Write(PropertyBag& bag, const Row& row, uint32_t value, uint32_t byDefault) {
    bag.WriteColour(row.name, value, byDefault);
  }
  static void Write(PropertyBag& bag, const Row& row, const FontInfo& value,
                    const FontInfo& byDefault) {
    bag.WriteFont(row.name, value, byDefault);
  }

  static std::string Read(const PropertyBag& bag, const Row& row, const std::string& byDefault) {
    return bag.ReadText(row.name, byDefault);
  }
  static int Read(const PropertyBag& bag, const Row& row, int byDefault) {
    return bag.ReadInt32(row.name, byDefault);
  }
  static bool Read(const PropertyBag& bag, const Row& row, bool byDefault) {
    return bag.ReadBool(row.name, byDefault);
  }
  static uint32_t Read(const PropertyBag& bag, const Row& row, uint32_t byDefault) {
    return bag.ReadColour(row.name, byDefault);
  }
  static FontInfo Read(const PropertyBag& bag, const Row& row, const FontInfo& byDefault) {
    return bag.ReadFont(row.name, byDefault);
  }

  std::vector<Row> rows_;
};

}  // namespace nimbra::ui
